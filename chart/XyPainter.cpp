// Bar, line, area, stock and scatter charts: a category (or number) axis, one or two value axes,
// and the series drawn against them, flat or with depth.

#include "chart/AxisScale.h"
#include "chart/ChartPainters.h"
#include "chart/Paint.h"
#include "chart/SeriesPath.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pv::chart {

namespace {

enum class Look { Bar, Line, Area, Points };
enum class BarForm { Box, Pyramid, Cut, Cone, Cylinder };

// How one series is drawn: the chart class's shape unless the series asks for its own.
struct SeriesLook {
    Look look = Look::Bar;
    BarForm form = BarForm::Box;
    SeriesPath::Form line = SeriesPath::Straight;
    bool second = false;  // measured against the second value axis
    bool stacks = false;  // takes part in the class's stacking
};

SeriesLook lookOf(ChartStyles& styles, int series, const std::string& kind, bool stacked) {
    SeriesLook l;
    l.look = kind == "BAR" ? Look::Bar : kind == "AREA" ? Look::Area : kind == "SCATTER" ? Look::Points : Look::Line;
    const Look classLook = l.look;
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
    l.stacks = stacked && l.look == classLook;
    return l;
}

// The plot: a fraction along the category axis and one along the value axis give a point.
struct Geometry {
    double left, top, right, bottom;
    bool rotated, reverseCategories;

    Point at(double categoryFraction, double valueFraction) const {
        if (reverseCategories) categoryFraction = 1 - categoryFraction;
        if (rotated) return {left + valueFraction * (right - left), top + categoryFraction * (bottom - top)};
        return {left + categoryFraction * (right - left), bottom - valueFraction * (bottom - top)};
    }
    double categoryLength() const { return rotated ? bottom - top : right - left; }
};

std::vector<int> rectCoords(double x1, double y1, double x2, double y2) {
    return {static_cast<int>(std::lround(std::min(x1, x2))), static_cast<int>(std::lround(std::min(y1, y2))),
            static_cast<int>(std::lround(std::max(x1, x2))), static_cast<int>(std::lround(std::max(y1, y2)))};
}

int markerStyleOf(ChartStyles& styles, int series) {
    int style = styles.getStyleAt(series)->number("markerStyle");
    return style < 0 ? series % 8 : style;
}

void polygon(cairo_t* cr, std::initializer_list<Point> points) {
    cairo_new_path(cr);
    for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

// Splits a label at a blank into two lines that each fit a width; empty when it cannot.
std::vector<std::string> wrapInTwo(const Canvas& canvas, const std::string& label, double width) {
    if (canvas.textWidth(label) <= width) return {label};
    for (size_t cut = label.size(); cut-- > 0;) {
        if (label[cut] != ' ') continue;
        std::string first = label.substr(0, cut), second = label.substr(cut + 1);
        if (canvas.textWidth(first) <= width) {
            if (canvas.textWidth(second) <= width) return {first, second};
            return {};
        }
    }
    return {};
}

// A bar in the plot: its rectangle, where its value ends, and what it shows.
struct Bar {
    double x1, y1, x2, y2;
    int series, category;
    BarForm form;
    bool valueUp;  // which end of the rectangle the value reaches: top (or right) when true
};

} // namespace

bool MarkerIsFilled(int style) { return style >= 0 && style <= 3; }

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
        for (int i = 0; i < 3; ++i) {
            double a = i * M_PI / 3;
            cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        break;
    default: break;  // 8: no marker
    }
}

void PaintXyChart(const Frame& f, const std::string& kind) {
    const ChartData& data = f.data;
    ChartStyles& styles = f.styles;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const bool scatter = kind == "SCATTER", classBar = kind == "BAR", stock = kind == "STOCK";
    const int place = styles.number("placeStyle");
    const bool stacked = (classBar || kind == "AREA") && (place == 2 || place == 3), percent = stacked && place == 3;
    const bool rotated = styles.boolean("bIsRotated") && !scatter && !stock;
    const int reverse = styles.number("Reverse");
    const bool reverseCategories = reverse == 1 || reverse == 3, reverseValues = reverse == 2 || reverse == 3;
    const int labelStyle = styles.number("LabelStyle");
    const bool labelsBottom = labelStyle != 2 && labelStyle != 3, labelsLeft = labelStyle != 1 && labelStyle != 3;
    const int paint = styles.number("paintStyle"), curve = styles.number("curveStyle");
    const bool threeD = styles.boolean("bIs3D");
    const int categories = data.categoryCount(), seriesCount = data.seriesCount();

    // Scatter plots take their x values from the first series when there is more than one.
    const int firstY = scatter && seriesCount > 1 ? 1 : 0;
    auto xOf = [&](int k) -> std::optional<double> {
        if (!scatter) return std::nullopt;
        return seriesCount > 1 ? data.values[0][k] : std::optional<double>(k + 1);
    };
    std::vector<SeriesLook> looks(seriesCount);
    bool hasSecond = false;
    for (int s = firstY; s < seriesCount; ++s) {
        looks[s] = lookOf(styles, s, kind, stacked);
        if (stock) looks[s].second = false;
        hasSecond = hasSecond || looks[s].second;
    }

    // The values as drawn: percentages of the category's total for percent stacking.
    std::vector<double> totals;
    if (percent) {
        totals.assign(categories, 0);
        for (int k = 0; k < categories; ++k)
            for (int t = 0; t < seriesCount; ++t)
                if (data.values[t][k]) totals[k] += std::fabs(*data.values[t][k]);
    }
    auto drawn = [&](int s, int k) -> std::optional<double> {
        std::optional<double> v = data.values[s][k];
        if (!v || !percent) return v;
        double total = totals[k];
        return total > 0 ? std::optional<double>(*v / total * 100) : std::nullopt;
    };

    // The ranges of the two value axes and of the scatter plot's numbers.
    Range values[2], xs;
    bool grows[2] = {false, false};  // bars or areas stand on the axis
    for (int s = firstY; s < seriesCount; ++s)
        if (looks[s].look == Look::Bar || looks[s].look == Look::Area) grows[looks[s].second] = true;
    for (int k = 0; k < categories; ++k) {
        double positive[2] = {0, 0}, negative[2] = {0, 0};
        for (int s = firstY; s < seriesCount; ++s) {
            auto v = drawn(s, k);
            if (!v) continue;
            int a = looks[s].second;
            if (looks[s].stacks)
                (*v >= 0 ? positive[a] : negative[a]) += *v;
            else
                values[a].add(*v);
        }
        if (stacked)
            for (int a = 0; a < 2; ++a)
                if (positive[a] != 0 || negative[a] != 0) values[a].add(positive[a]), values[a].add(negative[a]);
        if (auto x = xOf(k)) xs.add(*x);
    }
    const AxisStyle& valueAxis = *styles.yAxis();
    const AxisStyle& secondAxis = *styles.yAxis2();
    const AxisStyle& categoryAxis = *styles.xAxis();
    AxisScale scales[2] = {
        AxisScale::For(valueAxis, values[0], grows[0], !grows[0], reverseValues),
        AxisScale::For(secondAxis, values[1], grows[1], !grows[1], reverseValues),
    };
    AxisScale xScale = AxisScale::For(categoryAxis, xs, false, true, reverseCategories);
    const AxisStyle* axisStyles[2] = {&valueAxis, &secondAxis};
    auto valueLabel = [&](int a, double v) { return axisStyles[a]->labelFormat()->FormatAxisLabel(AxisNumberText(v)); };

    // Titles and which axes show.
    std::string xTitle = categoryAxis.text("Title").empty() ? (scatter && seriesCount > 1 ? data.seriesNames[0] : data.categoryTitle)
                                                             : categoryAxis.text("Title");
    std::string yTitle = valueAxis.text("Title").empty() ? data.valueTitle : valueAxis.text("Title");
    std::string secondTitle = secondAxis.text("Title");
    const bool showX = categoryAxis.boolean("bIsVisible"), showY = valueAxis.boolean("bIsVisible");
    const bool showSecond = hasSecond && secondAxis.boolean("bIsVisible");
    if (!styles.boolean("bShowXTitle")) xTitle.clear();
    if (!styles.boolean("bShowYTitle")) yTitle.clear(), secondTitle.clear();
    if (!hasSecond) secondTitle.clear();
    // The title of the horizontal axis and of the vertical one.
    std::string hTitle = rotated ? yTitle : xTitle, vTitle = rotated ? xTitle : yTitle;

    const double line = canvas.lineHeight();
    const double width = f.right - f.left, height = f.bottom - f.top;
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
    auto widestValueLabel = [&](int a) {
        double widest = 0;
        for (const Tick& t : scales[a].ticks())
            if (t.labelled) widest = std::max(widest, canvas.textWidth(valueLabel(a, t.value)));
        return std::min(widest, width * 0.3);
    };

    // Room at the sides: the vertical axis' labels and title on one side, the second value axis
    // (when the values run up the page) on the other, and the series names at the far right.
    double zWidth = 0;
    if (styles.boolean("bShowZLabels")) {
        for (int s = firstY; s < seriesCount; ++s) zWidth = std::max(zWidth, canvas.textWidth(data.seriesNames[s]) + 8);
        zWidth = std::min(zWidth, width * 0.25);
    }
    double vLabels = 0, vSecond = 0;
    if (!rotated) {
        if (showY) vLabels = widestValueLabel(0);
        if (showSecond) vSecond = widestValueLabel(1);
    } else if (showX) {
        vLabels = std::min(widestCategory, width * 0.3);
    }
    double primarySide = (vTitle.empty() ? 0 : line) + vLabels + (vLabels > 0 ? 4 : 0);
    double secondSide = !rotated && hasSecond ? (secondTitle.empty() ? 0 : line) + vSecond + (vSecond > 0 ? 4 : 0) : 0;
    double leftRoom = labelsLeft ? primarySide : secondSide, rightRoom = labelsLeft ? secondSide : primarySide;
    double plotLeft = f.left + leftRoom + 2, plotRight = f.right - zWidth - rightRoom - 6;

    // Category labels along the bottom (or top): one line, two lines, or turned when they do not fit.
    enum { OneLine, TwoLines, Turned } labelMode = OneLine;
    std::vector<std::vector<std::string>> wrapped;
    int every = 1;
    double turnedLength = 0, hLabels = showX || showY ? line : 0;
    if (!rotated && showX && !scatter && categories > 0) {
        double band = std::max(1.0, (plotRight - plotLeft) / categories), room = band - 6;
        if (widestCategory > room) {
            labelMode = TwoLines;
            for (const std::string& label : categoryLabels) {
                wrapped.push_back(wrapInTwo(canvas, label, room));
                if (wrapped.back().empty()) {
                    labelMode = Turned;
                    break;
                }
            }
        }
        if (labelMode == TwoLines) hLabels = 2 * line;
        if (labelMode == Turned) {
            turnedLength = std::min(widestCategory, height * 0.35 / M_SQRT1_2);
            hLabels = (turnedLength + line) * M_SQRT1_2;
            every = std::max(1, static_cast<int>(std::ceil(line * 1.42 / band)));
        }
    }
    double hSecond = rotated && hasSecond ? (showSecond ? line : 0) + (secondTitle.empty() ? 0 : line) + 4 : 0;
    double primaryEdge = hLabels + (hTitle.empty() ? 0 : line) + 4;
    double plotTop = f.top + (labelsBottom ? std::max(line / 2, hSecond) : primaryEdge);
    double plotBottom = f.bottom - (labelsBottom ? primaryEdge : std::max(line / 2, hSecond));
    if (plotRight - plotLeft < 10 || plotBottom - plotTop < 10) return;

    // Depth: the plot moves back by the depth vector and the front keeps room for it.
    double dx = 0, dy = 0;
    if (threeD) {
        double depth = std::min(plotRight - plotLeft, plotBottom - plotTop) / 2;
        dx = std::clamp(styles.zExtent()->real("x"), -0.75, 0.75) * depth;
        dy = std::clamp(styles.zExtent()->real("Y"), -0.75, 0.75) * depth;
        plotRight -= std::max(dx, 0.0);
        plotLeft += std::max(-dx, 0.0);
        plotTop += std::max(-dy, 0.0);
        plotBottom -= std::max(dy, 0.0);
        if (plotRight - plotLeft < 10 || plotBottom - plotTop < 10) return;
    }
    const Geometry plot{plotLeft, plotTop, plotRight, plotBottom, rotated, reverseCategories && !scatter};
    auto xFraction = [&](double x) { return xScale.fraction(x); };
    const Rgb fore = f.foreColor(), grid = FromColorText(styles.text("GridColor"));
    const Rgb back = FromColorText(styles.text("BackColor"));
    const bool fillPlot = styles.text("BackgroundImage").empty();

    // The plot's ground: flat, or a back wall at the depth with a side wall and a floor.
    if (threeD) {
        const double l = plot.left, t = plot.top, r = plot.right, b = plot.bottom;
        if (fillPlot) {
            canvas.color(back);
            canvas.rect(l + dx, t + dy, r - l, b - t, true);
            canvas.color(Darker(back, 0.9));
            polygon(cr, {{l, t}, {l + dx, t + dy}, {l + dx, b + dy}, {l, b}});
            cairo_fill(cr);
            polygon(cr, {{l, b}, {r, b}, {r + dx, b + dy}, {l + dx, b + dy}});
            cairo_fill(cr);
        }
        canvas.color(grid);
        cairo_rectangle(cr, l + dx + 0.5, t + dy + 0.5, r - l, b - t);
        cairo_move_to(cr, l, b);
        cairo_line_to(cr, l + dx, b + dy);
        cairo_stroke(cr);
    } else if (fillPlot) {
        canvas.color(back);
        canvas.rect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top, true);
    }

    // Selected category band.
    if (f.model.rowSelection >= 0 && !data.transposed && f.model.rowSelection < categories && !scatter &&
        !styles.boolean("bShowSelected")) {
        Point a = plot.at(double(f.model.rowSelection) / categories, 0);
        Point b = plot.at(double(f.model.rowSelection + 1) / categories, 1);
        canvas.color(FromColorText(styles.text("SelectionBackColor")), 0.12);
        canvas.rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y), true);
    }

    // Grid lines (on the back wall in 3D) and value labels of each value axis.
    const bool xGrid = styles.boolean("bIsXGridVisible"), valueGrid = rotated ? xGrid : styles.boolean("bIsYGridVisible");
    const bool zGrid = threeD && styles.boolean("bIsZGridVisible");
    auto gridLine = [&](Point a, Point b, bool minor) {
        canvas.color(grid, minor ? 0.5 : 1.0);
        bool vertical = std::fabs(a.x - b.x) < 0.01;
        double ox = vertical ? std::round(a.x + dx) + 0.5 - a.x : dx, oy = vertical ? dy : std::round(a.y + dy) + 0.5 - a.y;
        canvas.line(a.x + ox, a.y + oy, b.x + ox, b.y + oy);
        if (zGrid) {
            // The depth line from the front edge back to where the grid line starts.
            canvas.line(a.x, a.y, a.x + dx, a.y + dy);
        }
    };
    const double vAxisX = labelsLeft ? plot.left : plot.right, hAxisY = labelsBottom ? plot.bottom : plot.top;
    for (int a = 0; a < 2; ++a) {
        if (a == 1 && !hasSecond) break;
        bool show = a == 0 ? showY : showSecond;
        // The second axis sits opposite the first.
        bool nearSide = a == 0;
        for (const Tick& t : scales[a].ticks()) {
            double vf = scales[a].fraction(t.value);
            if (!std::isfinite(vf)) continue;
            Point p = plot.at(0, vf);
            if (a == 0 && valueGrid) {
                if (rotated)
                    gridLine({p.x, plot.bottom}, {p.x, plot.top}, !t.labelled);
                else
                    gridLine({plot.left, p.y}, {plot.right, p.y}, !t.labelled);
            }
            if (!show || !t.labelled) continue;
            canvas.color(fore);
            if (rotated) {
                bool bottom = nearSide == labelsBottom;
                canvas.text(valueLabel(a, t.value), p.x, bottom ? plot.bottom + 3 : plot.top - 3, 0.5, bottom ? 0 : 1);
            } else {
                bool left = nearSide == labelsLeft;
                canvas.text(valueLabel(a, t.value), left ? plot.left - 4 : plot.right + 4 + std::max(dx, 0.0), p.y, left ? 1 : 0, 0.5);
            }
        }
    }
    // Category labels, or number labels along x for scatter plots.
    if (scatter) {
        // Number labels along x are thinned out until they no longer touch.
        int xEvery = 1;
        if (showX) {
            double widest = 0;
            int labelled = 0;
            for (const Tick& t : xScale.ticks())
                if (t.labelled) {
                    widest = std::max(widest, canvas.textWidth(categoryAxis.labelFormat()->FormatAxisLabel(AxisNumberText(t.value))));
                    ++labelled;
                }
            double room = (plot.right - plot.left) / std::max(1, labelled - 1);
            xEvery = std::max(1, static_cast<int>(std::ceil((widest + 8) / room)));
        }
        int xIndex = 0;
        for (const Tick& t : xScale.ticks()) {
            double xf = xFraction(t.value);
            if (!std::isfinite(xf)) continue;
            double px = plot.left + xf * (plot.right - plot.left);
            if (xGrid) gridLine({px, plot.bottom}, {px, plot.top}, !t.labelled);
            if (showX && t.labelled && xIndex++ % xEvery == 0) {
                canvas.color(fore);
                canvas.text(categoryAxis.labelFormat()->FormatAxisLabel(AxisNumberText(t.value)), px,
                            labelsBottom ? plot.bottom + 3 : plot.top - 3, 0.5, labelsBottom ? 0 : 1);
            }
        }
    } else if (categories > 0) {
        double band = plot.categoryLength() / categories;
        if (rotated) every = std::max(1, static_cast<int>(std::ceil(line / band)));
        for (int k = 0; k < categories; ++k) {
            Point p = plot.at((k + 0.5) / categories, 0);
            if (xGrid && !rotated) gridLine({p.x, plot.bottom}, {p.x, plot.top}, false);
            if (zGrid) {
                // Depth lines on the floor between the categories.
                Point edge = plot.at(double(k) / categories, 0);
                canvas.color(grid);
                canvas.line(edge.x, edge.y, edge.x + dx, edge.y + dy);
            }
            if (!showX || k % every != 0) continue;
            canvas.color(fore);
            const std::string& label = categoryLabels[k];
            if (rotated) {
                canvas.text(canvas.fit(label, vLabels), labelsLeft ? plot.left - 4 : plot.right + 4 + std::max(dx, 0.0), p.y,
                            labelsLeft ? 1 : 0, 0.5);
            } else if (labelMode == Turned) {
                // A turned label runs down to the left (or up to the right) and stays inside the chart.
                double room = (labelsBottom ? p.x - f.left : f.right - p.x) / M_SQRT1_2 - line;
                canvas.text(canvas.fit(label, std::min(turnedLength, room)), p.x,
                            labelsBottom ? plot.bottom + 3 + line * 0.35 : plot.top - 3, labelsBottom ? 1 : 0, 0.5, -M_PI / 4);
            } else {
                std::vector<std::string> lines = labelMode == TwoLines ? wrapped[k] : std::vector<std::string>{label};
                double y = labelsBottom ? plot.bottom + 3 : plot.top - 3 - line * static_cast<double>(lines.size() - 1);
                for (const std::string& text : lines) {
                    canvas.text(text, p.x, y, 0.5, labelsBottom ? 0 : 1);
                    y += line;
                }
            }
        }
    }
    // Axis lines on the labels' sides, and titles beyond the labels.
    canvas.color(fore);
    canvas.line(std::round(vAxisX) + 0.5, plot.top, std::round(vAxisX) + 0.5, plot.bottom + 0.5);
    canvas.line(plot.left, std::round(hAxisY) + 0.5, plot.right, std::round(hAxisY) + 0.5);
    if (hasSecond && !rotated) {
        double x = labelsLeft ? plot.right : plot.left;
        canvas.line(std::round(x) + 0.5, plot.top, std::round(x) + 0.5, plot.bottom + 0.5);
    } else if (hasSecond) {
        double y = labelsBottom ? plot.top : plot.bottom;
        canvas.line(plot.left, std::round(y) + 0.5, plot.right, std::round(y) + 0.5);
    }
    double middleY = (plot.top + plot.bottom) / 2, middleX = (plot.left + plot.right) / 2;
    if (!vTitle.empty())
        canvas.text(canvas.fit(vTitle, plot.bottom - plot.top), labelsLeft ? f.left : f.right - zWidth - line, middleY, 0.5, 0,
                    -M_PI / 2);
    if (!hTitle.empty()) canvas.text(canvas.fit(hTitle, plot.right - plot.left), middleX, labelsBottom ? f.bottom : f.top, 0.5, labelsBottom ? 1 : 0);
    if (!secondTitle.empty()) {
        if (!rotated)
            canvas.text(canvas.fit(secondTitle, plot.bottom - plot.top), labelsLeft ? f.right - zWidth - line : f.left, middleY,
                        0.5, 0, -M_PI / 2);
        else
            canvas.text(canvas.fit(secondTitle, plot.right - plot.left), middleX, labelsBottom ? f.top : f.bottom, 0.5,
                        labelsBottom ? 0 : 1);
    }

    // The data.
    double thickness = std::clamp(static_cast<double>(styles.number("Thickness")), 1.0, 20.0);
    double markerSize = std::clamp(static_cast<double>(styles.number("markerSize")), 2.0, 40.0);
    cairo_save(cr);
    cairo_rectangle(cr, plot.left - markerSize - std::max(-dx, 0.0), plot.top - markerSize - std::max(-dy, 0.0),
                    plot.right - plot.left + 2 * markerSize + std::fabs(dx), plot.bottom - plot.top + 2 * markerSize + std::fabs(dy));
    cairo_clip(cr);
    const bool markers = styles.boolean("bShowMarker");
    // Marks stand a little in front of the back wall.
    const double mx = dx * 0.8, my = dy * 0.8;
    auto fraction = [&](int s, double v) { return std::clamp(scales[looks[s].second].fraction(v), -0.02, 1.02); };
    // Where each series' last value landed, for the series names beside the plot.
    std::vector<std::optional<double>> lastLevel(seriesCount);

    if (stock) {
        for (int pass = threeD ? 0 : 1; pass < 2; ++pass) {
            double ox = pass == 0 ? mx : 0, oy = pass == 0 ? my : 0;
            for (int k = 0; k < categories; ++k) {
                std::vector<double> present;
                int first = -1;
                for (int s = 0; s < seriesCount; ++s)
                    if (data.values[s][k] && std::isfinite(scales[0].fraction(*data.values[s][k]))) {
                        present.push_back(*data.values[s][k]);
                        if (first < 0) first = s;
                    }
                if (present.empty()) continue;
                double centre = (k + 0.5) / categories, half = 0.3 / categories;
                double high = *std::max_element(present.begin(), present.end());
                double low = *std::min_element(present.begin(), present.end());
                Point top = plot.at(centre, fraction(0, high)), bottom = plot.at(centre, fraction(0, low));
                bool candle = seriesCount >= 4 && present.size() >= 4;
                double open = present.front(), close = present.back();
                Rgb body = candle ? (close >= open ? Rgb{0.13, 0.55, 0.13} : Rgb{0.75, 0.1, 0.1}) : f.seriesColor(0);
                if (pass == 0) body = Darker(body, 0.6);
                canvas.color(candle ? (pass == 0 ? Darker(fore, 0.6) : fore) : body);
                cairo_set_line_width(cr, thickness / 2 + 0.5);
                canvas.line(top.x + ox, top.y + oy, bottom.x + ox, bottom.y + oy);
                Point o = plot.at(centre - half, fraction(0, open)), c = plot.at(centre + half, fraction(0, close));
                if (plot.reverseCategories) std::swap(o.x, c.x);
                canvas.color(body);
                if (candle) {
                    canvas.rect(o.x + ox, std::min(o.y, c.y) + oy, c.x - o.x, std::max(1.0, std::fabs(c.y - o.y)), true);
                } else {
                    canvas.line(o.x + ox, o.y + oy, top.x + ox, o.y + oy);
                    canvas.line(top.x + ox, c.y + oy, c.x + ox, c.y + oy);
                }
                cairo_set_line_width(cr, 1.0);
                if (pass == 1) f.addHit(HitArea::Rect, rectCoords(o.x, top.y, c.x, bottom.y), first, k);
            }
        }
        cairo_restore(cr);
        return;
    }

    // Bars: clustered side by side in slots, or stacked.
    int slots = 0;
    std::vector<int> slotOf(seriesCount, 0);
    for (int s = firstY; s < seriesCount; ++s)
        if (looks[s].look == Look::Bar && !looks[s].stacks) slotOf[s] = slots++;
    bool anyStackedBars = false;
    for (int s = firstY; s < seriesCount; ++s) anyStackedBars = anyStackedBars || (looks[s].look == Look::Bar && looks[s].stacks);
    int allSlots = slots + (anyStackedBars ? 1 : 0);
    std::vector<Bar> bars;
    {
        std::vector<double> positive(categories, 0), negative(categories, 0);
        for (int s = firstY; s < seriesCount; ++s) {
            if (looks[s].look != Look::Bar) continue;
            const AxisScale& scale = scales[looks[s].second];
            for (int k = 0; k < categories; ++k) {
                auto v = drawn(s, k);
                if (!v) continue;
                double bandStart = double(k) / categories, bandWidth = 1.0 / categories;
                double from = bandStart + bandWidth * 0.15, to = bandStart + bandWidth * 0.85;
                double base = scale.baseline();
                double slotWidth = (to - from) / std::max(1, allSlots);
                if (looks[s].stacks) {
                    double& running = *v >= 0 ? positive[k] : negative[k];
                    base = running;
                    running += *v;
                    from += slots * slotWidth;
                } else {
                    from += slotOf[s] * slotWidth;
                }
                to = from + slotWidth;
                double vf0 = scale.fraction(base), vf1 = scale.fraction(looks[s].stacks ? base + *v : *v);
                if (scale.logarithmic() && !looks[s].stacks) vf0 = scale.fraction(scale.low());
                if (!std::isfinite(vf0) || !std::isfinite(vf1)) continue;
                vf0 = std::clamp(vf0, 0.0, 1.0), vf1 = std::clamp(vf1, 0.0, 1.0);
                Point a = plot.at(from, vf0), b = plot.at(to, vf1);
                double left = std::round(std::min(a.x, b.x)), top = std::round(std::min(a.y, b.y));
                double right = std::max(left + 1, std::round(std::max(a.x, b.x)));
                double bottom = std::max(top + 1, std::round(std::max(a.y, b.y)));
                bool up = rotated ? b.x >= a.x : b.y <= a.y;
                bars.push_back({left, top, right, bottom, s, k, looks[s].form, up});
                lastLevel[s] = b.y;
            }
        }
    }
    if (!bars.empty()) {
        const double barWidth = plot.categoryLength() * 0.7 / categories / std::max(1, allSlots);
        const bool plainBoxes = !threeD && paint == PaintPlain &&
                                std::all_of(bars.begin(), bars.end(), [](const Bar& b) { return b.form == BarForm::Box; });
        auto outline = [&](int s) {
            canvas.color(fore, s == f.model.colSelection ? 0.9 : 0.35);
            cairo_set_line_width(cr, s == f.model.colSelection ? 2.0 : 1.0);
            cairo_stroke(cr);
            cairo_set_line_width(cr, 1.0);
        };
        if (plainBoxes) {
            // Bars are rectangles: with their edges on whole pixels they fill without
            // antialiasing, which is many times faster when there are hundreds of them.
            cairo_antialias_t antialias = cairo_get_antialias(cr);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
            for (int s = firstY; s < seriesCount; ++s) {
                if (looks[s].look != Look::Bar) continue;
                cairo_new_path(cr);  // all bars of a series in one path: one fill and one outline
                for (const Bar& b : bars)
                    if (b.series == s) {
                        cairo_rectangle(cr, b.x1, b.y1, b.x2 - b.x1, b.y2 - b.y1);
                        f.addHit(HitArea::Rect, rectCoords(b.x1, b.y1, b.x2, b.y2), s, b.category);
                    }
                canvas.color(f.seriesColor(s));
                // Outlines only where bars are wide enough to show them.
                if (barWidth < 4 && s != f.model.colSelection) {
                    cairo_fill(cr);
                    continue;
                }
                cairo_fill_preserve(cr);
                outline(s);
            }
            cairo_set_antialias(cr, antialias);
        } else {
            // Bars further back are drawn first, so the nearer ones cover their sides.
            if (threeD)
                std::stable_sort(bars.begin(), bars.end(), [&](const Bar& a, const Bar& b) {
                    double ka = rotated ? (a.y1 + a.y2) * (dy < 0 ? -1 : 1) : (a.x1 + a.x2) * (dx > 0 ? 1 : -1);
                    double kb = rotated ? (b.y1 + b.y2) * (dy < 0 ? -1 : 1) : (b.x1 + b.x2) * (dx > 0 ? 1 : -1);
                    return ka < kb;
                });
            for (const Bar& b : bars) {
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
                if (threeD && b.form == BarForm::Box) {
                    // The top and the side of the box, then its front.
                    double capY = dy < 0 ? y1 : y2, sideX = dx > 0 ? x2 : x1;
                    polygon(cr, {{x1, capY}, {x2, capY}, {x2 + mx, capY + my}, {x1 + mx, capY + my}});
                    canvas.color(Lighter(color, 0.3));
                    cairo_fill(cr);
                    polygon(cr, {{sideX, y1}, {sideX + mx, y1 + my}, {sideX + mx, y2 + my}, {sideX, y2}});
                    canvas.color(Darker(color, 0.7));
                    cairo_fill(cr);
                }
                cairo_new_path(cr);
                switch (b.form) {
                case BarForm::Box:
                case BarForm::Cylinder: cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1); break;
                case BarForm::Pyramid: polygon(cr, {base1, base2, tipMid}); break;
                case BarForm::Cone: polygon(cr, {base1, base2, tipMid}); break;
                case BarForm::Cut: {
                    auto in = [&](Point p) { return Point{p.x + (tipMid.x - p.x) * 0.5, p.y + (tipMid.y - p.y) * 0.5}; };
                    polygon(cr, {base1, base2, in(tip2), in(tip1)});
                    break;
                }
                }
                // Shading runs across the bar.
                FillPainted(cr, color, paint, x1, y1, rotated ? x1 : x2, rotated ? y2 : y1);
                if (b.form == BarForm::Cylinder || b.form == BarForm::Cone) {
                    // Rounded ends: an ellipse across the bar at its base, and a lighter one on top.
                    double w = rotated ? y2 - y1 : x2 - x1, h = w * 0.25;
                    auto ellipse = [&](Point centre) {
                        cairo_new_path(cr);
                        cairo_save(cr);
                        cairo_translate(cr, centre.x, centre.y);
                        if (rotated)
                            cairo_scale(cr, h / 2, w / 2);
                        else
                            cairo_scale(cr, w / 2, h / 2);
                        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                        cairo_restore(cr);
                    };
                    ellipse({(base1.x + base2.x) / 2, (base1.y + base2.y) / 2});
                    canvas.color(Darker(color, 0.8));
                    cairo_fill(cr);
                    if (b.form == BarForm::Cylinder) {
                        ellipse(tipMid);
                        canvas.color(Lighter(color, 0.35));
                        cairo_fill(cr);
                    }
                    cairo_new_path(cr);
                } else if (paint == PaintRaise && b.form == BarForm::Box) {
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
                    outline(b.series);
                }
                cairo_new_path(cr);
                f.addHit(HitArea::Rect, rectCoords(x1, y1, x2, y2), b.series, b.category);
            }
        }
    }

    // The spread of the line series at each category, behind them.
    if (curve == 3) {
        std::vector<Point> highs, lows;
        for (int k = 0; k < categories; ++k) {
            Range spread;
            for (int s = firstY; s < seriesCount; ++s)
                if (looks[s].look == Look::Line && !looks[s].second)
                    if (auto v = drawn(s, k); v && std::isfinite(scales[0].fraction(*v))) spread.add(*v);
            if (spread.empty()) continue;
            double cf = scatter ? 0 : (k + 0.5) / categories;
            if (scatter) {
                auto x = xOf(k);
                if (!x || !std::isfinite(xFraction(*x))) continue;
                cf = xFraction(*x);
            }
            highs.push_back(plot.at(cf, fraction(firstY, spread.high)));
            lows.push_back(plot.at(cf, fraction(firstY, spread.low)));
        }
        if (highs.size() > 1) {
            cairo_new_path(cr);
            SeriesPath(highs, SeriesPath::Smooth, rotated).add(cr);
            SeriesPath(lows, SeriesPath::Smooth, rotated).addReversed(cr);
            cairo_close_path(cr);
            canvas.color(fore, 0.12);
            cairo_fill(cr);
        }
    }

    // Lines, areas and points: one path per run of values, broken at gaps.
    std::vector<double> stackBase(categories, 0);
    for (int s = firstY; s < seriesCount; ++s) {
        const SeriesLook& look = looks[s];
        if (look.look == Look::Bar) continue;
        const AxisScale& scale = scales[look.second];
        std::vector<std::optional<Point>> points(categories), bases(categories);
        for (int k = 0; k < categories; ++k) {
            auto v = drawn(s, k);
            std::optional<double> x = xOf(k);
            if (!v || (scatter && !x)) continue;
            double base = look.stacks ? stackBase[k] : scale.baseline();
            double top = look.stacks ? base + *v : *v;
            if (look.stacks) stackBase[k] = top;
            double vf = scale.fraction(top);
            if (!std::isfinite(vf)) continue;
            vf = std::clamp(vf, -0.02, 1.02);
            if (scatter) {
                double xf = xFraction(*x);
                if (!std::isfinite(xf)) continue;
                points[k] = Point{plot.left + xf * (plot.right - plot.left), plot.bottom - vf * (plot.bottom - plot.top)};
                bases[k] = points[k];
            } else {
                double bf = scale.fraction(base);
                if (!std::isfinite(bf)) bf = 0;
                points[k] = plot.at((k + 0.5) / categories, vf);
                bases[k] = plot.at((k + 0.5) / categories, std::clamp(bf, 0.0, 1.0));
            }
        }
        // Runs of consecutive values; a scatter plot's line runs through its points by x.
        std::vector<std::vector<int>> runs;
        if (scatter) {
            runs.emplace_back();
            for (int k = 0; k < categories; ++k)
                if (points[k]) runs.back().push_back(k);
            std::stable_sort(runs.back().begin(), runs.back().end(), [&](int a, int b) { return points[a]->x < points[b]->x; });
        } else {
            for (int k = 0; k < categories; ++k) {
                if (!points[k]) continue;
                if (k == 0 || !points[k - 1] || runs.empty()) runs.emplace_back();
                runs.back().push_back(k);
            }
        }
        Rgb color = f.seriesColor(s);
        const bool drawsLine = look.look == Look::Line || look.look == Look::Area;
        for (const std::vector<int>& run : runs) {
            if (run.empty()) continue;
            std::vector<Point> top, bottom;
            for (int k : run) top.push_back(*points[k]), bottom.push_back(*bases[k]);
            SeriesPath path(top, look.line, rotated);
            lastLevel[s] = top.back().y;
            if (look.look == Look::Area) {
                cairo_new_path(cr);
                path.add(cr);
                SeriesPath(bottom, look.stacks ? look.line : SeriesPath::Straight, rotated).addReversed(cr);
                cairo_close_path(cr);
                double bx = plot.left, by = plot.top;
                FillPainted(cr, color, paint, bx, by, rotated ? plot.right : bx, rotated ? by : plot.bottom,
                            look.stacks ? 0.85 : 0.45);
                if (paint == PaintRaise) {
                    canvas.color(Lighter(color, 0.5));
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                    cairo_set_line_width(cr, 1);
                }
                cairo_new_path(cr);
            } else if (look.look == Look::Line && curve == 2 && path.empty() == false) {
                // The area under a filled curve, tinted.
                cairo_new_path(cr);
                path.add(cr);
                SeriesPath(bottom, SeriesPath::Straight, rotated).addReversed(cr);
                cairo_close_path(cr);
                canvas.color(color, 0.25);
                cairo_fill(cr);
            }
            if (threeD && drawsLine && !path.empty()) {
                // A ribbon from the line back into the depth, lighter on an area's top.
                cairo_new_path(cr);
                path.add(cr);
                path.addReversed(cr, mx, my);
                cairo_close_path(cr);
                canvas.color(look.look == Look::Area ? Lighter(color, 0.3) : Darker(color, 0.65));
                cairo_fill(cr);
            }
            if (drawsLine && !path.empty()) {
                cairo_new_path(cr);
                path.add(cr);
                canvas.color(color);
                cairo_set_line_width(cr, s == f.model.colSelection ? thickness + 2 : thickness);
                cairo_stroke(cr);
                cairo_set_line_width(cr, 1.0);
            }
        }
        const bool pointsOnly = look.look == Look::Points || scatter;
        int marker = pointsOnly && !markers ? 3 : markerStyleOf(styles, s);
        if ((markers || pointsOnly) && threeD) {
            cairo_new_path(cr);
            for (int k = 0; k < categories; ++k)
                if (points[k]) AddMarker(cr, marker, points[k]->x + mx, points[k]->y + my, markerSize);
            canvas.color(Darker(color, 0.6));
            if (MarkerIsFilled(marker))
                cairo_fill(cr);
            else
                cairo_stroke(cr);
        }
        cairo_new_path(cr);
        for (int k = 0; k < categories; ++k) {
            if (!points[k]) continue;
            auto [px, py] = *points[k];
            if (markers || pointsOnly) AddMarker(cr, marker, px, py, markerSize);
            int radius = static_cast<int>(std::max(4.0, markerSize / 2 + 1));
            f.addHit(HitArea::Circle, {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py)), radius}, s, k);
        }
        canvas.color(color);
        if (MarkerIsFilled(marker))
            cairo_fill(cr);
        else
            cairo_stroke(cr);
    }
    cairo_restore(cr);

    // Series names beside the plot, level with their last values and never on top of each other.
    if (zWidth > 0) {
        std::vector<std::pair<double, int>> levels;
        for (int s = firstY; s < seriesCount; ++s)
            if (lastLevel[s]) levels.push_back({std::clamp(*lastLevel[s], plot.top, plot.bottom), s});
        std::stable_sort(levels.begin(), levels.end());
        for (size_t i = 1; i < levels.size(); ++i) levels[i].first = std::max(levels[i].first, levels[i - 1].first + line);
        double overflow = levels.empty() ? 0 : levels.back().first - (f.bottom - line / 2);
        double x = f.right - zWidth + 4;
        for (auto& [y, s] : levels) {
            canvas.color(f.seriesColor(s));
            canvas.text(canvas.fit(data.seriesNames[s], zWidth - 4), x, y - std::max(0.0, overflow), 0, 0.5);
        }
    }
}

} // namespace pv::chart
