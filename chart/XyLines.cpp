// Lines, areas and points, one path per run of values (bridging empty values unless the series
// forces a break there), and the spread of the line series behind them. Areas and the tints under
// filled curves are opaque and drawn before the bars, the largest at the back: where they overlap,
// the one in front shows in its own colour, never a mixture that no legend swatch has.

#include "chart/XyPlot.h"

#include <cmath>
#include <functional>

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
// `stackBase`. Returns how far the values stand from their bases in all, as shares of the axis.
double placePoints(const XyPlot& p, int s, std::vector<double>& stackBase, std::vector<std::optional<Point>>& points,
                   std::vector<std::optional<Point>>& bases) {
    const SeriesLook& look = p.looks[s];
    const AxisScale& scale = p.scales[look.second];
    const Geometry& plot = p.plot;
    double extent = 0;
    for (int k = 0; k < p.categories; ++k) {
        auto v = p.drawn(s, k);
        std::optional<double> x = p.xOf(k);
        if (!v || (p.scatter && !x)) continue;
        double base = look.stacks ? stackBase[k] : scale.baseline();
        double top = look.stacks ? base + *v : *v;
        if (look.stacks) stackBase[k] = top;
        double vf = scale.fraction(top), bf = scale.fraction(base);
        if (!std::isfinite(vf)) continue;
        if (!std::isfinite(bf)) bf = 0;
        bf = std::clamp(bf, 0.0, 1.0);
        extent += std::fabs(vf - bf);
        vf = std::clamp(vf, -0.02, 1.02);
        if (p.scatter) {
            double xf = p.xFraction(*x);
            if (!std::isfinite(xf)) continue;
            points[k] = Point{plot.left + xf * (plot.right - plot.left), plot.bottom - vf * (plot.bottom - plot.top)};
            bases[k] = points[k];
        } else {
            points[k] = plot.at(p.categoryFraction(k), vf);
            bases[k] = plot.at(p.categoryFraction(k), bf);
        }
    }
    return extent;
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

// One run of an area, or of the tint under a filled curve: the ribbon of an area's top into the
// depth, then the fill.
void paintFill(const XyPlot& p, int s, const std::vector<Point>& top, const std::vector<Point>& bottom) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const SeriesLook& look = p.looks[s];
    const Geometry& plot = p.plot;
    const bool rotated = p.rotated;
    const Rgb color = f.seriesColor(s);
    SeriesPath path(top, look.line, rotated);
    if (path.empty()) return;
    const bool area = look.look == Look::Area;
    if (p.threeD && area) {
        cairo_new_path(cr);
        path.add(cr);
        path.addReversed(cr, p.mx, p.my);
        cairo_close_path(cr);
        canvas.color(Lighter(color, 0.3));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    path.add(cr);
    SeriesPath(bottom, area && look.stacks ? look.line : SeriesPath::Straight, rotated).addReversed(cr);
    cairo_close_path(cr);
    if (!area) {
        canvas.color(CurveTint(color, FromColorText(f.styles.text("BackColor"))));
        cairo_fill(cr);
        return;
    }
    double bx = plot.left, by = plot.top;
    FillPainted(cr, color, p.paint, bx, by, rotated ? plot.right : bx, rotated ? by : plot.bottom, 1.0);
    if (p.paint == PaintRaise) {
        canvas.color(Lighter(color, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
    }
    cairo_new_path(cr);
}

// One run of a line, or of an area's top: its ribbon into the depth, then the line.
void paintLine(const XyPlot& p, int s, const std::vector<Point>& top) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const SeriesLook& look = p.looks[s];
    const Rgb color = f.seriesColor(s);
    SeriesPath path(top, look.line, p.rotated);
    if (path.empty() || (look.look != Look::Line && look.look != Look::Area)) return;
    if (p.threeD && look.look == Look::Line) {
        cairo_new_path(cr);
        path.add(cr);
        path.addReversed(cr, p.mx, p.my);
        cairo_close_path(cr);
        canvas.color(Darker(color, 0.65));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    path.add(cr);
    canvas.color(color);
    cairo_set_line_width(cr, s == f.model.colSelection ? p.thickness + 2 : p.thickness);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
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

// Each series' points and runs, as placed for drawing.
struct PlacedSeries {
    std::vector<std::optional<Point>> points, bases;
    std::vector<std::vector<int>> runs;
    double extent = 0;
};

std::vector<PlacedSeries> placeSeries(const XyPlot& p) {
    std::vector<PlacedSeries> placed(p.seriesCount);
    std::vector<double> stackBase(p.categories, 0);
    for (int s = p.firstY; s < p.seriesCount; ++s) {
        if (p.looks[s].look == Look::Bar) continue;
        PlacedSeries& one = placed[s];
        one.points.resize(p.categories), one.bases.resize(p.categories);
        one.extent = placePoints(p, s, stackBase, one.points, one.bases);
        one.runs = runsOf(p, one.points, p.f.styles.getStyleAt(s)->boolean("bForceBreak"));
    }
    return placed;
}

void forEachRun(const PlacedSeries& one, const std::function<void(const std::vector<Point>&, const std::vector<Point>&)>& paint) {
    for (const std::vector<int>& run : one.runs) {
        if (run.empty()) continue;
        std::vector<Point> top, bottom;
        for (int k : run) top.push_back(*one.points[k]), bottom.push_back(*one.bases[k]);
        paint(top, bottom);
    }
}

} // namespace

Rgb CurveTint(const Rgb& color, const Rgb& back) { return Mix(color, back, 0.75); }

void PaintAreas(const XyPlot& p) {
    if (p.curve == 3) paintSpread(p);
    const std::vector<PlacedSeries> placed = placeSeries(p);
    // Stacked areas do not overlap and keep their order; the others go largest first.
    std::vector<std::pair<double, int>> order;
    for (int s = p.firstY; s < p.seriesCount; ++s) {
        const SeriesLook& look = p.looks[s];
        if (look.look == Look::Area || (look.look == Look::Line && p.curve == 2))
            order.emplace_back(look.look == Look::Area && look.stacks ? 0.0 : placed[s].extent, s);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [extent, s] : order)
        forEachRun(placed[s], [&](const std::vector<Point>& top, const std::vector<Point>& bottom) { paintFill(p, s, top, bottom); });
}

void PaintLines(XyPlot& p) {
    const std::vector<PlacedSeries> placed = placeSeries(p);
    for (int s = p.firstY; s < p.seriesCount; ++s) {
        if (p.looks[s].look == Look::Bar) continue;
        forEachRun(placed[s], [&](const std::vector<Point>& top, const std::vector<Point>&) {
            p.lastLevel[s] = top.back().y;
            paintLine(p, s, top);
        });
        paintMarkers(p, s, placed[s].points);
    }
}

} // namespace pv::chart
