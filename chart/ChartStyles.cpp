/*
 * Manages a chart's styles: a schema-based object that owns axes, formats, font and series styles,
 * plus sparse maps of row and column sizes. The sub-objects are built with the styles object's own
 * revision handle, so they share one revision with it. Series styles are made on demand, while the
 * other sub-objects exist from construction on and are replaced together by a reset.
 */
#include "chart/ChartStyles.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "chart/SeriesPalette.h"
#include "chart/StyleSchemas.h"

#include <iterator>

namespace pv::chart {

namespace {
// The limit is itself a valid index, which is why getStyleAt passes MaxSeries - 1: 1023 is
// accepted and 1024 throws.
void checkIndex(int index, int limit, const char* what) {
    if (index < 0 || index > limit)
        throw DtcError(ErrIndexOutOfRange,
                       std::string("Subscript out of range: ") + what + " " + std::to_string(index), "ChartStyles");
}
} // namespace

SeriesStyle::SeriesStyle(std::shared_ptr<StyleRevision> revision, int32_t paletteColor)
    : StyleObject(schema::Series(), std::move(revision)), paletteColor_(paletteColor) {}

// A ForeColor of null or 0 counts as no colour of its own, so the palette colour applies.
int32_t SeriesStyle::getColor() const { return hasOwnColor() ? get("ForeColor").asLong() : paletteColor_; }

FontStyle::FontStyle(std::shared_ptr<StyleRevision> revision) : StyleObject(schema::Font(), std::move(revision)) {}

std::vector<std::string> FontStyle::getFontList() {
    return {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif",
            "Liberation Mono", "Sans", "Serif", "Monospace"};
}

ChartStyles::ChartStyles()
    : StyleObject(schema::Styles(), std::make_shared<StyleRevision>()) {
    resetEverything();
}

// Sub-objects are replaced, not cleared: a pointer fetched before the reset still refers to the
// old object, which no longer belongs to these styles. The data shape is kept, as it describes the
// contents and not the look.
void ChartStyles::resetEverything() {
    resetAll();
    xAxis_ = std::make_shared<AxisStyle>(schema::CategoryAxis(), revisionHandle());
    yAxis_ = std::make_shared<AxisStyle>(schema::ValueAxis(), revisionHandle());
    yAxis2_ = std::make_shared<AxisStyle>(schema::ValueAxis(), revisionHandle());
    zExtent_ = std::make_shared<StyleObject>(schema::ZExtent(), revisionHandle());
    font_ = std::make_shared<FontStyle>(revisionHandle());
    inputValueFormat_ = std::make_shared<NumberFormatStyle>(revisionHandle());
    inputLabelFormat_ = std::make_shared<NumberFormatStyle>(revisionHandle());
    tableFormat_ = std::make_shared<NumberFormatStyle>(revisionHandle());
    series_.clear();
    rowHeights_.clear();
    colWidths_.clear();
    touch();
}

std::shared_ptr<AxisStyle> ChartStyles::axisNamed(std::string_view name) const {
    // The order must match AxisNames, because the index of the matching name picks the axis.
    const std::shared_ptr<AxisStyle> axes[] = {xAxis_, yAxis_, yAxis2_};
    for (size_t i = 0; i < std::size(AxisNames); ++i)
        if (EqualsNoCase(name, AxisNames[i])) return axes[i];
    return nullptr;
}

std::shared_ptr<NumberFormatStyle> ChartStyles::formatNamed(std::string_view name) const {
    // The order must match FormatNames in the same way.
    const std::shared_ptr<NumberFormatStyle> formats[] = {inputValueFormat_, inputLabelFormat_, tableFormat_};
    for (size_t i = 0; i < std::size(FormatNames); ++i)
        if (EqualsNoCase(name, FormatNames[i])) return formats[i];
    return nullptr;
}

std::shared_ptr<SeriesStyle> ChartStyles::getStyleAt(int index) {
    checkIndex(index, MaxSeries - 1, "series");
    // The list has no gaps: asking for series 3 first makes styles 0 to 3, each with the palette
    // colour of its own position.
    while (static_cast<int>(series_.size()) <= index)
        series_.push_back(
            std::make_shared<SeriesStyle>(revisionHandle(), PaletteColor(static_cast<int>(series_.size()))));
    return series_[index];
}

namespace {
int16_t sizeOf(const std::map<int, int16_t>& sizes, int index, int32_t fallback) {
    auto it = sizes.find(index);
    return it == sizes.end() ? static_cast<int16_t>(fallback) : it->second;
}
// A size below 0 drops the row's or column's own size.
void setSize(std::map<int, int16_t>& sizes, int index, int16_t size) {
    // A size of 0 is stored as a real size; only negative ones remove the entry, and removing an
    // absent one does nothing.
    if (size < 0)
        sizes.erase(index);
    else
        sizes[index] = size;
}
} // namespace

bool ChartStyles::hasRowHeight(int row) const { return rowHeights_.count(row) > 0; }
// The default is looked up at each call, so changing DefaultRowHeight affects every row without an
// entry. Reading does not check the index.
int16_t ChartStyles::getRowHeight(int row) const { return sizeOf(rowHeights_, row, number("DefaultRowHeight")); }
void ChartStyles::rowHeight(int row, int16_t height) {
    // The index is checked before the map is touched, so a bad row throws and leaves sizes and
    // revision unchanged.
    checkIndex(row, MaxSizedIndex, "row");
    setSize(rowHeights_, row, height);
    touch();
}

bool ChartStyles::hasColWidth(int col) const { return colWidths_.count(col) > 0; }
int16_t ChartStyles::getColWidth(int col) const { return sizeOf(colWidths_, col, number("DefaultColWidth")); }
void ChartStyles::colWidth(int col, int16_t width) {
    checkIndex(col, MaxSizedIndex, "column");
    setSize(colWidths_, col, width);
    touch();
}

int32_t ChartStyles::PaletteColor(int index) { return SeriesPaletteColor(index); }

} // namespace pv::chart
