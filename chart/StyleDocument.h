#pragma once
// The chart engine's style document: the chart class and every style member that differs from
// its initial value, as abbreviated XML.
//
//   <XML>
//   <CHART CLASS="BAR CHART"/>
//   <STYLES HasLegend="false" BackgroundImage="$(BGIMAGE)"/>
//   <AXIS NAME="yAxis" Title="Units"/>            (xAxis, yAxis, yAxis2)
//   <FORMAT NAME="tableFormat" Type="0"/>          (xAxis, yAxis, yAxis2 for label formats, inputValueFormat,
//                                                   inputLabelFormat, tableFormat)
//   <SERIES INDEX="0" ForeColor="255"/>
//   <ZEXTENT x="0.2"/>
//   <FONT FontSize="12"/>
//   <ROWHEIGHT INDEX="3" VALUE="22"/>
//   <COLWIDTH INDEX="0" VALUE="90"/>
//   </>
//
// Element and attribute names compare without regard to case; values are double-quoted with
// &amp; &quot; &lt; &gt; &#13; &#10; &#9; escapes. A reader keeps the initial value of whatever it
// cannot read and never fails.

#include "chart/ChartStyles.h"

#include <string>
#include <string_view>

namespace pv::chart {

std::string WriteStyleDocument(const std::string& chartClass, const ChartStyles& styles);

// Resets the styles, then takes what the document holds. The class is left alone when the
// document names none.
void ReadStyleDocument(std::string_view text, std::string& chartClass, ChartStyles& styles);

} // namespace pv::chart
