// Pie charts: one series (the selected column, else the first) as slices of its categories.

#include "platform/chart/ChartPainters.h"

#include <algorithm>
#include <cmath>

namespace pv::chart {

// Each positive value takes its share of the circle; missing, zero and negative values get no
// slice and do not count in the total. The title is painted before the size and total are tested,
// so a chart without positive values still shows it.
void PaintPieChart(const Frame& f) {
    const ChartData& data = f.data;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    if (data.seriesCount() == 0) return;
    int series = 0;
    if (!data.transposed && f.model.colSelection >= 0 && f.model.colSelection < data.seriesCount())
        series = f.model.colSelection;

    double total = 0;
    for (const auto& v : data.values[series])
        if (v && *v > 0) total += *v;

    std::string title = f.styles.xAxis()->text("Title").empty() ? data.seriesNames[series] : f.styles.xAxis()->text("Title");
    double line = canvas.lineHeight();
    double top = f.top + (title.empty() ? 0 : line + 4);
    double cx = (f.left + f.right) / 2, cy = (top + f.bottom) / 2;
    double radius = std::min(f.right - f.left, f.bottom - top) / 2 - 2;
    if (!title.empty()) {
        canvas.color(f.foreColor());
        canvas.text(canvas.fit(title, f.right - f.left), cx, f.top, 0.5, 0);
    }
    if (radius < 4 || total <= 0) return;
    double hole = f.styles.number("PieType") == 1 ? radius * 0.5 : 0;

    // Starts at twelve o'clock. Since y grows downwards in cairo, growing angles run clockwise.
    double angle = -M_PI / 2;
    for (int k = 0; k < data.categoryCount(); ++k) {
        const auto& v = data.values[series][k];
        if (!v || *v <= 0) continue;
        // Values 3 and 1 make a total of 4, so the sweeps are 270 and 90 degrees.
        double sweep = *v / total * 2 * M_PI;
        // The selected row's slice moves out by 8% of the radius along its middle direction; the
        // hit polygon and label below use the same ox and oy.
        double offset = data.rowOf(series, k) == f.model.rowSelection && !data.transposed ? radius * 0.08 : 0;
        double mid = angle + sweep / 2, ox = std::cos(mid) * offset, oy = std::sin(mid) * offset;
        cairo_new_path(cr);
        cairo_arc(cr, cx + ox, cy + oy, radius, angle, angle + sweep);
        // A ring slice returns along the inner arc backwards, so the path runs once round the
        // segment; a full slice closes through the centre.
        if (hole > 0)
            cairo_arc_negative(cr, cx + ox, cy + oy, hole, angle + sweep, angle);
        else
            cairo_line_to(cr, cx + ox, cy + oy);
        cairo_close_path(cr);
        // Coloured by category number, not by slices drawn, so a skipped category does not shift
        // the colours of the others.
        canvas.color(FromColorNumber(ChartStyles::PaletteColor(k)));
        cairo_fill_preserve(cr);
        canvas.color(FromColorText(f.styles.text("BackgroundColor")));
        cairo_stroke(cr);

        // The slice as a polygon for the image map: the centre (or the hole's edge) and the arc.
        std::vector<int> coords;
        auto point = [&](double r, double a) {
            coords.push_back(static_cast<int>(std::lround(cx + ox + r * std::cos(a))));
            coords.push_back(static_cast<int>(std::lround(cy + oy + r * std::sin(a))));
        };
        // Steps of at most 10 degrees: a 95 degree slice takes 10 steps, so 11 points on its arc.
        int steps = std::max(2, static_cast<int>(std::ceil(sweep / (M_PI / 18))));
        for (int i = 0; i <= steps; ++i) point(radius, angle + sweep * i / steps);
        if (hole > 0)
            for (int i = steps; i >= 0; --i) point(hole, angle + sweep * i / steps);
        else
            point(0, 0);
        f.addHit(HitArea::Poly, std::move(coords), series, k);

        // 0.35 radians is about 20 degrees, or 5.6% of the total; narrower slices get no label.
        if (sweep > 0.35) {
            double r = hole > 0 ? (radius + hole) / 2 : radius * 0.62;
            char percent[16];
            std::snprintf(percent, sizeof percent, "%.0f%%", *v / total * 100);
            canvas.color({1, 1, 1});
            canvas.text(percent, cx + ox + r * std::cos(mid), cy + oy + r * std::sin(mid), 0.5, 0.5);
        }
        angle += sweep;
    }
}

} // namespace pv::chart
