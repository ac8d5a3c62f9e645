// Bar, line, area, stock and scatter charts: a category (or number) axis, a value axis, and the
// series drawn against them.

#include "platform/chart/ChartPainters.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace pv::chart {

namespace {

// Starts inside out, so the first add sets both ends and empty() holds until then.
struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void add(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool empty() const { return low > high; }
};

// niceTicks makes low and high whole multiples of step; PaintXyChart may then replace them with a
// fixed scale's ends.
struct Ticks {
    double low, high, step;
};

// Round tick steps (1, 2 or 5 times a power of ten) covering the range in about `count` steps.
Ticks niceTicks(Range range, int count) {
    // Without values the axis still needs a width, so it runs from 0 to 1.
    if (range.empty()) range = {0, 1};
    // A flat range has no width to divide, and its logarithm would be infinite. It is widened
    // instead: values all at 50 give 45 to 55.
    if (range.high - range.low < 1e-12) {
        double pad = std::max(1.0, std::fabs(range.high) * 0.1);
        range = {range.low - pad, range.high + pad};
    }
    // For 0 to 87 in 5 steps, raw is 17.4 and power 10; the ratio 1.74 rounds up to 2, so the step
    // is 20 and the axis runs from 0 to 100.
    double raw = (range.high - range.low) / std::max(1, count);
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power * (raw / power <= 1 ? 1 : raw / power <= 2 ? 2 : raw / power <= 5 ? 5 : 10);
    // Both ends are rounded outwards, so the step count can differ from the one asked for: -3 to
    // 87 gives -20 to 100, six steps of 20.
    return {std::floor(range.low / step) * step, std::ceil(range.high / step) * step, step};
}

std::string numberText(double value) {
    // Tick sums can miss zero by a tiny amount; this prints them, and a negative zero, as 0.
    if (std::fabs(value) < 1e-12) value = 0;
    char buffer[32];
    // Ten significant digits hide the tail of floating-point sums: 0.30000000000000004 prints as
    // 0.3.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// Maps categories and values to pixels in the plot's rectangle. valueLow and valueHigh must
// differ, since valueFraction divides by their distance.
struct Plot {
    double left, top, right, bottom;
    bool rotated;  // categories run down, values across
    double valueLow, valueHigh;

    // Not limited to 0 to 1: a value beyond the scale lands outside the plot, so callers clamp it
    // or rely on the clip.
    double valueFraction(double v) const { return (v - valueLow) / (valueHigh - valueLow); }
    // A point given as a fraction along the category axis and a value.
    void at(double categoryFraction, double value, double& x, double& y) const {
        double f = valueFraction(value);
        // Pixels count downwards, so upright charts measure values up from the bottom, while
        // rotated ones list categories from the top.
        if (rotated) {
            x = left + f * (right - left);
            y = top + categoryFraction * (bottom - top);
        } else {
            x = left + categoryFraction * (right - left);
            y = bottom - f * (bottom - top);
        }
    }
};

// Sorts the corners into left, top, right, bottom, so callers may pass any two opposite ones.
std::vector<int> rectCoords(double x1, double y1, double x2, double y2) {
    return {static_cast<int>(std::lround(std::min(x1, x2))), static_cast<int>(std::lround(std::min(y1, y2))),
            static_cast<int>(std::lround(std::max(x1, x2))), static_cast<int>(std::lround(std::max(y1, y2)))};
}

// A negative style means choose by series number: series 9 gets style 1. The remainder runs from 0
// to 7, so style 8, no marker, has to be set explicitly.
int markerStyleOf(const ChartStyles& styles, int series) {
    int style = const_cast<ChartStyles&>(styles).getStyleAt(series)->number("markerStyle");
    return style < 0 ? series % 8 : style;
}

} // namespace

// Styles 0 to 3 are closed shapes. The others are open strokes, which a fill would leave
// invisible.
bool MarkerIsFilled(int style) { return style >= 0 && style <= 3; }

// Only adds the shape, centred on x and y, to the current path. The caller fills or strokes, so
// many markers can share one drawing call.
void AddMarker(cairo_t* cr, int style, double x, double y, double size) {
    double r = size / 2;
    switch (style) {
    case 0: cairo_rectangle(cr, x - r, y - r, size, size); break;
    case 1:
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_line_to(cr, x - r, y + r);
        cairo_close_path(cr);
        break;
    case 2:
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x + r, y);
        cairo_line_to(cr, x, y + r);
        cairo_line_to(cr, x - r, y);
        cairo_close_path(cr);
        break;
    case 3:
        // Without a new sub-path, cairo_arc would draw a line from the previous marker to this
        // circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        break;
    case 4:
        cairo_move_to(cr, x - r, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_move_to(cr, x + r, y - r);
        cairo_line_to(cr, x - r, y + r);
        break;
    case 5:
    case 7:
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x + r, y);
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x, y + r);
        break;
    case 6:
        // Three lines through the centre, 60 degrees apart, make a six-pointed star.
        for (int i = 0; i < 3; ++i) {
            double a = i * M_PI / 3;
            cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        break;
    default: break;  // 8: no marker
    }
}

// Works in a fixed order: the value range gives the ticks, the ticks' labels give the left margin,
// and the margins give the plot; only then is anything painted, from background and grid to the
// data on top. A kind other than the four tested below is drawn as lines.
void PaintXyChart(const Frame& f, const std::string& kind) {
    const ChartData& data = f.data;
    ChartStyles& styles = f.styles;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const bool scatter = kind == "SCATTER", bar = kind == "BAR", area = kind == "AREA", stock = kind == "STOCK";
    const int place = styles.number("placeStyle");
    // Stacking applies to bars and areas alone; for the other kinds placeStyle 2 and 3 have no
    // effect.
    const bool stacked = (bar || area) && (place == 2 || place == 3), percent = stacked && place == 3;
    const bool rotated = styles.boolean("bIsRotated") && !scatter && !stock;
    const int categories = data.categoryCount(), seriesCount = data.seriesCount();

    // Scatter plots take their x values from the first series when there is more than one.
    const int firstY = scatter && seriesCount > 1 ? 1 : 0;
    // Other kinds get no x, which leaves xs empty. A lone scatter series is drawn against 1, 2, 3
    // and so on.
    auto xOf = [&](int k) -> std::optional<double> {
        if (!scatter) return std::nullopt;
        return seriesCount > 1 ? data.values[0][k] : std::optional<double>(k + 1);
    };

    // The values as drawn: percentages of the category's total for percent stacking.
    std::vector<double> totals;
    // Totals add absolute values, so 30 and -10 make 40 and are drawn as 75% and -25%.
    if (percent) {
        totals.assign(categories, 0);
        for (int k = 0; k < categories; ++k)
            for (int t = 0; t < seriesCount; ++t)
                if (data.values[t][k]) totals[k] += std::fabs(*data.values[t][k]);
    }
    // Missing values are gaps. So are all values of a category whose total is zero, which avoids
    // dividing by it.
    auto drawn = [&](int s, int k) -> std::optional<double> {
        std::optional<double> v = data.values[s][k];
        if (!v || !percent) return v;
        double total = totals[k];
        return total > 0 ? std::optional<double>(*v / total * 100) : std::nullopt;
    };

    Range values, xs;
    // Bars and areas grow from zero, so zero must be in the range.
    if (bar || area) values.add(0);
    for (int k = 0; k < categories; ++k) {
        double positive = 0, negative = 0;
        for (int s = firstY; s < seriesCount; ++s) {
            auto v = drawn(s, k);
            if (!v) continue;
            if (stacked)
                (*v >= 0 ? positive : negative) += *v;
            else
                values.add(*v);
        }
        if (stacked) {
            // Positive and negative values pile up apart: 5, -2 and 3 reach from -2 to 8, and both
            // ends must fit.
            values.add(positive);
            values.add(negative);
        }
        if (auto x = xOf(k)) xs.add(*x);
    }
    // Lines and points keep clear of the plot's edges.
    if (!(bar || area) && !values.empty()) {
        double pad = std::max(1e-9, (values.high - values.low) * 0.05);
        // Padding must not take values that are not negative below zero: for 2 to 100 the pad of
        // 4.9 shrinks to 2, giving 0 to 102.
        if (values.low >= 0 && values.low - pad < 0) pad = values.low;
        values = {values.low - pad, values.high + pad};
    }
    if (!xs.empty()) {
        double pad = std::max(1e-9, (xs.high - xs.low) * 0.05);
        xs = {xs.low - pad, xs.high + pad};
    }
    const AxisStyle& valueAxis = *styles.yAxis();
    // A fixed scale counts only when its maximum exceeds its minimum; it then replaces the range
    // found in the data.
    if (valueAxis.real("scaleMax") > valueAxis.real("scaleMin"))
        values = {valueAxis.real("scaleMin"), valueAxis.real("scaleMax")};
    int labelCount = valueAxis.number("labelCount");
    Ticks ticks = niceTicks(values, labelCount > 0 ? labelCount : 5);
    // niceTicks rounds outwards, so a fixed scale of 3 to 97 would become 0 to 100; its own ends
    // are put back and only the round step is kept.
    if (valueAxis.real("scaleMax") > valueAxis.real("scaleMin"))
        ticks.low = values.low, ticks.high = values.high;
    Ticks xTicks = niceTicks(xs, 5);

    // Labels and titles around the plot.
    const AxisStyle& categoryAxis = *styles.xAxis();
    auto valueLabel = [&](double v) { return valueAxis.labelFormat()->Format(numberText(v)); };
    // With several scatter series the first one supplies x, so its name titles that axis.
    std::string xTitle = categoryAxis.text("Title").empty() ? (scatter && seriesCount > 1 ? data.seriesNames[0] : data.categoryTitle)
                                                             : categoryAxis.text("Title");
    std::string yTitle = valueAxis.text("Title").empty() ? data.valueTitle : valueAxis.text("Title");
    bool showX = categoryAxis.boolean("bIsVisible"), showY = valueAxis.boolean("bIsVisible");
    const bool xGrid = styles.boolean("bIsXGridVisible");
    if (!styles.boolean("bShowXTitle")) xTitle.clear();
    if (!styles.boolean("bShowYTitle")) yTitle.clear();
    // Until here xTitle belongs to the categories. A rotated chart has its values along the
    // bottom, so from here on xTitle means the lower title and yTitle the left one.
    if (rotated) std::swap(xTitle, yTitle);

    double line = canvas.lineHeight();
    // Category labels are shown only along a category axis; each is formatted and measured once.
    std::vector<std::string> categoryLabels;
    double widestCategory = 0;
    if (showX && !scatter) {
        categoryLabels.reserve(categories);
        for (int k = 0; k < categories; ++k) {
            categoryLabels.push_back(categoryAxis.labelFormat()->Format(data.categories[k]));
            widestCategory = std::max(widestCategory, canvas.textWidth(categoryLabels.back()));
        }
    }
    double leftLabels = 0, bottomLabels = showX || showY ? line : 0;
    int steps = static_cast<int>(std::lround((ticks.high - ticks.low) / ticks.step));
    // Keeps at least one step and bounds the label work when the step is tiny against the range.
    steps = std::clamp(steps, 1, 1000);
    // Measured through the same valueLabel that paints the labels later, so the margin fits the
    // text.
    if (!rotated && showY)
        for (int i = 0; i <= steps; ++i) leftLabels = std::max(leftLabels, canvas.textWidth(valueLabel(ticks.low + i * ticks.step)));
    if (rotated && showX) leftLabels = std::max(leftLabels, widestCategory);
    // Long labels may take at most 30% of the width; rotated category labels are cut to this width
    // when drawn.
    leftLabels = std::min(leftLabels, (f.right - f.left) * 0.3);
    // The half line at the top leaves room for the highest value label, which is centred on its
    // tick.
    Plot plot{f.left + (yTitle.empty() ? 0 : line) + leftLabels + 6, f.top + line / 2,
              f.right - 6, f.bottom - bottomLabels - (xTitle.empty() ? 0 : line) - 4, rotated, ticks.low, ticks.high};
    // With under 10 pixels either way, nothing is painted, not even titles, and no hit areas are
    // added.
    if (plot.right - plot.left < 10 || plot.bottom - plot.top < 10) return;
    double xLow = xTicks.low, xHigh = xTicks.high;
    auto xFraction = [&](double x) { return (x - xLow) / (xHigh - xLow); };

    canvas.color(FromColorText(styles.text("BackColor")));
    canvas.rect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top, true);

    // Selected category band.
    if (f.model.rowSelection >= 0 && !data.transposed && f.model.rowSelection < categories && !scatter &&
        !styles.boolean("bShowSelected")) {
        double x1, y1, x2, y2;
        // Two opposite corners: row 2 of 8 spans the fractions 0.25 to 0.375 over the full value
        // scale. The band is painted before the grid, so grid lines stay visible on it.
        plot.at(double(f.model.rowSelection) / categories, ticks.low, x1, y1);
        plot.at(double(f.model.rowSelection + 1) / categories, ticks.high, x2, y2);
        canvas.color(FromColorText(styles.text("SelectionBackColor")), 0.12);
        canvas.rect(std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1), true);
    }

    // Grid and value labels.
    Rgb fore = f.foreColor(), grid = FromColorText(styles.text("GridColor"));
    for (int i = 0; i <= steps; ++i) {
        // Multiplied rather than added up step by step, so rounding errors do not grow along the
        // axis.
        double v = ticks.low + i * ticks.step, x, y;
        plot.at(0, v, x, y);
        // The X grid setting governs vertical lines, and these mark values only in a rotated
        // chart. The half pixel added below centres a one-pixel line on a pixel row or column,
        // which keeps it sharp.
        if (rotated ? xGrid : styles.boolean("bIsYGridVisible")) {
            canvas.color(grid);
            if (rotated)
                canvas.line(std::round(x) + 0.5, plot.top, std::round(x) + 0.5, plot.bottom);
            else
                canvas.line(plot.left, std::round(y) + 0.5, plot.right, std::round(y) + 0.5);
        }
        if (showY) {
            canvas.color(fore);
            if (rotated)
                canvas.text(valueLabel(v), x, plot.bottom + 3, 0.5, 0);
            else
                canvas.text(valueLabel(v), plot.left - 4, y, 1, 0.5);
        }
    }
    // Category labels, or number labels along x for scatter plots.
    if (scatter) {
        int xSteps = std::clamp(static_cast<int>(std::lround((xHigh - xLow) / xTicks.step)), 1, 1000);
        for (int i = 0; i <= xSteps; ++i) {
            double x = xLow + i * xTicks.step, px = plot.left + xFraction(x) * (plot.right - plot.left);
            if (xGrid) {
                canvas.color(grid);
                canvas.line(std::round(px) + 0.5, plot.top, std::round(px) + 0.5, plot.bottom);
            }
            if (showX) {
                canvas.color(fore);
                canvas.text(categoryAxis.labelFormat()->Format(numberText(x)), px, plot.bottom + 3, 0.5, 0);
            }
        }
    } else if (showX && categories > 0) {
        // Labels that would overlap are thinned out: with a widest label of 54 pixels and bands of
        // 20, (54 + 6) / 20 makes every third one show. Rotated charts compare the line height
        // instead.
        double band = (rotated ? plot.bottom - plot.top : plot.right - plot.left) / categories;
        int every = rotated ? std::max(1, static_cast<int>(std::ceil(line / band)))
                            : std::max(1, static_cast<int>(std::ceil((widestCategory + 6) / band)));
        canvas.color(fore);
        for (int k = 0; k < categories; k += every) {
            double centre = (k + 0.5) / categories, x, y;
            plot.at(centre, ticks.low, x, y);
            if (rotated)
                canvas.text(canvas.fit(categoryLabels[k], leftLabels), plot.left - 4, y, 1, 0.5);
            else
                canvas.text(canvas.fit(categoryLabels[k], band * every - 2), x, plot.bottom + 3, 0.5, 0);
            if (xGrid && !rotated) {
                canvas.color(grid);
                canvas.line(std::round(x) + 0.5, plot.top, std::round(x) + 0.5, plot.bottom);
                // The grid line changed the colour, and the next label needs the text colour
                // again.
                canvas.color(fore);
            }
        }
    }
    // Axis lines and titles.
    canvas.color(fore);
    canvas.line(plot.left + 0.5, plot.top, plot.left + 0.5, plot.bottom + 0.5);
    canvas.line(plot.left, plot.bottom + 0.5, plot.right, plot.bottom + 0.5);
    // Turned a quarter to read upwards, so its length is fitted to the plot's height.
    if (!yTitle.empty()) canvas.text(canvas.fit(yTitle, plot.bottom - plot.top), f.left, (plot.top + plot.bottom) / 2, 0.5, 0, -M_PI / 2);
    if (!xTitle.empty()) canvas.text(canvas.fit(xTitle, plot.right - plot.left), (plot.left + plot.right) / 2, f.bottom, 0.5, 1);

    // The data.
    double thickness = std::clamp(static_cast<double>(styles.number("Thickness")), 1.0, 20.0);
    double markerSize = std::clamp(static_cast<double>(styles.number("markerSize")), 2.0, 40.0);
    cairo_save(cr);
    // The clip reaches one marker size beyond the plot, so markers on its edge show whole while
    // data far outside a fixed scale is cut off. The cairo_restore at the end undoes it, so
    // leaving the function in between would keep the clip on the canvas.
    cairo_rectangle(cr, plot.left - markerSize, plot.top - markerSize, plot.right - plot.left + 2 * markerSize,
                    plot.bottom - plot.top + 2 * markerSize);
    cairo_clip(cr);
    bool markers = styles.boolean("bShowMarker");
    int drawnSeries = seriesCount - firstY;

    if (bar) {
        // Bars are rectangles: with their edges on whole pixels they fill without antialiasing,
        // which is many times faster when there are hundreds of them.
        cairo_antialias_t antialias = cairo_get_antialias(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // Where each category's stack now ends, above and below zero, matching the sums used for
        // the range.
        std::vector<double> positive(categories, 0), negative(categories, 0);
        for (int s = firstY; s < seriesCount; ++s) {
            int slot = s - firstY;
            cairo_new_path(cr);  // all bars of a series in one path: one fill and one outline
            for (int k = 0; k < categories; ++k) {
                auto v = drawn(s, k);
                if (!v) continue;
                double bandStart = double(k) / categories, bandWidth = 1.0 / categories;
                // Bars use the middle 70% of a band: with 4 categories, category 1 has 0.25 to 0.5
                // and its bars 0.2875 to 0.4625. Two unstacked series get 0.0875 each.
                double from = bandStart + bandWidth * 0.15, to = bandStart + bandWidth * 0.85;
                double base = 0;
                if (stacked) {
                    // A reference, so the addition moves the stack itself; base must be read
                    // before it.
                    double& running = *v >= 0 ? positive[k] : negative[k];
                    base = running;
                    running += *v;
                } else {
                    double slotWidth = (to - from) / std::max(1, drawnSeries);
                    from += slot * slotWidth;
                    to = from + slotWidth;
                }
                double x1, y1, x2, y2;
                // Clamping starts a bar at the plot's edge when zero is off the scale: on 50 to
                // 100, a bar of 80 is drawn from 50 to 80.
                plot.at(from, std::clamp(base, ticks.low, ticks.high), x1, y1);
                plot.at(to, std::clamp(base + *v, ticks.low, ticks.high), x2, y2);
                double left = std::round(std::min(x1, x2)), top = std::round(std::min(y1, y2));
                // At least one pixel each way, so a zero or very small value can still be seen and
                // hit.
                double right = std::max(left + 1, std::round(std::max(x1, x2)));
                double bottom = std::max(top + 1, std::round(std::max(y1, y2)));
                cairo_rectangle(cr, left, top, right - left, bottom - top);
                f.addHit(HitArea::Rect, rectCoords(left, top, right, bottom), s, k);
            }
            canvas.color(f.seriesColor(s));
            // Outlines only where bars are wide enough to show them.
            double barWidth = (rotated ? plot.bottom - plot.top : plot.right - plot.left) * 0.7 / categories /
                              (stacked ? 1 : std::max(1, drawnSeries));
            // Narrow bars would be all outline, so they are only filled; the selected series keeps
            // its outline at any width.
            if (barWidth < 4 && s != f.model.colSelection) {
                cairo_fill(cr);
                continue;
            }
            cairo_fill_preserve(cr);
            canvas.color(fore, s == f.model.colSelection ? 0.9 : 0.35);
            cairo_set_line_width(cr, s == f.model.colSelection ? 2.0 : 1.0);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 1.0);
        }
        // Puts smoothing back for whatever is drawn next.
        cairo_set_antialias(cr, antialias);
    } else if (stock) {
        for (int k = 0; k < categories; ++k) {
            std::vector<double> present;
            int first = -1;
            // The order of series matters: the first value present serves as open and the last as
            // close, while high and low are the extremes of all values present.
            for (int s = 0; s < seriesCount; ++s)
                if (data.values[s][k]) {
                    present.push_back(*data.values[s][k]);
                    if (first < 0) first = s;
                }
            if (present.empty()) continue;
            double centre = (k + 0.5) / categories, half = 0.3 / categories, x, yHigh, yLow, dummy;
            double high = *std::max_element(present.begin(), present.end());
            double low = *std::min_element(present.begin(), present.end());
            plot.at(centre, high, x, yHigh);
            plot.at(centre, low, dummy, yLow);
            // A candle needs four values in this category. With fewer it becomes a line from high
            // to low, with the open marked on the left and the close on the right.
            bool candle = seriesCount >= 4 && present.size() >= 4;
            double open = present.front(), close = present.back();
            Rgb body = candle ? (close >= open ? Rgb{0.13, 0.55, 0.13} : Rgb{0.75, 0.1, 0.1}) : f.seriesColor(0);
            canvas.color(candle ? fore : body);
            cairo_set_line_width(cr, thickness / 2 + 0.5);
            canvas.line(x, yHigh, x, yLow);
            double xl, yo, xr, yc;
            plot.at(centre - half, open, xl, yo);
            plot.at(centre + half, close, xr, yc);
            canvas.color(body);
            if (candle) {
                // When open equals close the body would have no height; one pixel keeps it
                // visible.
                canvas.rect(xl, std::min(yo, yc), xr - xl, std::max(1.0, std::fabs(yc - yo)), true);
            } else {
                canvas.line(xl, yo, x, yo);
                canvas.line(x, yc, xr, yc);
            }
            cairo_set_line_width(cr, 1.0);
            // The hit area covers the full span from high to low and is credited to the first
            // series with a value here.
            f.addHit(HitArea::Rect, rectCoords(xl, yHigh, xr, yLow), first, k);
        }
    } else {
        // Lines, areas and scatter points: one polyline per series, broken at gaps.
        std::vector<double> stackBase(categories, 0);
        for (int s = firstY; s < seriesCount; ++s) {
            // An entry without a value stays empty, and the loops below break the line or area
            // there.
            std::vector<std::optional<std::pair<double, double>>> points(categories), bases(categories);
            for (int k = 0; k < categories; ++k) {
                auto v = drawn(s, k);
                std::optional<double> x = xOf(k);
                if (!v || (scatter && !x)) continue;
                double base = stacked ? stackBase[k] : 0, px, py, bx, by;
                double top = stacked ? base + *v : *v;
                if (scatter) {
                    px = plot.left + xFraction(*x) * (plot.right - plot.left);
                    py = plot.bottom - plot.valueFraction(top) * (plot.bottom - plot.top);
                    bx = px, by = py;
                } else {
                    plot.at((k + 0.5) / categories, top, px, py);
                    // Only the base is clamped, so an area ends at the plot's edge when zero is
                    // off the scale; tops beyond it are left to the clip.
                    plot.at((k + 0.5) / categories, std::clamp(base, ticks.low, ticks.high), bx, by);
                }
                // Raised only after base was read. A gap skips this, so the next series rests on
                // the one below.
                if (stacked) stackBase[k] = top;
                points[k] = std::make_pair(px, py);
                bases[k] = std::make_pair(bx, by);
            }
            Rgb color = f.seriesColor(s);
            if (area) {
                // Each unbroken run becomes its own polygon, along the tops and back along the
                // bases. With values at 0, 1 and 3 the runs are 0 to 1, and 3 alone.
                for (int k = 0; k < categories;) {
                    if (!points[k]) {
                        ++k;
                        continue;
                    }
                    int end = k;
                    while (end + 1 < categories && points[end + 1]) ++end;
                    cairo_move_to(cr, points[k]->first, points[k]->second);
                    for (int j = k + 1; j <= end; ++j) cairo_line_to(cr, points[j]->first, points[j]->second);
                    for (int j = end; j >= k; --j) cairo_line_to(cr, bases[j]->first, bases[j]->second);
                    cairo_close_path(cr);
                    canvas.color(color, stacked ? 0.85 : 0.45);
                    cairo_fill(cr);
                    k = end + 1;
                }
            }
            if (!scatter) {
                canvas.color(color);
                cairo_set_line_width(cr, s == f.model.colSelection ? thickness + 2 : thickness);
                // Tells whether a line is under way; after a gap the next point starts a new one
                // instead of being joined across it.
                bool pen = false;
                for (int k = 0; k < categories; ++k) {
                    if (!points[k]) {
                        pen = false;
                        continue;
                    }
                    if (pen)
                        cairo_line_to(cr, points[k]->first, points[k]->second);
                    else
                        cairo_move_to(cr, points[k]->first, points[k]->second);
                    pen = true;
                }
                cairo_stroke(cr);
                cairo_set_line_width(cr, 1.0);
            }
            // Scatter points have no line to show them, so with markers switched off they are
            // still drawn, as circles.
            int marker = scatter && !markers ? 3 : markerStyleOf(styles, s);
            cairo_new_path(cr);
            for (int k = 0; k < categories; ++k) {
                if (!points[k]) continue;
                auto [px, py] = *points[k];
                if (markers || scatter) AddMarker(cr, marker, px, py, markerSize);
                // Points can be hit even where no marker is drawn. The radius is at least 4
                // pixels; a marker of size 10 gives 6.
                int radius = static_cast<int>(std::max(4.0, markerSize / 2 + 1));
                f.addHit(HitArea::Circle, {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), radius}, s, k);
            }
            canvas.color(color);
            // All markers of the series are in one path, so one call paints them; without markers
            // the path is empty and nothing appears.
            if (MarkerIsFilled(marker))
                cairo_fill(cr);
            else
                cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace pv::chart
