#pragma once
// What the chart engine hands its drawing component: the chart to draw, and what it gets back
// besides the picture: where each data element landed.

#include "chart/ChartStyles.h"
#include "chart/ContentDocument.h"

#include <string>
#include <vector>

namespace pv::chart {

struct ChartModel {
    std::string chartClass;
    ChartStyles* styles = nullptr;
    const ContentDocument* contents = nullptr;
    int rowSelection = -1, colSelection = -1;
    // Where the table view is scrolled to: the first row and column shown after its fixed ones.
    int topRow = 0, leftCol = 0;
    // Where a local background image may be read from (chart/BackgroundImage.h).
    std::vector<std::string> imageFolders;
};

// One drawn data element: where it is, and which cell of the document it shows.
struct HitArea {
    enum Shape { Rect, Circle, Poly } shape = Rect;
    std::vector<int> coords;
    int row = -1, col = -1;
    std::string rowLabel, colLabel, value;
};

// The chart classes the engine draws, the first the default.
const std::vector<std::string>& ChartClasses();

} // namespace pv::chart
