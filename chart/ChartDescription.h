#pragma once
// What a reader who cannot see a chart is told about it: a name (the author's axis title, or the
// class, what is measured by what, and the first few series and categories) and the data as a
// table, a row per category headed by its label and a column per series. The browser run-time
// names its charts by the same rules, so both forms of a chart read alike.

#include "chart/ChartModel.h"

#include <string>
#include <vector>

namespace pv::chart {

struct ChartDescription {
    std::string name;
    std::vector<std::string> head;               // the category title, then the series
    std::vector<std::vector<std::string>> rows;  // the category label, then its values as shown
};

ChartDescription DescribeChart(const ChartModel& model);

} // namespace pv::chart
