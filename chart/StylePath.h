#pragma once
// Style members named by their path from the styles object, for setting a chart's look without
// the property pages (the command line's --style):
//
//   bIsRotated              a member of the styles object
//   yAxis.Title             a member of an axis (xAxis, yAxis, yAxis2)
//   yAxis.labelFormat.Type  a member of an axis' label format
//   tableFormat.Pattern     a member of a number format (inputValueFormat, inputLabelFormat, tableFormat)
//   series[2].ForeColor     a member of a series' style (series[0] is the first)
//   zExtent.x, Font.FontSize
//   rowHeight[3], colWidth[0]  the table view's own size of a row or column (-1 drops it)
//
// Names compare without regard to case. A value must read as its member's type (true or false,
// a whole number, a number, "#RRGGBB"); members with named choices also take the choice's name.

#include "chart/ChartStyles.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pv::chart {

struct StyleChoice {
    int32_t value;
    std::string name;
};
using StyleChoices = std::vector<StyleChoice>;
// Choices a member takes beyond the engine's own (the template file's lookup lists), by the
// member's name; empty when the member has none.
using ChoicesOf = std::function<StyleChoices(std::string_view member)>;

// Throws DtcError ErrNoSuchProperty for a path that names no member (with the names there are
// where it went wrong) and ErrInvalidPropertyValue for a value the member does not take.
void SetStyleMember(ChartStyles& styles, std::string_view path, std::string_view value, const ChoicesOf& extra = {});

// PATH and value of every member that differs from its initial value, in the style document's
// order; colours as "#RRGGBB".
std::vector<std::pair<std::string, std::string>> ChangedStyleMembers(const ChartStyles& styles);

} // namespace pv::chart
