/*
 * Shows a chart lookup table as a combo box, in table order, so a list index doubles as a table
 * index when the choice is read back as a code.
 */
#include "pages/LookupList.h"

#include "base/MiscModule.h"
#include "controls/ChartDTC.h"
#include "pages/PageParts.h"

#include <QComboBox>

namespace pv::pages {

void FillLookupList(QComboBox* list, ChartDTC& chart, const std::string& prefix, int current) {
    DictionaryRef table = chart.GetLookupTable(prefix);
    std::vector<std::string> names;
    int found = -1;
    for (int i = 0; i < table->Count(); ++i) {
        names.push_back(table->keyAtIndex(i));
        // The loop runs on after a match: codes 1, 2, 2 with `current` 2 leave `found` at 2.
        if (MiscModule::SafeInt(table->valueAtIndex(i)) == current) found = i;
    }
    FillAndSelect(list, names, found);
}

std::optional<int> ReadLookupList(const QComboBox* list, ChartDTC& chart, const std::string& prefix) {
    int index = list->currentIndex();
    DictionaryRef table = chart.GetLookupTable(prefix);
    // The table is fetched anew and may be shorter than the list.
    if (index < 0 || index >= table->Count()) return std::nullopt;
    return MiscModule::SafeInt(table->valueAtIndex(index));
}

} // namespace pv::pages
