#pragma once
// The chart engine: one chart's class, styles and data, drawn at the engine's size to an image
// with an HTML image map, and the table view's editing operations.

#include "chart/ChartDescription.h"
#include "chart/ChartImage.h"
#include "chart/ChartModel.h"
#include "chart/ChartStyles.h"
#include "chart/ContentDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pv::chart {

class ChartApplet {
public:
    static constexpr const char* ClassId = "Plotvane3D.ChartApplet";
    static constexpr int MaxSize = 8000;  // pixels along either side of a drawing

    ChartApplet();

    // Resources: the engine carries its own fonts list and samples, so a missing or incomplete
    // folder changes nothing.
    void Load(const std::string& /*folder*/) {}
    void UseSampleDiagram();
    void UseSampleContents();

    std::vector<std::string> getCharts() const { return ChartClasses(); }
    void SetDiagramClass(const std::string& name);
    const std::string& DiagramClass() const { return class_; }

    // Reads back as stored until a style member changes; then the document is written anew.
    std::string xmlStyle() const;
    void setXmlStyle(const std::string& document);

    const std::string& XmlContents() const;
    // Throws DtcError for a text that is no content document; the engine keeps what it had.
    void setXmlContents(const std::string& document);
    // As setXmlContents, but a text that is no content document gives false (and the reason in
    // `error` when asked) instead of an exception, so that a caller needs no parse of its own first.
    bool trySetXmlContents(const std::string& document, std::string* error = nullptr);
    bool isValidXmlContents(const std::string& text) const noexcept;
    const ContentDocument& contents() const { return contents_; }

    int16_t RowSelection() const { return rowSelection_; }
    void RowSelection(int16_t row) { rowSelection_ = row; }
    int16_t ColSelection() const { return colSelection_; }
    void ColSelection(int16_t col) { colSelection_ = col; }

    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    void Refresh() { ++refreshCount_; }
    int refreshCount() const { return refreshCount_; }

    // The text as run-time HTML embeds it (see FormatXml.h); with false, the text unchanged.
    std::string FormatXml(const std::string& text, bool forRuntime) const;
    void setBackgroundImageURL(const std::string& url);
    // The folders a local background image may be read from, the first where relative addresses
    // start (the page's); none, as at first: no local image is drawn.
    void setImageFolders(std::vector<std::string> folders) { imageFolders_ = std::move(folders); }

    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    std::shared_ptr<ChartImage> getChartImage();
    // One <AREA> line per drawn data element, linking to href with the cell's row and column; in
    // lower case, as HTML5 pages write their markup, when `lowerCase`.
    std::string GetImageMap(const std::string& href, const std::string& target, bool lowerCase = false);
    // The chart's name and data for readers who cannot see the picture.
    ChartDescription Describe() { return DescribeChart(model()); }

    ChartStyles& getStyles() { return *styles_; }
    std::string getForeColorAt(int index);
    void setForeColorAt(const std::string& color, int index);
    void doLayout() {}
    bool Validate() const { return true; }

    // The table view's editing operations.
    int rowCount() const { return contents_.rowCount(); }
    int colCount() const { return contents_.colCount(); }
    std::string valueAt(int row, int col) const;
    void setValueAt(int row, int col, const std::string& value);
    std::string rowLabel(int row) const;
    void setRowLabel(int row, const std::string& label);
    std::string colLabel(int col) const;
    void setColLabel(int col, const std::string& label);
    std::string rowTitle() const { return contents_.rowTitle; }
    std::string colTitle() const { return contents_.colTitle; }
    std::string valueTitle() const { return contents_.dataTitle; }
    void setRowTitle(const std::string& title);
    void setColTitle(const std::string& title);
    void setValueTitle(const std::string& title);
    void insertRow(int position, const std::string& label, const std::vector<std::string>& values);
    void insertColumn(int position, const std::string& label, const std::vector<std::string>& values);
    void deleteRow(int row);
    void deleteColumn(int col);
    // Selects a cell as the author's click does, and tells the listener.
    void selectCell(int row, int col);
    // The cell drawn at a point of the drawing at the engine's size (row and column); nothing
    // where no value is drawn.
    std::optional<std::pair<int, int>> cellAt(int x, int y);
    void onSelectionChanged(std::function<void()> listener) { selectionChanged_ = std::move(listener); }
    // Scrolls the table view so that its scrolling part starts at this row and column (pictures
    // show it from the start).
    void scrollTable(int topRow, int leftCol);
    int tableTopRow() const { return topRow_; }
    int tableLeftCol() const { return leftCol_; }
    // How many rows and columns of the table's scrolling part are drawn whole at the engine's size
    // (at least one of each while there are any).
    std::pair<int, int> wholeCellsInView();

private:
    ChartModel model();
    void contentsEdited();
    void normaliseColumns();

    std::string class_;
    std::unique_ptr<ChartStyles> styles_;
    mutable std::string storedStyle_;
    mutable unsigned long storedRevision_ = 0;
    std::string storedClass_;
    ContentDocument contents_;
    mutable std::string contentsText_;
    mutable bool contentsDirty_ = false;
    int16_t rowSelection_ = -1, colSelection_ = -1;
    int topRow_ = 0, leftCol_ = 0;
    std::vector<std::string> imageFolders_;
    bool visible_ = true;
    int refreshCount_ = 0;
    int width_ = 400, height_ = 300;
    std::function<void()> selectionChanged_;
};

} // namespace pv::chart
