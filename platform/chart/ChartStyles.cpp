/*
 * Holds a chart's styles: axes, fonts, number formats, series, and the sizes of single rows and
 * columns. The style objects share one revision counter with the chart, which is also raised here
 * when a size changes or everything is reset. Series styles are made on demand, while sizes are
 * kept only for rows and columns that have their own.
 */
#include "platform/chart/ChartStyles.h"

#include "engine/DtcError.h"
#include "platform/chart/StyleSchemas.h"

namespace pv::chart {

namespace {
// The limit is the last index allowed, not a count, hence MaxSeries - 1 for series.
void checkIndex(int index, int limit, const char* what) {
    if (index < 0 || index > limit)
        throw DtcError(ErrIndexOutOfRange,
                       std::string("Subscript out of range: ") + what + " " + std::to_string(index), "ChartStyles");
}
} // namespace

SeriesStyle::SeriesStyle(std::shared_ptr<StyleRevision> revision, int32_t paletteColor)
    : StyleObject(schema::Series(), std::move(revision)), paletteColor_(paletteColor) {}

int32_t SeriesStyle::getColor() const { return hasOwnColor() ? get("ForeColor").asLong() : paletteColor_; }

FontStyle::FontStyle(std::shared_ptr<StyleRevision> revision) : StyleObject(schema::Font(), std::move(revision)) {}

std::vector<std::string> FontStyle::getFontList() {
    return {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif",
            "Liberation Mono", "Sans", "Serif", "Monospace"};
}

// The base class is built first, so its revision handle exists when revision_ copies it;
// resetEverything then passes it to the parts.
ChartStyles::ChartStyles()
    : StyleObject(schema::Styles(), std::make_shared<StyleRevision>()), revision_(revisionHandle()) {
    resetEverything();
}

// The parts are replaced, not cleared: a pointer obtained earlier keeps its old object alive, but
// changes to it no longer reach these styles.
void ChartStyles::resetEverything() {
    resetAll();
    xAxis_ = std::make_shared<AxisStyle>(schema::CategoryAxis(), revision_);
    yAxis_ = std::make_shared<AxisStyle>(schema::ValueAxis(), revision_);
    yAxis2_ = std::make_shared<AxisStyle>(schema::ValueAxis(), revision_);
    zExtent_ = std::make_shared<StyleObject>(schema::ZExtent(), revision_);
    font_ = std::make_shared<FontStyle>(revision_);
    inputValueFormat_ = std::make_shared<NumberFormatStyle>(revision_);
    inputLabelFormat_ = std::make_shared<NumberFormatStyle>(revision_);
    tableFormat_ = std::make_shared<NumberFormatStyle>(revision_);
    series_.clear();
    rowHeights_.clear();
    colWidths_.clear();
    ++revision_->value;
}

std::shared_ptr<SeriesStyle> ChartStyles::getStyleAt(int index) {
    checkIndex(index, MaxSeries - 1, "series");
    // Fills every gap up to the index, so each series gets the palette colour of its own position:
    // asking for 2 first creates 0, 1 and 2.
    while (static_cast<int>(series_.size()) <= index)
        series_.push_back(std::make_shared<SeriesStyle>(revision_, PaletteColor(static_cast<int>(series_.size()))));
    return series_[index];
}

bool ChartStyles::hasRowHeight(int row) const { return rowHeights_.count(row) > 0; }
// The default is looked up at each call, so changing it affects every row without a height of its
// own.
int16_t ChartStyles::getRowHeight(int row) const {
    auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? static_cast<int16_t>(number("DefaultRowHeight")) : it->second;
}
void ChartStyles::rowHeight(int row, int16_t height) {
    checkIndex(row, MaxSizedIndex, "row");
    // A negative height removes the row's own height; 0 is stored as a real height.
    if (height < 0)
        rowHeights_.erase(row);
    else
        rowHeights_[row] = height;
    ++revision_->value;
}

bool ChartStyles::hasColWidth(int col) const { return colWidths_.count(col) > 0; }
int16_t ChartStyles::getColWidth(int col) const {
    auto it = colWidths_.find(col);
    return it == colWidths_.end() ? static_cast<int16_t>(number("DefaultColWidth")) : it->second;
}
void ChartStyles::colWidth(int col, int16_t width) {
    checkIndex(col, MaxSizedIndex, "column");
    // As for rows, a negative width returns the column to the default.
    if (width < 0)
        colWidths_.erase(col);
    else
        colWidths_[col] = width;
    ++revision_->value;
}

int32_t ChartStyles::PaletteColor(int index) {
    // Colour numbers (red in the lowest byte) of a palette that stays apart for the colour-blind.
    static const int32_t palette[] = {0xB47734, 0x0E7FFF, 0x2CA02C, 0x2827D6, 0xBD6794,
                                      0x4B568C, 0xC277E3, 0x7F7F7F, 0x22BDBC, 0xCFBE17};
    // The colours repeat after ten: series 12 looks like series 2. The first entry, 0xB47734, is
    // red 0x34, green 0x77, blue 0xB4.
    return palette[index % 10];
}

} // namespace pv::chart
