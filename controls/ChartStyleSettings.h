#pragma once
// A chart's style members set and listed by path (chart/StylePath.h), with the choices the
// template file lists for some of them (pie styles, scroll bar policies, label clicks) taken by
// name as the property pages offer them.

#include <string>
#include <utility>
#include <vector>

namespace pv {

class ChartDTC;

using StyleSettings = std::vector<std::pair<std::string, std::string>>;

// Sets each PATH=value in order; one that is refused throws (DtcError ErrNoSuchProperty or
// ErrInvalidPropertyValue), and the page that asked is then not written.
void SetChartStyles(ChartDTC& chart, const StyleSettings& settings);
// "PATH=value" lines of the members that differ from their initial values.
std::string ChartStyleListing(ChartDTC& chart);

} // namespace pv
