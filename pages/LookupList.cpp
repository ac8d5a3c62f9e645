#include "pages/LookupList.h"

#include "base/MiscModule.h"
#include "controls/ChartDTC.h"
#include "ui/Text.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace pv::pages {

void FillLookupList(QComboBox* list, ChartDTC& chart, const std::string& prefix, int current) {
    DictionaryRef table = chart.GetLookupTable(prefix);
    int found = -1;
    {
        // Emptying the list is no choice of the author's.
        QSignalBlocker quiet(list);
        list->clear();
        for (int i = 0; i < table->Count(); ++i) {
            list->addItem(ui::FromCp1252(table->keyAtIndex(i)));
            if (MiscModule::SafeInt(table->valueAtIndex(i)) == current) found = i;
        }
        list->setCurrentIndex(-1);
    }
    if (found != list->currentIndex()) list->setCurrentIndex(found);
}

std::optional<int> ReadLookupList(const QComboBox* list, ChartDTC& chart, const std::string& prefix) {
    int index = list->currentIndex();
    DictionaryRef table = chart.GetLookupTable(prefix);
    if (index < 0 || index >= table->Count()) return std::nullopt;
    return MiscModule::SafeInt(table->valueAtIndex(index));
}

} // namespace pv::pages
