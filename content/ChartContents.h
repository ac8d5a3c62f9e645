#pragma once
// A content document applied to a chart the way the Contents page's Set applies it: checked
// first, then kept in the chart's "Contents" property (which the run-time text is made from) and
// given to the chart engine.

#include <string>

namespace pv {
class ChartDTC;
}

namespace pv::content {

// False, with "Cannot show malformatted XML" shown and the chart unchanged, for a text that is
// no content document.
bool SetButtonPressed(ChartDTC& chart, const std::string& xml);

} // namespace pv::content
