#pragma once
// What the painters of the chart classes share: the canvas, the styles, the data and the plot area.

#include "chart/Canvas.h"
#include "chart/ChartData.h"
#include "chart/ChartRenderer.h"

namespace pv::chart {

struct Frame {
    Canvas& canvas;
    const ChartModel& model;
    ChartStyles& styles;
    const ChartData& data;  // empty for the table, which shows the document itself
    const ContentDocument& document;
    double left, top, right, bottom;  // the area left for the plot after border and legend

    Rgb foreColor() const { return FromColorText(styles.text("ForeColor")); }
    Rgb seriesColor(int series) const { return FromColorNumber(styles.getStyleAt(series)->getColor()); }
    void addHit(HitArea::Shape shape, std::vector<int> coords, int series, int category) const;
};

void PaintXyChart(const Frame& frame, const std::string& kind);
// Whether a series of an x-y chart of the kind ("LINE", "AREA", ...) is drawn as a line over the
// tint of a filled curve (curve style 2); its legend swatch shows the tint.
bool SeriesTinted(ChartStyles& styles, int series, const std::string& kind);
// That tint, opaque: a quarter of the series' colour over the plot's background.
Rgb CurveTint(const Rgb& color, const Rgb& back);
void PaintPieChart(const Frame& frame);
// The series a pie shows: the selected column, else the first.
int PieSeries(const ChartData& data, const ChartModel& model);
void PaintTable(const Frame& frame);

// Adds a marker of the given style code at (x, y) to the current path; filled styles are
// filled, the others stroked.
void AddMarker(cairo_t* cr, int style, double x, double y, double size);
bool MarkerIsFilled(int style);

} // namespace pv::chart
