#pragma once
// The numbers a chart draws, taken from the content document: categories along one axis and
// series of values, with the document's rows as categories and its columns as series (the other
// way round when the styles say the data is transposed). A cell that is not a number is a gap.

#include "chart/ContentDocument.h"

#include <optional>
#include <string>
#include <vector>

namespace pv::chart {

struct ChartData {
    std::vector<std::string> categories;
    std::vector<std::string> seriesNames;
    std::vector<std::vector<std::optional<double>>> values;  // [series][category]
    std::vector<std::vector<std::string>> texts;             // the cells as written
    std::string categoryTitle, seriesTitle, valueTitle;
    bool transposed = false;
    int firstRow = 0;  // the document row of the first row kept, when only some are drawn
    int firstCol = 0;  // the same for columns

    int seriesCount() const { return static_cast<int>(seriesNames.size()); }
    int categoryCount() const { return static_cast<int>(categories.size()); }
    // The document's row and column of a drawn value.
    int rowOf(int series, int category) const { return firstRow + (transposed ? series : category); }
    int colOf(int series, int category) const { return firstCol + (transposed ? category : series); }
};

ChartData ExtractChartData(const ContentDocument& document, bool transposed);

// The first category a scrolled chart shows: the origin, moved back so that the window of
// `extent` categories stays full where the data allows.
int ScrollStart(int origin, int extent, int categories);
// Only the window of `extent` categories from ScrollStart; all of them when `extent` is 0 or less
// (scrolling off).
ChartData ScrollWindow(ChartData data, int origin, int extent);

} // namespace pv::chart
