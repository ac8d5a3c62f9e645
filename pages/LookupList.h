#pragma once
// Choice lists that hold the codes of one of the chart template's lookup tables (display names
// to whole-number codes).

#include <optional>
#include <string>

class QComboBox;

namespace pv {
class ChartDTC;
}

namespace pv::pages {

// Fills the list with the table's names and selects the last one whose code is `current`; with
// none, the list has no selection. Selecting runs the list's handler when the selection changes.
void FillLookupList(QComboBox* list, ChartDTC& chart, const std::string& prefix, int current);

// The code of the selected name, from the table read afresh; nothing when no name is selected.
std::optional<int> ReadLookupList(const QComboBox* list, ChartDTC& chart, const std::string& prefix);

} // namespace pv::pages
