#pragma once
// What the parts of a bar, line, area, stock or scatter chart share: how each series is drawn,
// the scales of the value axes and of a scatter plot's numbers, the room around the plot and
// the plot itself, flat or with depth.

#include "chart/AxisScale.h"
#include "chart/ChartPainters.h"
#include "chart/Paint.h"
#include "chart/SeriesPath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace pv::chart {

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

// How the category labels fit along a horizontal category axis: on one line, broken onto two,
// turned, or (multi-line labels) broken onto as many lines as they need.
enum class LabelMode { OneLine, TwoLines, Turned, ManyLines };

struct XyPlot {
    XyPlot(const Frame& frame, const std::string& chartKind) : f(frame), kind(chartKind) {}

    const Frame& f;
    std::string kind;  // BAR, LINE, AREA, STOCK or SCATTER

    // The class and its switches.
    bool scatter = false, stock = false, stacked = false, percent = false, rotated = false;
    // A category axis made a value axis (axisType 1) whose labels are all numbers: the categories
    // stand at their numbers, as a scatter plot's points do.
    bool valueCategories = false;
    std::vector<double> categoryValues;
    double narrowest = 1;  // the smallest gap between two of them, as a share of the axis
    bool reverseCategories = false, labelsBottom = true, labelsLeft = true, threeD = false;
    int paint = 0, curve = 0;
    int categories = 0, seriesCount = 0;
    int firstY = 0;  // scatter plots take their x values from the first series when there are more

    // The series and the scales they are measured on.
    std::vector<SeriesLook> looks;
    bool hasSecond = false;
    std::vector<double> totals;  // each category's total, for percent stacking
    AxisScale scales[2], xScale;
    const AxisStyle* axisStyles[3] = {};  // value, second value, category

    // Titles, and which axes show.
    std::string hTitle, vTitle, secondTitle;
    bool showX = false, showY = false, showSecond = false;

    // The room around the plot.
    double line = 0;    // a text line's height
    double zWidth = 0;  // the series names at the far right
    double vLabels = 0; // the vertical axis' labels
    std::vector<std::string> categoryLabels;
    LabelMode labelMode = LabelMode::OneLine;
    std::vector<std::vector<std::string>> wrapped;  // each label's lines (TwoLines, ManyLines)
    int every = 1;                                  // every how many categories a label shows
    double turnedLength = 0;

    // The plot and its depth; marks stand a little in front of the back wall (mx, my).
    Geometry plot{};
    double dx = 0, dy = 0, mx = 0, my = 0;
    double thickness = 1, markerSize = 2;
    bool markers = false;
    // Where each series' last value landed, for the series names beside the plot.
    std::vector<std::optional<double>> lastLevel;

    const AxisStyle& valueAxis() const { return *axisStyles[0]; }
    const AxisStyle& secondAxis() const { return *axisStyles[1]; }
    const AxisStyle& categoryAxis() const { return *axisStyles[2]; }

    // Numbers along the horizontal axis: a scatter plot's points, or categories on a value axis.
    bool numberAxis() const { return scatter || valueCategories; }
    // A point's number along a number axis; nothing for categories spaced evenly.
    std::optional<double> xOf(int k) const {
        if (valueCategories) return categoryValues[static_cast<size_t>(k)];
        if (!scatter) return std::nullopt;
        return seriesCount > 1 ? f.data.values[0][k] : std::optional<double>(k + 1);
    }
    // A share of a category's band: of an even band, or on a value axis of the narrowest gap, so
    // that neighbouring bars do not overlap.
    double share(double part) const { return valueCategories ? part * narrowest : part / categories; }
    // Where category k stands along its axis (its middle).
    double categoryFraction(int k) const {
        return valueCategories ? xScale.fraction(categoryValues[static_cast<size_t>(k)]) : (k + 0.5) / categories;
    }
    // The value as drawn: the percentage of the category's total for percent stacking.
    std::optional<double> drawn(int s, int k) const {
        std::optional<double> v = f.data.values[s][k];
        if (!v || !percent) return v;
        double total = totals[k];
        return total > 0 ? std::optional<double>(*v / total * 100) : std::nullopt;
    }
    std::string valueLabel(int a, double v) const {
        return axisStyles[a]->labelFormat()->FormatAxisLabel(AxisNumberText(v));
    }
    // Where a series' value lies along its axis, a little beyond the plot at the most.
    double fraction(int s, double v) const { return std::clamp(scales[looks[s].second].fraction(v), -0.02, 1.02); }
    double xFraction(double x) const { return xScale.fraction(x); }
    // A grid line on the plot's back, and its depth line on request.
    void gridLine(Point a, Point b, bool minor) const;
};

// The series, their scales and titles; the room around the plot and the plot itself. False when
// the plot has too little room to be drawn.
void SetUpXySeries(XyPlot& p);
bool LayOutXyPlot(XyPlot& p);

void PaintXyGround(const XyPlot& p);
void PaintXyAxes(const XyPlot& p);
// Number labels and grid lines along a scatter plot's x axis.
void PaintNumberAxis(const XyPlot& p);
void PaintXySeriesNames(const XyPlot& p);

void PaintStock(const XyPlot& p);
void PaintBars(XyPlot& p);
// Areas and the tints under filled curves (behind the bars), then lines and points (before them).
void PaintAreas(const XyPlot& p);
void PaintLines(XyPlot& p);

int MarkerStyleOf(ChartStyles& styles, int series);

inline std::vector<int> RectCoords(double x1, double y1, double x2, double y2) {
    return {static_cast<int>(std::lround(std::min(x1, x2))), static_cast<int>(std::lround(std::min(y1, y2))),
            static_cast<int>(std::lround(std::max(x1, x2))), static_cast<int>(std::lround(std::max(y1, y2)))};
}

inline void Polygon(cairo_t* cr, std::initializer_list<Point> points) {
    cairo_new_path(cr);
    for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

} // namespace pv::chart
