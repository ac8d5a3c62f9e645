#pragma once
// Draws a chart of a given class from its styles and content document at a given size, and tells
// where each data element landed.

#include "chart/ChartModel.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace pv::chart {

// Draws onto the context, which covers width by height pixels; returns the hit areas when asked.
std::vector<HitArea> DrawChart(cairo_t* cr, const ChartModel& model, int width, int height, bool wantHits = true);

} // namespace pv::chart
