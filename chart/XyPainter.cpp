// Bar, line, area, stock and scatter charts: a category (or number) axis, one or two value axes,
// and the series drawn against them, flat or with depth. The parts are drawn in this order, each
// over the one before.

#include "chart/XyPlot.h"

#include "base/MiscModule.h"

#include <algorithm>

#include <cmath>

namespace pv::chart {

namespace {

// The chart class gives the starting look, the series' own shapeStyle may replace it, and the
// scatter corrections come last because they must also catch a bar or area the series asked for. A
// kind other than BAR, AREA or SCATTER, STOCK included, starts as a line.
SeriesLook lookOf(ChartStyles& styles, int series, const std::string& kind, bool stacked) {
    SeriesLook l;
    l.look = kind == "BAR" ? Look::Bar : kind == "AREA" ? Look::Area : kind == "SCATTER" ? Look::Points : Look::Line;
    const Look classLook = l.look;
    // Set before the switch so that shapeStyle 6 and 8 can replace it; a series with shapeStyle 2
    // keeps the smooth line of the chart's curve style.
    if (styles.number("curveStyle") > 0) l.line = SeriesPath::Smooth;
    const SeriesStyle& own = *styles.getStyleAt(series);
    switch (own.number("shapeStyle")) {
    case 1: case 17: case 18: l.look = Look::Bar; break;
    case 2: l.look = Look::Line; break;
    case 3: l.look = Look::Bar, l.form = BarForm::Pyramid; break;
    case 4: l.look = Look::Area; break;
    case 5: l.look = Look::Bar, l.form = BarForm::Cone; break;
    case 6: l.look = Look::Line, l.line = SeriesPath::Smooth; break;
    case 7: l.look = Look::Bar, l.form = BarForm::Cylinder; break;
    case 8: l.look = Look::Line, l.line = SeriesPath::Steps; break;
    case 9: case 11: l.look = Look::Bar, l.form = BarForm::Cut; break;
    case 10: l.look = Look::Points; break;
    default: break;
    }
    // A scatter plot has no categories for bars or areas to stand on; with a curve style its
    // points are joined by a smooth line in the order of their x values.
    if (kind == "SCATTER" && l.look == Look::Points && styles.number("curveStyle") > 0 && own.number("shapeStyle") != 10)
        l.look = Look::Line;
    if (kind == "SCATTER" && l.look == Look::Bar) l.look = Look::Points;
    if (kind == "SCATTER" && l.look == Look::Area) l.look = Look::Line;
    l.second = own.boolean("bSecondYAxis");
    // Compared with the look before any override: in a stacked bar chart a cone (shapeStyle 5) is
    // still a bar and stacks, while a line (shapeStyle 2) stands outside the stack.
    l.stacks = stacked && l.look == classLook;
    return l;
}

} // namespace

// Has to agree with the test in PaintAreas that tints lines at curve style 2. STOCK is excluded
// because lookOf calls it a line, yet its painting ends before PaintAreas. Stacking does not
// affect the look, so false will do.
bool SeriesTinted(ChartStyles& styles, int series, const std::string& kind) {
    return kind != "STOCK" && styles.number("curveStyle") == 2 && lookOf(styles, series, kind, false).look == Look::Line;
}

// Expects a fresh XyPlot, since hasSecond and categoryValues are only added to. The order matters:
// the flags and firstY decide the looks, drawn() needs the totals, the scales need the ranges, and
// categoryFraction() may need xScale.
void SetUpXySeries(XyPlot& p) {
    const ChartData& data = p.f.data;
    ChartStyles& styles = p.f.styles;
    const std::string& kind = p.kind;
    p.scatter = kind == "SCATTER", p.stock = kind == "STOCK";
    const int place = styles.number("placeStyle");
    p.stacked = (kind == "BAR" || kind == "AREA") && (place == 2 || place == 3), p.percent = p.stacked && place == 3;
    p.rotated = styles.boolean("bIsRotated") && !p.scatter && !p.stock;
    const int reverse = styles.number("Reverse");
    // Reverse 1 turns the categories round, 2 the values, 3 both.
    p.reverseCategories = reverse == 1 || reverse == 3;
    const bool reverseValues = reverse == 2 || reverse == 3;
    const int labelStyle = styles.number("LabelStyle");
    // LabelStyle 1 leaves only the bottom labels, 2 only the left ones, 3 neither; other numbers
    // keep both.
    p.labelsBottom = labelStyle != 2 && labelStyle != 3, p.labelsLeft = labelStyle != 1 && labelStyle != 3;
    p.paint = styles.number("paintStyle"), p.curve = styles.number("curveStyle");
    p.threeD = styles.boolean("bIs3D");
    p.categories = data.categoryCount(), p.seriesCount = data.seriesCount();
    const int categories = p.categories, seriesCount = p.seriesCount;

    p.firstY = p.scatter && seriesCount > 1 ? 1 : 0;
    // A value axis of categories: every label a number, two at least, along the bottom or top.
    if (styles.xAxis()->number("axisType") == 1 && !p.scatter && !p.rotated && categories > 1) {
        // Assumed true until a label fails to parse. With "10", "20", "n/a" the loop stops at the
        // third and the two numbers already stored are cleared, so categoryValues holds one number
        // per category or none.
        p.valueCategories = true;
        for (int k = 0; k < categories && p.valueCategories; ++k) {
            std::optional<double> x = MiscModule::ParseDecimal(data.categories[static_cast<size_t>(k)]);
            p.valueCategories = x.has_value();
            if (x) p.categoryValues.push_back(*x);
        }
        if (!p.valueCategories) p.categoryValues.clear();
    }
    p.looks.assign(seriesCount, SeriesLook{});
    for (int s = p.firstY; s < seriesCount; ++s) {
        p.looks[s] = lookOf(styles, s, kind, p.stacked);
        // PaintStock measures on the first scale alone, so a series' wish for the second axis is
        // dropped before it can set hasSecond.
        if (p.stock) p.looks[s].second = false;
        p.hasSecond = p.hasSecond || p.looks[s].second;
    }
    if (p.percent) {
        // Totals add absolute values: 30 and -10 give 40, which drawn() turns into 75 and -25. A
        // total of 0 makes drawn() return nothing.
        p.totals.assign(categories, 0);
        for (int k = 0; k < categories; ++k)
            for (int t = 0; t < seriesCount; ++t)
                if (data.values[t][k]) p.totals[k] += std::fabs(*data.values[t][k]);
    }

    // The ranges of the two value axes and of the scatter plot's numbers.
    Range values[2], xs;
    bool grows[2] = {false, false};  // bars or areas stand on the axis
    for (int s = p.firstY; s < seriesCount; ++s)
        if (p.looks[s].look == Look::Bar || p.looks[s].look == Look::Area) grows[p.looks[s].second] = true;
    // Stacked values are summed by sign for each axis: 5, -3 and 4 give 9 and -3, which enclose
    // every running total whatever the series order. Values outside the stack enter the range
    // singly.
    for (int k = 0; k < categories; ++k) {
        double positive[2] = {0, 0}, negative[2] = {0, 0};
        for (int s = p.firstY; s < seriesCount; ++s) {
            auto v = p.drawn(s, k);
            if (!v) continue;
            int a = p.looks[s].second;
            if (p.looks[s].stacks)
                (*v >= 0 ? positive[a] : negative[a]) += *v;
            else
                values[a].add(*v);
        }
        if (p.stacked)
            for (int a = 0; a < 2; ++a)
                if (positive[a] != 0 || negative[a] != 0) values[a].add(positive[a]), values[a].add(negative[a]);
        if (auto x = p.xOf(k)) xs.add(*x);
    }
    // Borrowed pointers: the axis objects must outlive the plot's use of them. They are set here
    // because valueAxis(), secondAxis() and categoryAxis() dereference them just below.
    p.axisStyles[0] = styles.yAxis().get(), p.axisStyles[1] = styles.yAxis2().get(), p.axisStyles[2] = styles.xAxis().get();
    p.scales[0] = AxisScale::For(p.valueAxis(), values[0], grows[0], !grows[0], reverseValues);
    p.scales[1] = AxisScale::For(p.secondAxis(), values[1], grows[1], !grows[1], reverseValues);
    p.xScale = AxisScale::For(p.categoryAxis(), xs, false, true, p.reverseCategories);
    if (p.valueCategories) {
        // Needs xScale. The smallest gap between distinct positions, held between a quarter of an
        // even band and a whole one: four categories at 0, 0.5, 0.52 and 1 have a gap of 0.02,
        // raised to 0.0625 so that marks keep some width.
        std::vector<double> at;
        for (int k = 0; k < categories; ++k) at.push_back(p.categoryFraction(k));
        std::sort(at.begin(), at.end());
        p.narrowest = 1.0 / categories;
        for (size_t i = 1; i < at.size(); ++i)
            if (at[i] > at[i - 1]) p.narrowest = std::min(p.narrowest, at[i] - at[i - 1]);
        p.narrowest = std::max(p.narrowest, 0.25 / categories);
    }

    // Titles and which axes show.
    const AxisStyle& categoryAxis = p.categoryAxis();
    // A scatter plot with several series falls back on the first one's name, as that series
    // supplies the x values.
    std::string xTitle = categoryAxis.text("Title").empty() ? (p.scatter && seriesCount > 1 ? data.seriesNames[0] : data.categoryTitle)
                                                             : categoryAxis.text("Title");
    std::string yTitle = p.valueAxis().text("Title").empty() ? data.valueTitle : p.valueAxis().text("Title");
    p.secondTitle = p.secondAxis().text("Title");
    p.showX = categoryAxis.boolean("bIsVisible"), p.showY = p.valueAxis().boolean("bIsVisible");
    p.showSecond = p.hasSecond && p.secondAxis().boolean("bIsVisible");
    // These switches belong to the category and value axes, not to screen directions, so they
    // apply before rotation swaps the titles.
    if (!styles.boolean("bShowXTitle")) xTitle.clear();
    if (!styles.boolean("bShowYTitle")) yTitle.clear(), p.secondTitle.clear();
    if (!p.hasSecond) p.secondTitle.clear();
    // The title of the horizontal axis and of the vertical one.
    p.hTitle = p.rotated ? yTitle : xTitle, p.vTitle = p.rotated ? xTitle : yTitle;
}

void PaintXyChart(const Frame& f, const std::string& kind) {
    XyPlot p(f, kind);
    SetUpXySeries(p);
    if (!LayOutXyPlot(p)) return;
    PaintXyGround(p);
    PaintXyAxes(p);

    // The data, kept to the plot and what its marks need beyond it.
    cairo_t* cr = f.canvas.cr();
    ChartStyles& styles = f.styles;
    p.thickness = std::clamp(static_cast<double>(styles.number("Thickness")), 1.0, 20.0);
    p.markerSize = std::clamp(static_cast<double>(styles.number("markerSize")), 2.0, 40.0);
    const Geometry& plot = p.plot;
    const double dx = p.dx, dy = p.dy, markerSize = p.markerSize;
    cairo_save(cr);
    // The clip leaves a marker's size on each side and adds the depth only where it leans: a dx of
    // -10 moves the left edge out by 10, a dx of 10 the right edge.
    cairo_rectangle(cr, plot.left - markerSize - std::max(-dx, 0.0), plot.top - markerSize - std::max(-dy, 0.0),
                    plot.right - plot.left + 2 * markerSize + std::fabs(dx), plot.bottom - plot.top + 2 * markerSize + std::fabs(dy));
    cairo_clip(cr);
    p.markers = styles.boolean("bShowMarker");
    p.mx = dx * 0.8, p.my = dy * 0.8;
    // PaintLines writes here by series index, so the size must be set first; a line series with no
    // points stays empty.
    p.lastLevel.assign(p.seriesCount, std::nullopt);
    if (p.stock) {
        PaintStock(p);
        cairo_restore(cr);
        return;
    }
    PaintAreas(p);
    PaintBars(p);
    PaintLines(p);
    // Lifted before the names are drawn, since they stand beside the plot, outside the clip.
    cairo_restore(cr);
    PaintXySeriesNames(p);
}

} // namespace pv::chart
