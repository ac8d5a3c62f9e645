// Lines, areas and points, one path per run of values (bridging empty values unless the series
// forces a break there), and the spread of the line series behind them.

#include "chart/XyPlot.h"

#include <cmath>

namespace pv::chart {

namespace {

// The band from the lowest to the highest line value at each category (curve style 3).
void paintSpread(const XyPlot& p) {
    const Frame& f = p.f;
    cairo_t* cr = f.canvas.cr();
    std::vector<Point> highs, lows;
    for (int k = 0; k < p.categories; ++k) {
        Range spread;
        for (int s = p.firstY; s < p.seriesCount; ++s)
            if (p.looks[s].look == Look::Line && !p.looks[s].second)
                if (auto v = p.drawn(s, k); v && std::isfinite(p.scales[0].fraction(*v))) spread.add(*v);
        if (spread.empty()) continue;
        double cf = p.scatter ? 0 : p.categoryFraction(k);
        if (p.scatter) {
            auto x = p.xOf(k);
            if (!x || !std::isfinite(p.xFraction(*x))) continue;
            cf = p.xFraction(*x);
        }
        highs.push_back(p.plot.at(cf, p.fraction(p.firstY, spread.high)));
        lows.push_back(p.plot.at(cf, p.fraction(p.firstY, spread.low)));
    }
    if (highs.size() > 1) {
        cairo_new_path(cr);
        SeriesPath(highs, SeriesPath::Smooth, p.rotated).add(cr);
        SeriesPath(lows, SeriesPath::Smooth, p.rotated).addReversed(cr);
        cairo_close_path(cr);
        f.canvas.color(f.foreColor(), 0.12);
        cairo_fill(cr);
    }
}

// Where each value of a series lands, and the base it stands on; stacked series add to
// `stackBase`.
void placePoints(const XyPlot& p, int s, std::vector<double>& stackBase, std::vector<std::optional<Point>>& points,
                 std::vector<std::optional<Point>>& bases) {
    const SeriesLook& look = p.looks[s];
    const AxisScale& scale = p.scales[look.second];
    const Geometry& plot = p.plot;
    for (int k = 0; k < p.categories; ++k) {
        auto v = p.drawn(s, k);
        std::optional<double> x = p.xOf(k);
        if (!v || (p.scatter && !x)) continue;
        double base = look.stacks ? stackBase[k] : scale.baseline();
        double top = look.stacks ? base + *v : *v;
        if (look.stacks) stackBase[k] = top;
        double vf = scale.fraction(top);
        if (!std::isfinite(vf)) continue;
        vf = std::clamp(vf, -0.02, 1.02);
        if (p.scatter) {
            double xf = p.xFraction(*x);
            if (!std::isfinite(xf)) continue;
            points[k] = Point{plot.left + xf * (plot.right - plot.left), plot.bottom - vf * (plot.bottom - plot.top)};
            bases[k] = points[k];
        } else {
            double bf = scale.fraction(base);
            if (!std::isfinite(bf)) bf = 0;
            points[k] = plot.at(p.categoryFraction(k), vf);
            bases[k] = plot.at(p.categoryFraction(k), std::clamp(bf, 0.0, 1.0));
        }
    }
}

// The runs a series' line goes through: one over every value, bridging empty ones, or with
// `breaks` a run of consecutive values each; along a number axis the line runs through its
// points by x.
std::vector<std::vector<int>> runsOf(const XyPlot& p, const std::vector<std::optional<Point>>& points, bool breaks) {
    std::vector<std::vector<int>> runs;
    if (p.numberAxis()) {
        runs.emplace_back();
        for (int k = 0; k < p.categories; ++k)
            if (points[k]) runs.back().push_back(k);
        std::stable_sort(runs.back().begin(), runs.back().end(), [&](int a, int b) { return points[a]->x < points[b]->x; });
    } else {
        for (int k = 0; k < p.categories; ++k) {
            if (!points[k]) continue;
            if (runs.empty() || (breaks && (k == 0 || !points[k - 1]))) runs.emplace_back();
            runs.back().push_back(k);
        }
    }
    return runs;
}

// One run of a line or an area: the area's fill or the tint under a filled curve, the ribbon
// into the depth, then the line.
void paintRun(const XyPlot& p, int s, const std::vector<Point>& top, const std::vector<Point>& bottom) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const SeriesLook& look = p.looks[s];
    const Geometry& plot = p.plot;
    const bool rotated = p.rotated;
    const Rgb color = f.seriesColor(s);
    const bool drawsLine = look.look == Look::Line || look.look == Look::Area;
    SeriesPath path(top, look.line, rotated);
    if (look.look == Look::Area) {
        cairo_new_path(cr);
        path.add(cr);
        SeriesPath(bottom, look.stacks ? look.line : SeriesPath::Straight, rotated).addReversed(cr);
        cairo_close_path(cr);
        double bx = plot.left, by = plot.top;
        FillPainted(cr, color, p.paint, bx, by, rotated ? plot.right : bx, rotated ? by : plot.bottom, look.stacks ? 0.85 : 0.45);
        if (p.paint == PaintRaise) {
            canvas.color(Lighter(color, 0.5));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 1);
        }
        cairo_new_path(cr);
    } else if (look.look == Look::Line && p.curve == 2 && path.empty() == false) {
        // The area under a filled curve, tinted.
        cairo_new_path(cr);
        path.add(cr);
        SeriesPath(bottom, SeriesPath::Straight, rotated).addReversed(cr);
        cairo_close_path(cr);
        canvas.color(color, 0.25);
        cairo_fill(cr);
    }
    if (p.threeD && drawsLine && !path.empty()) {
        // A ribbon from the line back into the depth, lighter on an area's top.
        cairo_new_path(cr);
        path.add(cr);
        path.addReversed(cr, p.mx, p.my);
        cairo_close_path(cr);
        canvas.color(look.look == Look::Area ? Lighter(color, 0.3) : Darker(color, 0.65));
        cairo_fill(cr);
    }
    if (drawsLine && !path.empty()) {
        cairo_new_path(cr);
        path.add(cr);
        canvas.color(color);
        cairo_set_line_width(cr, s == f.model.colSelection ? p.thickness + 2 : p.thickness);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.0);
    }
}

// A series' markers (a darker copy behind them in 3D) and the points that can be clicked.
void paintMarkers(const XyPlot& p, int s, const std::vector<std::optional<Point>>& points) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const Rgb color = f.seriesColor(s);
    const bool pointsOnly = p.looks[s].look == Look::Points || p.scatter;
    const bool shown = p.markers || pointsOnly;
    int marker = pointsOnly && !p.markers ? 3 : MarkerStyleOf(f.styles, s);
    if (shown && p.threeD) {
        cairo_new_path(cr);
        for (int k = 0; k < p.categories; ++k)
            if (points[k]) AddMarker(cr, marker, points[k]->x + p.mx, points[k]->y + p.my, p.markerSize);
        canvas.color(Darker(color, 0.6));
        if (MarkerIsFilled(marker))
            cairo_fill(cr);
        else
            cairo_stroke(cr);
    }
    cairo_new_path(cr);
    for (int k = 0; k < p.categories; ++k) {
        if (!points[k]) continue;
        auto [px, py] = *points[k];
        if (shown) AddMarker(cr, marker, px, py, p.markerSize);
        int radius = static_cast<int>(std::max(4.0, p.markerSize / 2 + 1));
        f.addHit(HitArea::Circle, {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), radius}, s, k);
    }
    canvas.color(color);
    if (MarkerIsFilled(marker))
        cairo_fill(cr);
    else
        cairo_stroke(cr);
}

} // namespace

void PaintLines(XyPlot& p) {
    if (p.curve == 3) paintSpread(p);
    std::vector<double> stackBase(p.categories, 0);
    for (int s = p.firstY; s < p.seriesCount; ++s) {
        if (p.looks[s].look == Look::Bar) continue;
        std::vector<std::optional<Point>> points(p.categories), bases(p.categories);
        placePoints(p, s, stackBase, points, bases);
        const bool breaks = p.f.styles.getStyleAt(s)->boolean("bForceBreak");
        for (const std::vector<int>& run : runsOf(p, points, breaks)) {
            if (run.empty()) continue;
            std::vector<Point> top, bottom;
            for (int k : run) top.push_back(*points[k]), bottom.push_back(*bases[k]);
            p.lastLevel[s] = top.back().y;
            paintRun(p, s, top, bottom);
        }
        paintMarkers(p, s, points);
    }
}

} // namespace pv::chart
