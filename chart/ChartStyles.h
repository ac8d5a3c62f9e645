#pragma once
// The styles object of a chart engine: the chart's look, reached member by member by the property
// pages, with its live sub-objects (axes, series styles, depth offset, font, number formats) and
// the heights and widths of single rows and columns of the table view.

#include "chart/NumberFormatStyle.h"
#include "chart/StyleObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv::chart {

class AxisStyle : public StyleObject {
public:
    AxisStyle(const std::vector<MemberSpec>& schema, std::shared_ptr<StyleRevision> revision)
        : StyleObject(schema, revision), labelFormat_(std::make_shared<NumberFormatStyle>(revision)) {}
    std::shared_ptr<NumberFormatStyle> labelFormat() const { return labelFormat_; }

private:
    std::shared_ptr<NumberFormatStyle> labelFormat_;
};

class SeriesStyle : public StyleObject {
public:
    SeriesStyle(std::shared_ptr<StyleRevision> revision, int32_t paletteColor);
    // The colour the series is drawn with: its own, else the palette's.
    int32_t getColor() const;
    bool hasOwnColor() const { return !get("ForeColor").isNull() && get("ForeColor").asLong() != 0; }

private:
    int32_t paletteColor_;
};

class FontStyle : public StyleObject {
public:
    explicit FontStyle(std::shared_ptr<StyleRevision> revision);
    static std::vector<std::string> getFontList();
};

class ChartStyles : public StyleObject {
public:
    static constexpr int MaxSeries = 1024;
    static constexpr int MaxSizedIndex = 32767;

    ChartStyles();

    std::shared_ptr<AxisStyle> xAxis() const { return xAxis_; }
    std::shared_ptr<AxisStyle> yAxis() const { return yAxis_; }
    std::shared_ptr<AxisStyle> yAxis2() const { return yAxis2_; }
    std::shared_ptr<StyleObject> zExtent() const { return zExtent_; }
    std::shared_ptr<FontStyle> Font() const { return font_; }
    std::shared_ptr<NumberFormatStyle> inputValueFormat() const { return inputValueFormat_; }
    std::shared_ptr<NumberFormatStyle> inputLabelFormat() const { return inputLabelFormat_; }
    std::shared_ptr<NumberFormatStyle> tableFormat() const { return tableFormat_; }
    // The sub-objects as documents and paths name them, without regard to case: "xAxis", "yAxis",
    // "yAxis2"; "inputValueFormat", "inputLabelFormat", "tableFormat". Null for other names.
    static constexpr const char* AxisNames[] = {"xAxis", "yAxis", "yAxis2"};
    static constexpr const char* FormatNames[] = {"inputValueFormat", "inputLabelFormat", "tableFormat"};
    std::shared_ptr<AxisStyle> axisNamed(std::string_view name) const;
    std::shared_ptr<NumberFormatStyle> formatNamed(std::string_view name) const;

    // The upper bound of the series list: the number of series the data holds, the document's
    // columns or, with the data transposed, its rows. The engine hands over the shape of its
    // contents whenever they change, so the bound is right before anything is drawn.
    int seriesUpperBound() const { return boolean("IsTransposed") ? dataRows_ : dataCols_; }
    void setDataShape(int rows, int cols) { dataRows_ = rows, dataCols_ = cols; }
    // The style of series `index` (from 0), made on first use.
    std::shared_ptr<SeriesStyle> getStyleAt(int index);
    // The styles made so far, for writing the style document.
    const std::vector<std::shared_ptr<SeriesStyle>>& madeSeriesStyles() const { return series_; }

    bool hasRowHeight(int row) const;
    int16_t getRowHeight(int row) const;
    void rowHeight(int row, int16_t height);  // -1: no height of its own
    bool hasColWidth(int col) const;
    int16_t getColWidth(int col) const;
    void colWidth(int col, int16_t width);
    const std::map<int, int16_t>& rowHeights() const { return rowHeights_; }
    const std::map<int, int16_t>& colWidths() const { return colWidths_; }

    // Every member and sub-object back to its initial value.
    void resetEverything();
    unsigned long revision() const { return revisionHandle()->value; }

    // The colour series `index` takes when it has none of its own (see SeriesPalette.h).
    static int32_t PaletteColor(int index);

private:
    std::shared_ptr<AxisStyle> xAxis_, yAxis_, yAxis2_;
    std::shared_ptr<StyleObject> zExtent_;
    std::shared_ptr<FontStyle> font_;
    std::shared_ptr<NumberFormatStyle> inputValueFormat_, inputLabelFormat_, tableFormat_;
    std::vector<std::shared_ptr<SeriesStyle>> series_;
    int dataRows_ = 0, dataCols_ = 0;
    std::map<int, int16_t> rowHeights_, colWidths_;
};

} // namespace pv::chart
