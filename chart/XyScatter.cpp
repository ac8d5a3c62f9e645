// A scatter plot's x axis: numbers, not categories.

#include "chart/XyPlot.h"

#include <cmath>

namespace pv::chart {

// Goes over the ticks twice: first to measure the labels and choose xEvery, then to draw grid
// lines and labels.
void PaintNumberAxis(const XyPlot& p) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    const Geometry& plot = p.plot;
    const AxisStyle& axis = p.categoryAxis();
    auto label = [&](double value) { return axis.labelFormat()->FormatAxisLabel(AxisNumberText(value)); };
    // Labels are thinned out until they no longer touch.
    int xEvery = 1;
    if (p.showX) {
        double widest = 0;
        int labelled = 0;
        for (const Tick& t : p.xScale.ticks())
            if (t.labelled) {
                widest = std::max(widest, canvas.textWidth(label(t.value)));
                ++labelled;
            }
        // Labels have one gap fewer than their number; the inner max avoids dividing by zero when
        // there is just one.
        double room = (plot.right - plot.left) / std::max(1, labelled - 1);
        // With a widest label of 52 and room of 40, (52 + 8) / 40 rounds up to 2, so every second
        // label shows.
        xEvery = std::max(1, static_cast<int>(std::ceil((widest + 8) / room)));
    }
    const bool xGrid = f.styles.boolean("bIsXGridVisible");
    int xIndex = 0;
    for (const Tick& t : p.xScale.ticks()) {
        double xf = p.xFraction(t.value);
        if (!std::isfinite(xf)) continue;
        double px = plot.left + xf * (plot.right - plot.left);
        if (xGrid) p.gridLine({px, plot.bottom}, {px, plot.top}, !t.labelled);
        // The count advances last, so unlabelled ticks do not upset the rhythm.
        if (p.showX && t.labelled && xIndex++ % xEvery == 0) {
            canvas.color(f.foreColor());
            canvas.text(label(t.value), px, p.labelsBottom ? plot.bottom + 3 : plot.top - 3, 0.5, p.labelsBottom ? 0 : 1);
        }
    }
}

} // namespace pv::chart
