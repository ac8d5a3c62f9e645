// Stock charts: a high-low line per category with open and close ticks, or a candle when the
// category has four values or more. Candles tell a rising day (closing at or above its opening)
// from a falling one by shape, hollow against filled, so that the colours are only a second cue.

#include "chart/XyPlot.h"

#include <cmath>

namespace pv::chart {

void PaintStock(const XyPlot& p) {
    const Frame& f = p.f;
    const ChartData& data = f.data;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const Geometry& plot = p.plot;
    const Rgb fore = f.foreColor();
    const int categories = p.categories, seriesCount = p.seriesCount;
    // In 3D a darker copy stands behind, at the depth.
    for (int pass = p.threeD ? 0 : 1; pass < 2; ++pass) {
        double ox = pass == 0 ? p.mx : 0, oy = pass == 0 ? p.my : 0;
        for (int k = 0; k < categories; ++k) {
            std::vector<double> present;
            int first = -1;
            for (int s = 0; s < seriesCount; ++s)
                if (data.values[s][k] && std::isfinite(p.scales[0].fraction(*data.values[s][k]))) {
                    present.push_back(*data.values[s][k]);
                    if (first < 0) first = s;
                }
            if (present.empty()) continue;
            double centre = p.categoryFraction(k), half = p.share(0.3);
            double high = *std::max_element(present.begin(), present.end());
            double low = *std::min_element(present.begin(), present.end());
            Point top = plot.at(centre, p.fraction(0, high)), bottom = plot.at(centre, p.fraction(0, low));
            bool candle = seriesCount >= 4 && present.size() >= 4;
            double open = present.front(), close = present.back();
            const bool rising = close >= open;
            Rgb body = candle ? (rising ? Rgb{0.13, 0.55, 0.13} : Rgb{0.75, 0.1, 0.1}) : f.seriesColor(0);
            if (pass == 0) body = Darker(body, 0.6);
            const double width = p.thickness / 2 + 0.5;
            cairo_set_line_width(cr, width);
            Point o = plot.at(centre - half, p.fraction(0, open)), c = plot.at(centre + half, p.fraction(0, close));
            if (plot.reverseCategories) std::swap(o.x, c.x);
            if (candle) {
                // The wick stops at the body, so that a hollow body stays empty.
                const double bodyTop = std::min(o.y, c.y), bodyHeight = std::max(1.0, std::fabs(c.y - o.y));
                canvas.color(pass == 0 ? Darker(fore, 0.6) : fore);
                canvas.line(top.x + ox, top.y + oy, top.x + ox, bodyTop + oy);
                canvas.line(top.x + ox, bodyTop + bodyHeight + oy, bottom.x + ox, bottom.y + oy);
                canvas.color(body);
                canvas.rect(o.x + ox, bodyTop + oy, c.x - o.x, bodyHeight, !rising);
            } else {
                canvas.color(body);
                canvas.line(top.x + ox, top.y + oy, bottom.x + ox, bottom.y + oy);
                cairo_set_line_width(cr, 1.0);
                canvas.line(o.x + ox, o.y + oy, top.x + ox, o.y + oy);
                canvas.line(top.x + ox, c.y + oy, c.x + ox, c.y + oy);
            }
            cairo_set_line_width(cr, 1.0);
            if (pass == 1) f.addHit(HitArea::Rect, RectCoords(o.x, top.y, c.x, bottom.y), first, k);
        }
    }
}

} // namespace pv::chart
