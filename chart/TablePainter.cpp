// The table view: the document's labels and values in a grid, with the table styles' sizes,
// number format, negative colour and selection.

#include "chart/ChartPainters.h"

#include "base/MiscModule.h"

#include <algorithm>
#include <cmath>

namespace pv::chart {

void PaintTable(const Frame& f) {
    ChartStyles& styles = f.styles;
    Canvas& canvas = f.canvas;
    const ContentDocument& doc = f.document;
    int rows = doc.rowCount(), cols = doc.colCount();
    bool rowLabels = styles.boolean("bshowRowLabels"), colLabels = styles.boolean("bshowColLabels");
    double labelWidth = rowLabels ? std::max<int>(0, styles.number("RowLabelWidth")) : 0;
    double labelHeight = colLabels ? std::max<int>(0, styles.number("ColLabelHeight")) : 0;
    // Column widths: the styles' own, or with automatic sizing as wide as the column's texts
    // (all as wide as the widest when columns are equal), widened to fill the width there is.
    std::vector<double> widths(cols);
    const bool autoSize = styles.boolean("doAutoResize"), equal = styles.boolean("EqualCols");
    double autoTotal = 0, ownTotal = 0, widest = 0;
    for (int c = 0; c < cols; ++c) {
        if (!autoSize || styles.hasColWidth(c)) {
            widths[c] = std::max<double>(1, styles.getColWidth(c));
            ownTotal += widths[c];
            continue;
        }
        canvas.font(1.0, true);
        double w = canvas.textWidth(doc.colLabel(c));
        canvas.font();
        // A sample of the rows is enough to size a column, however long the table.
        for (int r = 0; r < std::min(rows, 1000); ++r) w = std::max(w, canvas.textWidth(styles.tableFormat()->Format(doc.value(r, c))));
        widths[c] = w + 12;
        widest = std::max(widest, widths[c]);
    }
    for (int c = 0; c < cols; ++c)
        if (autoSize && !styles.hasColWidth(c)) {
            if (equal) widths[c] = widest;
            autoTotal += widths[c];
        }
    // Sized columns share out the width there is: widened to fill it, or narrowed (texts then
    // shortened) so that every column stays in view, down to a width that still shows a few letters.
    double spare = (f.right - f.left) - labelWidth - ownTotal - autoTotal;
    if (autoSize && autoTotal > 0 && spare != 0)
        for (int c = 0; c < cols; ++c)
            if (!styles.hasColWidth(c)) widths[c] = std::max(std::min(widths[c], 30.0), widths[c] * (1 + spare / autoTotal));
    auto width = [&](int c) { return widths[c]; };
    auto height = [&](int r) { return std::max<double>(1, styles.getRowHeight(r)); };

    Rgb fore = f.foreColor(), grid = FromColorText(styles.text("GridColor"));
    Rgb selectBack = FromColorText(styles.text("SelectionBackColor"));
    Rgb selectFore = FromColorText(styles.text("SelectionForeColor"));
    bool redNegative = styles.text("negativeForeColor") != "null";
    int mode = styles.number("SelectionMode");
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
    canvas.rect(f.left, f.top, f.right - f.left, f.bottom - f.top, true);
    // Labels.
    Rgb header{0.93, 0.93, 0.93};
    if (colLabels) {
        double x = f.left + labelWidth;
        canvas.font(1.0, true);
        for (int c = 0; c < cols && x < f.right; x += width(c), ++c) {
            canvas.color(header);
            canvas.rect(x, f.top, width(c), labelHeight, true);
            canvas.color(fore);
            canvas.text(canvas.fit(doc.colLabel(c), width(c) - 6), x + width(c) / 2, f.top + labelHeight / 2, 0.5, 0.5);
        }
        canvas.font();
        if (rowLabels) {
            canvas.color(header);
            canvas.rect(f.left, f.top, labelWidth, labelHeight, true);
            canvas.color(fore);
            canvas.text(canvas.fit(doc.rowTitle, labelWidth - 6), f.left + 3, f.top + labelHeight / 2, 0, 0.5);
        }
    }
    double y = f.top + labelHeight;
    for (int r = 0; r < rows && y < f.bottom; y += height(r), ++r) {
        if (rowLabels) {
            canvas.color(header);
            canvas.rect(f.left, y, labelWidth, height(r), true);
            canvas.color(fore);
            canvas.text(canvas.fit(doc.rowLabels[r], labelWidth - 6), f.left + 3, y + height(r) / 2, 0, 0.5);
        }
        double x = f.left + labelWidth;
        for (int c = 0; c < cols && x < f.right; x += width(c), ++c) {
            const std::string& raw = doc.value(r, c);
            bool isSelected = selected(r, c);
            if (isSelected) {
                canvas.color(selectBack);
                canvas.rect(x, y, width(c), height(r), true);
            }
            auto number = MiscModule::ParseDecimal(raw);
            Rgb ink = isSelected ? selectFore : (redNegative && number && *number < 0 ? Rgb{0.8, 0, 0} : fore);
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
    // Grid lines over everything drawn.
    canvas.color(grid);
    double right = f.left + labelWidth, bottom = f.top + labelHeight;
    for (int c = 0; c < cols && right < f.right; ++c) right += width(c);
    for (int r = 0; r < rows && bottom < f.bottom; ++r) bottom += height(r);
    right = std::min(right, f.right);
    bottom = std::min(bottom, f.bottom);
    double x = f.left + labelWidth;
    for (int c = 0; c <= cols && x <= right; ++c) {
        canvas.line(std::round(x) + 0.5, f.top, std::round(x) + 0.5, bottom);
        if (c < cols) x += width(c);
    }
    y = f.top + labelHeight;
    for (int r = 0; r <= rows && y <= bottom; ++r) {
        canvas.line(f.left, std::round(y) + 0.5, right, std::round(y) + 0.5);
        if (r < rows) y += height(r);
    }
}

} // namespace pv::chart
