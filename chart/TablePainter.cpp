// The table view: the document's labels and values in a grid, with the table styles' sizes,
// number format, negative colour, heat map, selection, fixed rows and columns and scroll bars,
// scrolled to where the model says (a picture shows the table from its start).

#include "chart/ChartPainters.h"
#include "chart/Paint.h"

#include "base/MiscModule.h"
#include "base/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace pv::chart {

namespace {

constexpr double ScrollBarWidth = 12;
const Rgb HeaderColor{0.93, 0.93, 0.93}, FixedColor{0.97, 0.97, 0.97};

// A scroll bar along one edge: its track, and a thumb as long as the part shown is of the whole,
// as far along as the part scrolled past.
void paintScrollBar(Canvas& canvas, double x, double y, double length, bool across, double shown, double whole,
                    double passed) {
    double w = across ? length : ScrollBarWidth, h = across ? ScrollBarWidth : length;
    canvas.color(Rgb{0.94, 0.94, 0.94});
    canvas.rect(x, y, w, h, true);
    double thumb = std::clamp(whole > 0 ? length * shown / whole : length, std::min(length, 16.0), length);
    double at = whole > 0 ? std::clamp(length * passed / whole, 0.0, length - thumb) : 0;
    canvas.color(Rgb{0.72, 0.72, 0.72});
    if (across)
        canvas.rect(x + at + 1, y + 2, thumb - 2, h - 4, true);
    else
        canvas.rect(x + 2, y + at + 1, w - 4, thumb - 2, true);
}

// The rows (or columns) shown, in order: the fixed ones, then the scrolling ones from `first`.
struct ShownOrder {
    int fixed, first;
    int start() const { return fixed > 0 ? 0 : first; }
    int next(int index) const { return index + 1 == fixed ? std::max(fixed, first) : index + 1; }
};

// Column widths: the styles' own, or with automatic sizing as wide as the column's texts (all as
// wide as the widest when columns are equal), then shared out over `room`.
class ColumnWidths {
public:
    ColumnWidths(const Frame& f, int rows, int cols) : f_(f), natural_(cols) {
        ChartStyles& styles = f.styles;
        Canvas& canvas = f.canvas;
        autoSize_ = styles.boolean("doAutoResize");
        double widest = 0;
        for (int c = 0; c < cols; ++c) {
            if (!autoSize_ || styles.hasColWidth(c)) {
                natural_[c] = std::max<double>(1, styles.getColWidth(c));
                continue;
            }
            canvas.font(1.0, true);
            double w = canvas.textWidth(f.document.colLabel(c));
            canvas.font();
            // A sample of the rows is enough to size a column, however long the table.
            for (int r = 0; r < std::min(rows, 1000); ++r)
                w = std::max(w, canvas.textWidth(styles.tableFormat()->Format(f.document.value(r, c))));
            natural_[c] = w + 12;
            widest = std::max(widest, natural_[c]);
        }
        if (styles.boolean("EqualCols"))
            for (int c = 0; c < cols; ++c)
                if (sized(c)) natural_[c] = widest;
    }

    // A table narrower than the room: every column grows alike to fill it, keeping their
    // proportions. A wider one: the sized columns narrow (texts then shortened) so that every column
    // stays in view, down to a width that still shows a few letters.
    std::vector<double> within(double room) const {
        std::vector<double> widths = natural_;
        double autoTotal = 0, ownTotal = 0;
        for (size_t c = 0; c < widths.size(); ++c) (sized(static_cast<int>(c)) ? autoTotal : ownTotal) += widths[c];
        double spare = room - ownTotal - autoTotal;
        if (spare > 0) {
            for (double& w : widths) w *= room / (ownTotal + autoTotal);
        } else if (autoTotal > 0 && spare < 0) {
            for (size_t c = 0; c < widths.size(); ++c)
                if (sized(static_cast<int>(c))) widths[c] = std::max(std::min(widths[c], 30.0), widths[c] * (1 + spare / autoTotal));
        }
        return widths;
    }

private:
    bool sized(int c) const { return autoSize_ && !f_.styles.hasColWidth(c); }

    const Frame& f_;
    std::vector<double> natural_;
    bool autoSize_ = true;
};

} // namespace

void PaintTable(const Frame& f) {
    ChartStyles& styles = f.styles;
    Canvas& canvas = f.canvas;
    const ContentDocument& doc = f.document;
    int rows = doc.rowCount(), cols = doc.colCount();
    bool rowLabels = styles.boolean("bshowRowLabels"), colLabels = styles.boolean("bshowColLabels");
    double labelWidth = rowLabels ? std::max<int>(0, styles.number("RowLabelWidth")) : 0;
    double labelHeight = colLabels ? std::max<int>(0, styles.number("ColLabelHeight")) : 0;

    // Rows without a height of their own: the default, or with equal rows as tall as the tallest
    // row that has one.
    double plainHeight = styles.number("DefaultRowHeight");
    if (styles.boolean("EqualRows"))
        for (const auto& [row, own] : styles.rowHeights()) plainHeight = std::max<double>(plainHeight, own);
    auto ownHeight = [&](int r) { return std::max<double>(1, styles.hasRowHeight(r) ? styles.getRowHeight(r) : plainHeight); };
    double rowsHeight = 0;
    for (int r = 0; r < rows; ++r) rowsHeight += ownHeight(r);
    double wholeHeight = labelHeight + rowsHeight;

    // Scroll bars by their policies (0 when the table does not fit, 1 always, 2 never); a vertical
    // bar takes its width from the columns, a horizontal one its height from the rows.
    const int vPolicy = styles.number("VScrollbarPolicy"), hPolicy = styles.number("HScrollbarPolicy");
    const double frameWidth = f.right - f.left, frameHeight = f.bottom - f.top;
    ColumnWidths sizing(f, rows, cols);
    bool vBar = vPolicy == 1 || (vPolicy == 0 && wholeHeight > frameHeight);
    std::vector<double> widths = sizing.within(frameWidth - labelWidth - (vBar ? ScrollBarWidth : 0));
    double wholeWidth = labelWidth;
    for (double w : widths) wholeWidth += w;
    bool hBar = hPolicy == 1 || (hPolicy == 0 && wholeWidth > frameWidth - (vBar ? ScrollBarWidth : 0) + 0.5);
    if (!vBar && vPolicy == 0 && hBar && wholeHeight > frameHeight - ScrollBarWidth) {
        vBar = true;
        widths = sizing.within(frameWidth - labelWidth - ScrollBarWidth);
    }
    auto width = [&](int c) { return widths[c]; };
    const double areaRight = f.right - (vBar ? ScrollBarWidth : 0), areaBottom = f.bottom - (hBar ? ScrollBarWidth : 0);
    // A table shorter than its box: the rows grow alike to fill it, keeping their proportions.
    const double rowsRoom = areaBottom - f.top - labelHeight;
    const double rowScale = rowsHeight > 0 && rowsHeight < rowsRoom ? rowsRoom / rowsHeight : 1;
    auto height = [&](int r) { return ownHeight(r) * rowScale; };
    wholeHeight = labelHeight + rowsHeight * rowScale;
    const int fixedRows = std::max<int>(0, styles.number("FixedRows")), fixedCols = std::max<int>(0, styles.number("FixedCols"));
    const ShownOrder rowOrder{fixedRows, std::clamp(f.model.topRow, 0, std::max(0, rows - 1))};
    const ShownOrder colOrder{fixedCols, std::clamp(f.model.leftCol, 0, std::max(0, cols - 1))};

    Rgb fore = f.foreColor(), grid = FromColorText(styles.text("GridColor"));
    Rgb selectBack = FromColorText(styles.text("SelectionBackColor"));
    Rgb selectFore = FromColorText(styles.text("SelectionForeColor"));
    bool redNegative = styles.text("negativeForeColor") != "null";
    int mode = styles.number("SelectionMode");
    // The heat map: once either of its colours is the author's, each value cell is shaded on the
    // scale from the smallest value (hmMinColor) to the largest (hmMaxColor).
    const std::string heatLow = styles.text("hmMinColor"), heatHigh = styles.text("hmMaxColor");
    const bool heat = !EqualsNoCase(heatLow, "#FFFFFF") || !EqualsNoCase(heatHigh, "#C00000");
    double lowest = 0, highest = 0;
    if (heat) {
        bool any = false;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (auto v = MiscModule::ParseDecimal(doc.value(r, c))) {
                    lowest = any ? std::min(lowest, *v) : *v, highest = any ? std::max(highest, *v) : *v;
                    any = true;
                }
    }
    auto heatOf = [&](double v) {
        double t = highest > lowest ? (v - lowest) / (highest - lowest) : 0.5;
        return Mix(FromColorText(heatLow), FromColorText(heatHigh), t);
    };
    auto selected = [&](int r, int c) {
        int sr = f.model.rowSelection, sc = f.model.colSelection;
        switch (mode) {
        case 1: return c == sc;
        case 2: return r == sr;
        case 3: return r == sr && c == sc;
        default: return false;
        }
    };

    canvas.color(FromColorText(styles.text("BackColor")));
    canvas.rect(f.left, f.top, frameWidth, frameHeight, true);
    // Labels.
    if (colLabels) {
        double x = f.left + labelWidth;
        canvas.font(1.0, true);
        for (int c = colOrder.start(); c < cols && x < areaRight; x += width(c), c = colOrder.next(c)) {
            canvas.color(HeaderColor);
            canvas.rect(x, f.top, width(c), labelHeight, true);
            canvas.color(fore);
            canvas.text(canvas.fit(doc.colLabel(c), width(c) - 6), x + width(c) / 2, f.top + labelHeight / 2, 0.5, 0.5);
        }
        canvas.font();
        if (rowLabels) {
            canvas.color(HeaderColor);
            canvas.rect(f.left, f.top, labelWidth, labelHeight, true);
            canvas.color(fore);
            canvas.text(canvas.fit(doc.rowTitle, labelWidth - 6), f.left + 3, f.top + labelHeight / 2, 0, 0.5);
        }
    }
    double y = f.top + labelHeight;
    for (int r = rowOrder.start(); r < rows && y < areaBottom; y += height(r), r = rowOrder.next(r)) {
        if (rowLabels) {
            canvas.color(HeaderColor);
            canvas.rect(f.left, y, labelWidth, height(r), true);
            canvas.color(fore);
            canvas.text(canvas.fit(doc.rowLabels[r], labelWidth - 6), f.left + 3, y + height(r) / 2, 0, 0.5);
        }
        double x = f.left + labelWidth;
        for (int c = colOrder.start(); c < cols && x < areaRight; x += width(c), c = colOrder.next(c)) {
            const std::string& raw = doc.value(r, c);
            bool isSelected = selected(r, c);
            // Fixed rows and columns stay when the table scrolls; they are shaded as such.
            auto number = MiscModule::ParseDecimal(raw);
            const bool heated = heat && number && !isSelected;
            if (isSelected || heated || r < fixedRows || c < fixedCols) {
                canvas.color(isSelected ? selectBack : heated ? heatOf(*number) : FixedColor);
                canvas.rect(x, y, width(c), height(r), true);
            }
            // Text stays readable on a dark shade.
            Rgb ink = isSelected ? selectFore : (redNegative && number && *number < 0 ? Rgb{0.8, 0, 0} : fore);
            if (heated && !(redNegative && *number < 0) && Luminance(heatOf(*number)) < 0.45) ink = Rgb{1, 1, 1};
            canvas.color(ink);
            std::string shown = canvas.fit(styles.tableFormat()->Format(raw), width(c) - 6);
            if (number)
                canvas.text(shown, x + width(c) - 3, y + height(r) / 2, 1, 0.5);
            else
                canvas.text(shown, x + 3, y + height(r) / 2, 0, 0.5);
            if (!canvas.collectHits) continue;
            HitArea hit;
            hit.coords = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width(c)),
                          static_cast<int>(y + height(r))};
            hit.row = r;
            hit.col = c;
            hit.rowLabel = doc.rowLabels[r];
            hit.colLabel = doc.colLabel(c);
            hit.value = raw;
            canvas.hits.push_back(std::move(hit));
        }
    }
    // Grid lines over everything drawn, a double line after the fixed rows and columns.
    canvas.color(grid);
    std::vector<double> columnEdges{f.left + labelWidth}, rowEdges{f.top + labelHeight};
    double fixedRight = -1, fixedBottom = -1;
    for (int c = colOrder.start(); c < cols && columnEdges.back() < areaRight; c = colOrder.next(c)) {
        columnEdges.push_back(columnEdges.back() + width(c));
        if (c + 1 == fixedCols) fixedRight = columnEdges.back();
    }
    for (int r = rowOrder.start(); r < rows && rowEdges.back() < areaBottom; r = rowOrder.next(r)) {
        rowEdges.push_back(rowEdges.back() + height(r));
        if (r + 1 == fixedRows) fixedBottom = rowEdges.back();
    }
    const double right = std::min(columnEdges.back(), areaRight), bottom = std::min(rowEdges.back(), areaBottom);
    for (double x : columnEdges)
        if (x <= right) canvas.line(std::round(x) + 0.5, f.top, std::round(x) + 0.5, bottom);
    for (double edge : rowEdges)
        if (edge <= bottom) canvas.line(f.left, std::round(edge) + 0.5, right, std::round(edge) + 0.5);
    if (fixedRight > 0 && fixedRight <= right) canvas.line(std::round(fixedRight) - 1.5, f.top, std::round(fixedRight) - 1.5, bottom);
    if (fixedBottom > 0 && fixedBottom <= bottom) canvas.line(f.left, std::round(fixedBottom) - 1.5, right, std::round(fixedBottom) - 1.5);

    double rowsPassed = 0, colsPassed = 0;
    for (int r = fixedRows; r < rowOrder.first && r < rows; ++r) rowsPassed += height(r);
    for (int c = fixedCols; c < colOrder.first && c < cols; ++c) colsPassed += width(c);
    if (vBar) paintScrollBar(canvas, areaRight, f.top, areaBottom - f.top, false, areaBottom - f.top, wholeHeight, rowsPassed);
    if (hBar) paintScrollBar(canvas, f.left, areaBottom, areaRight - f.left, true, areaRight - f.left, wholeWidth, colsPassed);
}

} // namespace pv::chart
