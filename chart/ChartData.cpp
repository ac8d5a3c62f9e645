/*
 * Copies a content document into lists of names, texts and numbers, and cuts those lists to a
 * scrolled window of categories. Extraction runs first with zero offsets; the window then records
 * its start as an offset, so that a drawn value can still be traced back to its document cell.
 */
#include "chart/ChartData.h"

#include "base/MiscModule.h"

#include <algorithm>

namespace pv::chart {

ChartData ExtractChartData(const ContentDocument& document, bool transposed) {
    ChartData data;
    data.transposed = transposed;
    int cols = document.colCount();
    std::vector<std::string> colNames;
    for (int c = 0; c < cols; ++c) colNames.push_back(document.colLabel(c));
    data.categories = transposed ? colNames : document.rowLabels;
    data.seriesNames = transposed ? document.rowLabels : colNames;
    // A series without a name still needs one a reader can tell apart in the legend.
    for (int s = 0; s < data.seriesCount(); ++s)
        if (data.seriesNames[s].empty()) data.seriesNames[s] = "Series " + std::to_string(s + 1);
    data.categoryTitle = transposed ? document.colTitle : document.rowTitle;
    data.seriesTitle = transposed ? document.rowTitle : document.colTitle;
    data.valueTitle = document.dataTitle;
    for (int s = 0; s < data.seriesCount(); ++s) {
        data.values.emplace_back();
        data.texts.emplace_back();
        for (int k = 0; k < data.categoryCount(); ++k) {
            // The transposed flag is set above because rowOf and colOf read it: series 2, category
            // 5 is row 5, column 2, or row 2, column 5 when transposed.
            const std::string& cell = document.value(data.rowOf(s, k), data.colOf(s, k));
            data.texts.back().push_back(cell);
            data.values.back().push_back(MiscModule::ParseDecimal(cell));
        }
    }
    return data;
}

int ScrollStart(int origin, int extent, int categories) {
    // With 10 categories and an extent of 4, an origin of 8 becomes 6; with 3 categories the upper
    // bound is 0.
    return std::clamp(origin, 0, std::max(0, categories - extent));
}

// Series names stay whole, since only categories scroll.
ChartData ScrollWindow(ChartData data, int origin, int extent) {
    const int count = data.categoryCount();
    if (extent <= 0 || count == 0) return data;
    const int start = ScrollStart(origin, extent, count), end = std::min(count, start + extent);
    auto window = [&](auto& list) { list = {list.begin() + start, list.begin() + end}; };
    window(data.categories);
    for (auto& values : data.values) window(values);
    for (auto& texts : data.texts) window(texts);
    (data.transposed ? data.firstCol : data.firstRow) += start;
    return data;
}

} // namespace pv::chart
