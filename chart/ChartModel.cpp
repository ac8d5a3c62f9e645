/*
 * Holds the list of chart class names, built on first use and returned by reference afterwards.
 */
#include "chart/ChartModel.h"

namespace pv::chart {

const std::vector<std::string>& ChartClasses() {
    static const std::vector<std::string> classes = {"BAR CHART",     "LINE CHART",  "AREA CHART", "PIE CHART",
                                                     "SCATTER CHART", "STOCK CHART", "TABLE"};
    return classes;
}

} // namespace pv::chart
