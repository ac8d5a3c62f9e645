// Bars: clustered side by side in slots or stacked, as flat boxes, boxes in 3D, pyramids, cut
// pyramids, cones and cylinders.

#include "chart/XyPlot.h"

#include <cmath>

namespace pv::chart {

namespace {

// A bar in the plot: its rectangle, where its value ends, and what it shows.
struct Bar {
    double x1, y1, x2, y2;
    int series, category;
    BarForm form;
    bool valueUp;  // which end of the rectangle the value reaches: top (or right) when true
};

// Where every bar lies; notes each series' last level.
std::vector<Bar> placeBars(XyPlot& p, int slots, int allSlots, const std::vector<int>& slotOf) {
    const int categories = p.categories;
    std::vector<Bar> bars;
    std::vector<double> positive(categories, 0), negative(categories, 0);
    for (int s = p.firstY; s < p.seriesCount; ++s) {
        const SeriesLook& look = p.looks[s];
        if (look.look != Look::Bar) continue;
        const AxisScale& scale = p.scales[look.second];
        for (int k = 0; k < categories; ++k) {
            auto v = p.drawn(s, k);
            if (!v) continue;
            double bandWidth = p.share(1.0), bandStart = p.categoryFraction(k) - bandWidth / 2;
            double from = bandStart + bandWidth * 0.15, to = bandStart + bandWidth * 0.85;
            double base = scale.baseline();
            double slotWidth = (to - from) / std::max(1, allSlots);
            if (look.stacks) {
                double& running = *v >= 0 ? positive[k] : negative[k];
                base = running;
                running += *v;
                from += slots * slotWidth;
            } else {
                from += slotOf[s] * slotWidth;
            }
            to = from + slotWidth;
            double vf0 = scale.fraction(base), vf1 = scale.fraction(look.stacks ? base + *v : *v);
            if (scale.logarithmic() && !look.stacks) vf0 = scale.fraction(scale.low());
            if (!std::isfinite(vf0) || !std::isfinite(vf1)) continue;
            vf0 = std::clamp(vf0, 0.0, 1.0), vf1 = std::clamp(vf1, 0.0, 1.0);
            Point a = p.plot.at(from, vf0), b = p.plot.at(to, vf1);
            double left = std::round(std::min(a.x, b.x)), top = std::round(std::min(a.y, b.y));
            double right = std::max(left + 1, std::round(std::max(a.x, b.x)));
            double bottom = std::max(top + 1, std::round(std::max(a.y, b.y)));
            bool up = p.rotated ? b.x >= a.x : b.y <= a.y;
            bars.push_back({left, top, right, bottom, s, k, look.form, up});
            p.lastLevel[s] = b.y;
        }
    }
    return bars;
}

void outline(const XyPlot& p, int s) {
    cairo_t* cr = p.f.canvas.cr();
    const int selected = p.f.model.colSelection;
    p.f.canvas.color(p.f.foreColor(), s == selected ? 0.9 : 0.35);
    cairo_set_line_width(cr, s == selected ? 2.0 : 1.0);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
}

// Bars that are rectangles: with their edges on whole pixels they fill without antialiasing,
// which is many times faster when there are hundreds of them.
void paintPlainBoxes(const XyPlot& p, const std::vector<Bar>& bars, double barWidth) {
    const Frame& f = p.f;
    cairo_t* cr = f.canvas.cr();
    cairo_antialias_t antialias = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int s = p.firstY; s < p.seriesCount; ++s) {
        if (p.looks[s].look != Look::Bar) continue;
        cairo_new_path(cr);  // all bars of a series in one path: one fill and one outline
        for (const Bar& b : bars)
            if (b.series == s) {
                cairo_rectangle(cr, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
                f.addHit(HitArea::Rect, RectCoords(b.x1, b.y1, b.x2, b.y2), s, b.category);
            }
        f.canvas.color(f.seriesColor(s));
        // Outlines only where bars are wide enough to show them.
        if (barWidth < 4 && s != f.model.colSelection) {
            cairo_fill(cr);
            continue;
        }
        cairo_fill_preserve(cr);
        outline(p, s);
    }
    cairo_set_antialias(cr, antialias);
}

// An ellipse across the bar at `centre`, as the rounded end of a cylinder or a cone.
void addEllipse(cairo_t* cr, Point centre, bool rotated, double w, double h) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, centre.x, centre.y);
    if (rotated)
        cairo_scale(cr, h / 2, w / 2);
    else
        cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void paintShapedBar(const XyPlot& p, const Bar& b, double barWidth) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const bool rotated = p.rotated;
    const double mx = p.mx, my = p.my;
    Rgb color = f.seriesColor(b.series);
    const double x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    // The base edge and the value's edge of the bar, as two points each.
    Point base1, base2, tip1, tip2;
    if (rotated) {
        double bx = b.valueUp ? x1 : x2, tx = b.valueUp ? x2 : x1;
        base1 = {bx, y1}, base2 = {bx, y2}, tip1 = {tx, y1}, tip2 = {tx, y2};
    } else {
        double by = b.valueUp ? y2 : y1, ty = b.valueUp ? y1 : y2;
        base1 = {x1, by}, base2 = {x2, by}, tip1 = {x1, ty}, tip2 = {x2, ty};
    }
    Point tipMid{(tip1.x + tip2.x) / 2, (tip1.y + tip2.y) / 2};
    if (p.threeD && b.form == BarForm::Box) {
        // The top and the side of the box, then its front.
        double capY = p.dy < 0 ? y1 : y2, sideX = p.dx > 0 ? x2 : x1;
        Polygon(cr, {{x1, capY}, {x2, capY}, {x2 + mx, capY + my}, {x1 + mx, capY + my}});
        canvas.color(Lighter(color, 0.3));
        cairo_fill(cr);
        Polygon(cr, {{sideX, y1}, {sideX + mx, y1 + my}, {sideX + mx, y2 + my}, {sideX, y2}});
        canvas.color(Darker(color, 0.7));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    switch (b.form) {
    case BarForm::Box:
    case BarForm::Cylinder: cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1); break;
    case BarForm::Pyramid: Polygon(cr, {base1, base2, tipMid}); break;
    case BarForm::Cone: Polygon(cr, {base1, base2, tipMid}); break;
    case BarForm::Cut: {
        auto in = [&](Point q) { return Point{q.x + (tipMid.x - q.x) * 0.5, q.y + (tipMid.y - q.y) * 0.5}; };
        Polygon(cr, {base1, base2, in(tip2), in(tip1)});
        break;
    }
    }
    // Shading runs across the bar.
    FillPainted(cr, color, p.paint, x1, y1, rotated ? x1 : x2, rotated ? y2 : y1);
    if (b.form == BarForm::Cylinder || b.form == BarForm::Cone) {
        // Rounded ends: an ellipse across the bar at its base, and a lighter one on top.
        double w = rotated ? y2 - y1 : x2 - x1, h = w * 0.25;
        addEllipse(cr, {(base1.x + base2.x) / 2, (base1.y + base2.y) / 2}, rotated, w, h);
        canvas.color(Darker(color, 0.8));
        cairo_fill(cr);
        if (b.form == BarForm::Cylinder) {
            addEllipse(cr, tipMid, rotated, w, h);
            canvas.color(Lighter(color, 0.35));
            cairo_fill(cr);
        }
        cairo_new_path(cr);
    } else if (p.paint == PaintRaise && b.form == BarForm::Box) {
        cairo_new_path(cr);
        canvas.color(Lighter(color, 0.5));
        cairo_set_line_width(cr, 2);
        canvas.line(x1 + 1, y2 - 1, x1 + 1, y1 + 1);
        canvas.line(x1 + 1, y1 + 1, x2 - 1, y1 + 1);
        canvas.color(Darker(color, 0.55));
        canvas.line(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
        canvas.line(x2 - 1, y2 - 1, x1 + 1, y2 - 1);
        cairo_set_line_width(cr, 1);
    } else if (barWidth >= 4 || b.series == f.model.colSelection) {
        outline(p, b.series);
    }
    cairo_new_path(cr);
    f.addHit(HitArea::Rect, RectCoords(x1, y1, x2, y2), b.series, b.category);
}

} // namespace

void PaintBars(XyPlot& p) {
    int slots = 0;
    std::vector<int> slotOf(p.seriesCount, 0);
    bool anyStackedBars = false;
    for (int s = p.firstY; s < p.seriesCount; ++s) {
        if (p.looks[s].look != Look::Bar) continue;
        if (!p.looks[s].stacks) slotOf[s] = slots++;
        anyStackedBars = anyStackedBars || p.looks[s].stacks;
    }
    int allSlots = slots + (anyStackedBars ? 1 : 0);
    std::vector<Bar> bars = placeBars(p, slots, allSlots, slotOf);
    if (bars.empty()) return;

    const double barWidth = p.plot.categoryLength() * p.share(0.7) / std::max(1, allSlots);
    const bool plainBoxes = !p.threeD && p.paint == PaintPlain &&
                            std::all_of(bars.begin(), bars.end(), [](const Bar& b) { return b.form == BarForm::Box; });
    if (plainBoxes) {
        paintPlainBoxes(p, bars, barWidth);
        return;
    }
    // Bars further back are drawn first, so the nearer ones cover their sides.
    if (p.threeD) {
        const double dx = p.dx, dy = p.dy;
        const bool rotated = p.rotated;
        std::stable_sort(bars.begin(), bars.end(), [&](const Bar& a, const Bar& b) {
            double ka = rotated ? (a.y1 + a.y2) * (dy < 0 ? -1 : 1) : (a.x1 + a.x2) * (dx > 0 ? 1 : -1);
            double kb = rotated ? (b.y1 + b.y2) * (dy < 0 ? -1 : 1) : (b.x1 + b.x2) * (dx > 0 ? 1 : -1);
            return ka < kb;
        });
    }
    for (const Bar& b : bars) paintShapedBar(p, b, barWidth);
}

} // namespace pv::chart
