// The plot's ground, its grid, the axes with their labels and titles, and the series names
// beside the plot.

#include "chart/XyPlot.h"

#include <cmath>

namespace pv::chart {

namespace {

// Category labels along the category axis, each at its category's middle.
void paintCategoryLabels(const XyPlot& p) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    const Geometry& plot = p.plot;
    const Rgb fore = f.foreColor(), grid = FromColorText(f.styles.text("GridColor"));
    const bool xGrid = f.styles.boolean("bIsXGridVisible"), zGrid = p.threeD && f.styles.boolean("bIsZGridVisible");
    const int categories = p.categories;
    const double line = p.line;
    double band = plot.categoryLength() / categories;
    int every = p.every;
    // LayOutXyPlot thins labels just for the turned ones of an upright chart, so the step for
    // labels stacked down the side is worked out here. With a line height of 14 and bands 5 high,
    // ceil(2.8) = 3 and every third category is labelled.
    if (p.rotated) every = std::max(1, static_cast<int>(std::ceil(line / band)));
    for (int k = 0; k < categories; ++k) {
        Point at = plot.at((k + 0.5) / categories, 0);
        // Rotated charts skip this line because bIsXGridVisible then governs the value grid in
        // PaintXyAxes, whose lines are the vertical ones.
        if (xGrid && !p.rotated) p.gridLine({at.x, plot.bottom}, {at.x, plot.top}, false);
        if (zGrid) {
            // Depth lines on the floor between the categories.
            Point edge = plot.at(double(k) / categories, 0);
            canvas.color(grid);
            canvas.line(edge.x, edge.y, edge.x + p.dx, edge.y + p.dy);
        }
        // Comes after the grid so that unlabelled categories still get their lines, and before the
        // lookup below because LayOutXyPlot leaves categoryLabels empty when showX is off.
        if (!p.showX || k % every != 0) continue;
        canvas.color(fore);
        const std::string& label = p.categoryLabels[k];
        if (p.rotated) {
            // vLabels is the width LayOutXyPlot reserved, at most 30% of the chart, so longer
            // labels are shortened to it. On the right the text starts beyond the depth of a 3D
            // plot.
            canvas.text(canvas.fit(label, p.vLabels), p.labelsLeft ? plot.left - 4 : plot.right + 4 + std::max(p.dx, 0.0),
                        at.y, p.labelsLeft ? 1 : 0, 0.5);
        } else if (p.labelMode == LabelMode::Turned) {
            // A turned label runs down to the left (or up to the right) and stays inside the chart.
            double room = (p.labelsBottom ? at.x - f.left : f.right - at.x) / M_SQRT1_2 - line;
            // At 45 degrees, the distance to the chart's edge divided by 0.7071 is the length
            // available along the slope: about 70.7 across gives 100, less one line height for the
            // text's own thickness. turnedLength is the limit set by the height that layout
            // reserved.
            canvas.text(canvas.fit(label, std::min(p.turnedLength, room)), at.x,
                        p.labelsBottom ? plot.bottom + 3 + line * 0.35 : plot.top - 3, p.labelsBottom ? 1 : 0, 0.5, -M_PI / 4);
        } else {
            bool broken = p.labelMode == LabelMode::TwoLines || p.labelMode == LabelMode::ManyLines;
            // The mode has to be tested before indexing wrapped: it stays empty for one-line
            // labels, and layout stops filling it at the first label that cannot be split in two.
            std::vector<std::string> lines = broken ? p.wrapped[k] : std::vector<std::string>{label};
            // Above the plot the block starts higher so that its last line ends 3 above the edge.
            // For three lines of 14 and a top at 100, y runs 69, 83, 97.
            double y = p.labelsBottom ? plot.bottom + 3 : plot.top - 3 - line * static_cast<double>(lines.size() - 1);
            // A word wider than its band is shortened.
            double room = p.labelMode == LabelMode::ManyLines ? plot.categoryLength() / categories - 2 : 1e9;
            for (const std::string& text : lines) {
                canvas.text(canvas.fit(text, room), at.x, y, 0.5, p.labelsBottom ? 0 : 1);
                y += line;
            }
        }
    }
}

// Axis lines on the labels' sides, and titles beyond the labels.
void paintAxisLinesAndTitles(const XyPlot& p) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    const Geometry& plot = p.plot;
    const bool labelsLeft = p.labelsLeft, labelsBottom = p.labelsBottom;
    const double vAxisX = labelsLeft ? plot.left : plot.right, hAxisY = labelsBottom ? plot.bottom : plot.top;
    canvas.color(f.foreColor());
    // Rounding and adding a half puts the stroke on the centre of a pixel column, 41.3 becoming
    // 41.5, so a line one pixel wide stays sharp instead of smearing over two.
    canvas.line(std::round(vAxisX) + 0.5, plot.top, std::round(vAxisX) + 0.5, plot.bottom + 0.5);
    canvas.line(plot.left, std::round(hAxisY) + 0.5, plot.right, std::round(hAxisY) + 0.5);
    if (p.hasSecond && !p.rotated) {
        double x = labelsLeft ? plot.right : plot.left;
        canvas.line(std::round(x) + 0.5, plot.top, std::round(x) + 0.5, plot.bottom + 0.5);
    } else if (p.hasSecond) {
        double y = labelsBottom ? plot.top : plot.bottom;
        canvas.line(plot.left, std::round(y) + 0.5, plot.right, std::round(y) + 0.5);
    }
    double middleY = (plot.top + plot.bottom) / 2, middleX = (plot.left + plot.right) / 2;
    const double line = p.line, zWidth = p.zWidth;
    // The title is turned a quarter, so its length is fitted to the plot's height. On the right it
    // keeps one line of room and stays clear of the series names' column.
    if (!p.vTitle.empty())
        canvas.text(canvas.fit(p.vTitle, plot.bottom - plot.top), labelsLeft ? f.left : f.right - zWidth - line, middleY, 0.5, 0,
                    -M_PI / 2);
    if (!p.hTitle.empty())
        canvas.text(canvas.fit(p.hTitle, plot.right - plot.left), middleX, labelsBottom ? f.bottom : f.top, 0.5, labelsBottom ? 1 : 0);
    if (!p.secondTitle.empty()) {
        // The second title follows its axis to the side opposite the labels: left or right in an
        // upright chart, top or bottom in a rotated one.
        if (!p.rotated)
            canvas.text(canvas.fit(p.secondTitle, plot.bottom - plot.top), labelsLeft ? f.right - zWidth - line : f.left, middleY,
                        0.5, 0, -M_PI / 2);
        else
            canvas.text(canvas.fit(p.secondTitle, plot.right - plot.left), middleX, labelsBottom ? f.top : f.bottom, 0.5,
                        labelsBottom ? 0 : 1);
    }
}

} // namespace

void XyPlot::gridLine(Point a, Point b, bool minor) const {
    Canvas& canvas = f.canvas;
    canvas.color(FromColorText(f.styles.text("GridColor")), minor ? 0.5 : 1.0);
    bool vertical = std::fabs(a.x - b.x) < 0.01;
    // Just the coordinate across the line is snapped to a pixel centre; the other takes the plain
    // depth offset. For a vertical line at 100.3 with dx 20, ox is 120.5 - 100.3 = 20.2, and both
    // ends shift alike, so the line stays straight.
    double ox = vertical ? std::round(a.x + dx) + 0.5 - a.x : dx, oy = vertical ? dy : std::round(a.y + dy) + 0.5 - a.y;
    canvas.line(a.x + ox, a.y + oy, b.x + ox, b.y + oy);
    if (threeD && f.styles.boolean("bIsZGridVisible")) {
        // The depth line from the front edge back to where the grid line starts.
        canvas.line(a.x, a.y, a.x + dx, a.y + dy);
    }
}

void PaintXyGround(const XyPlot& p) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    cairo_t* cr = canvas.cr();
    const Geometry& plot = p.plot;
    const double dx = p.dx, dy = p.dy;
    const Rgb grid = FromColorText(f.styles.text("GridColor")), back = FromColorText(f.styles.text("BackColor"));
    // With a background image set, the ground is left unfilled, while the wall outlines in 3D are
    // still drawn.
    const bool fillPlot = f.styles.text("BackgroundImage").empty();

    // Flat, or a back wall at the depth with a side wall and a floor.
    if (p.threeD) {
        // These are the front corners; adding (dx, dy) gives the back ones. A negative dy points
        // up the page: with l = 50, b = 200, dx = 20 and dy = -15, the floor's left edge runs from
        // (50, 200) to (70, 185).
        const double l = plot.left, t = plot.top, r = plot.right, b = plot.bottom;
        if (fillPlot) {
            canvas.color(back);
            canvas.rect(l + dx, t + dy, r - l, b - t, true);
            canvas.color(Darker(back, 0.9));
            Polygon(cr, {{l, t}, {l + dx, t + dy}, {l + dx, b + dy}, {l, b}});
            cairo_fill(cr);
            Polygon(cr, {{l, b}, {r, b}, {r + dx, b + dy}, {l + dx, b + dy}});
            cairo_fill(cr);
        }
        canvas.color(grid);
        cairo_rectangle(cr, l + dx + 0.5, t + dy + 0.5, r - l, b - t);
        // Starts a second subpath, so a single stroke draws both the back wall's frame and the
        // floor's left edge.
        cairo_move_to(cr, l, b);
        cairo_line_to(cr, l + dx, b + dy);
        cairo_stroke(cr);
    } else if (fillPlot) {
        canvas.color(back);
        canvas.rect(plot.left, plot.top, plot.right - plot.left, plot.bottom - plot.top, true);
    }

    // The selected category's band.
    const int categories = p.categories, row = f.model.rowSelection;
    if (row >= 0 && !f.data.transposed && row < categories && !p.scatter && !f.styles.boolean("bShowSelected")) {
        double middle = p.categoryFraction(row), half = p.share(0.5);
        Point a = plot.at(middle - half, 0);
        Point b = plot.at(middle + half, 1);
        canvas.color(FromColorText(f.styles.text("SelectionBackColor")), 0.12);
        // The corners can come in either order, as value 0 lies at the bottom of an upright plot
        // and categories may run in reverse, so the rectangle is built from minimum and absolute
        // size.
        canvas.rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y), true);
    }
}

void PaintXyAxes(const XyPlot& p) {
    const Frame& f = p.f;
    Canvas& canvas = f.canvas;
    const Geometry& plot = p.plot;
    const Rgb fore = f.foreColor();
    const bool xGrid = f.styles.boolean("bIsXGridVisible");
    const bool valueGrid = p.rotated ? xGrid : f.styles.boolean("bIsYGridVisible");

    // Grid lines (on the back wall in 3D) and value labels of each value axis.
    for (int a = 0; a < 2; ++a) {
        if (a == 1 && !p.hasSecond) break;
        bool show = a == 0 ? p.showY : p.showSecond;
        // The second axis sits opposite the first.
        bool nearSide = a == 0;
        for (const Tick& t : p.scales[a].ticks()) {
            double vf = p.scales[a].fraction(t.value);
            // A value with no finite place on the scale gets neither grid line nor label;
            // placeBars drops its bars by the same test.
            if (!std::isfinite(vf)) continue;
            Point at = plot.at(0, vf);
            // The grid belongs to the first value axis alone, so ticks of two different scales
            // don't interleave. Ticks without a label give the fainter lines.
            if (a == 0 && valueGrid) {
                if (p.rotated)
                    p.gridLine({at.x, plot.bottom}, {at.x, plot.top}, !t.labelled);
                else
                    p.gridLine({plot.left, at.y}, {plot.right, at.y}, !t.labelled);
            }
            if (!show || !t.labelled) continue;
            canvas.color(fore);
            if (p.rotated) {
                // Equality picks the side for both axes: with labelsBottom true, axis 0 gets true
                // == true and goes to the bottom, axis 1 gets false == true and goes to the top;
                // with it false the two swap.
                bool bottom = nearSide == p.labelsBottom;
                canvas.text(p.valueLabel(a, t.value), at.x, bottom ? plot.bottom + 3 : plot.top - 3, 0.5, bottom ? 0 : 1);
            } else {
                bool left = nearSide == p.labelsLeft;
                canvas.text(p.valueLabel(a, t.value), left ? plot.left - 4 : plot.right + 4 + std::max(p.dx, 0.0), at.y,
                            left ? 1 : 0, 0.5);
            }
        }
    }
    // Category labels, or number labels along x for scatter plots and value axes of categories.
    if (p.numberAxis())
        PaintNumberAxis(p);
    else if (p.categories > 0)
        paintCategoryLabels(p);
    // Drawn last so that the axis lines cover grid lines falling on the same edge.
    paintAxisLinesAndTitles(p);
}

void PaintXySeriesNames(const XyPlot& p) {
    // Level with their series' last values and never on top of each other.
    if (p.zWidth <= 0) return;
    const Frame& f = p.f;
    const Geometry& plot = p.plot;
    std::vector<std::pair<double, int>> levels;
    // The levels are noted while the series are placed, as in placeBars, so this has to run after
    // them. A series without a level gets no name.
    for (int s = p.firstY; s < p.seriesCount; ++s)
        if (p.lastLevel[s]) levels.push_back({std::clamp(*p.lastLevel[s], plot.top, plot.bottom), s});
    std::stable_sort(levels.begin(), levels.end());
    // Going down the page, each name is pushed to at least one line below the one before. With a
    // line of 14, levels 50, 52 and 100 become 50, 64 and 100.
    for (size_t i = 1; i < levels.size(); ++i) levels[i].first = std::max(levels[i].first, levels[i - 1].first + p.line);
    // How far the lowest name's centre passes half a line above the chart's bottom. With a bottom
    // at 300 and a line of 14 the limit is 293, so a last level of 305 lifts all names by 12,
    // keeping their spacing; a negative result moves nothing.
    double overflow = levels.empty() ? 0 : levels.back().first - (f.bottom - p.line / 2);
    double x = f.right - p.zWidth + 4;
    for (auto& [y, s] : levels) {
        f.canvas.color(f.seriesColor(s));
        // Layout allowed 8 beyond the widest name, which covers the 4 of indent here, so names are
        // shortened when the column was capped at a quarter of the chart's width.
        f.canvas.text(f.canvas.fit(f.data.seriesNames[s], p.zWidth - 4), x, y - std::max(0.0, overflow), 0, 0.5);
    }
}

} // namespace pv::chart
