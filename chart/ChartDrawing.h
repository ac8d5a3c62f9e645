#pragma once
// The chart engine's drawing component: it draws charts and encodes the pictures. It lives in a
// library of its own ("libPlotvane3D.so" beside this one), loaded at the first drawing, so that
// programs that never draw a chart do not load the drawing libraries at all.

#include "chart/ChartImage.h"
#include "chart/ChartModel.h"

#include <memory>
#include <string>
#include <vector>

namespace pv::chart {

class ChartDrawing {
public:
    virtual ~ChartDrawing() = default;
    // Draws the chart at the size; fills `hits` when given.
    virtual std::shared_ptr<ChartImage> draw(const ChartModel& model, int width, int height,
                                             std::vector<HitArea>* hits) = 0;
    // Encodes as "PNG" or "SVG"; throws DtcError when it cannot.
    virtual std::string encode(const ChartImage& image, const std::string& format) = 0;
};

// The drawing component, loaded on first use; a DtcError when its library cannot be loaded.
ChartDrawing& Drawing();

} // namespace pv::chart

// The drawing library's one entry point.
extern "C" pv::chart::ChartDrawing* PlotvaneCreateChartDrawing();
