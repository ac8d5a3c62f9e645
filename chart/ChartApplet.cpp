/*
 * Holds one chart's class, styles and contents, and turns them into pictures, image maps and
 * documents. The image map, the hit test and the count of whole cells each draw the model afresh
 * and read its hit areas, so they follow the current size and styles. Edits to cells, labels and
 * titles end in contentsEdited, which passes the data shape to the styles and marks the contents
 * text stale until XmlContents rewrites it. The style text is reused while the style revision and
 * class match those noted with it.
 */
#include "chart/ChartApplet.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "base/TextUtil.h"
#include "chart/ChartDrawing.h"
#include "chart/FormatXml.h"
#include "chart/SampleContents.h"
#include "chart/StyleDocument.h"

#include <algorithm>
#include <set>

namespace pv::chart {

namespace {

[[noreturn]] void outOfRange(const std::string& what, int index) {
    throw DtcError(ErrIndexOutOfRange, "Subscript out of range: " + what + " " + std::to_string(index), "ChartApplet");
}

// Names are in upper case because GetImageMap lowers them itself when asked; Rect takes the
// default branch.
const char* shapeName(HitArea::Shape shape) {
    switch (shape) {
    case HitArea::Circle: return "CIRCLE";
    case HitArea::Poly: return "POLY";
    default: return "RECT";
    }
}

} // namespace

// The styles must exist before contentsEdited runs, as it hands them the shape of the sample data.
ChartApplet::ChartApplet() : class_(ChartClasses().front()), styles_(std::make_unique<ChartStyles>()) {
    contents_ = SampleContentsFor(class_);
    contentsEdited();
}

// Clearing the stored text makes the next xmlStyle write a document from the reset styles.
void ChartApplet::UseSampleDiagram() {
    styles_->resetEverything();
    storedStyle_.clear();
}

void ChartApplet::UseSampleContents() {
    contents_ = SampleContentsFor(class_);
    contentsEdited();
}

void ChartApplet::SetDiagramClass(const std::string& name) {
    // Known classes read back in their own spelling; others are kept as given and drawn as the default.
    const auto& classes = ChartClasses();
    auto known = std::find_if(classes.begin(), classes.end(), [&](const std::string& c) { return EqualsNoCase(c, name); });
    class_ = known != classes.end() ? *known : name;
}

std::string ChartApplet::xmlStyle() const {
    // The class is compared as well as the revision because SetDiagramClass changes the class
    // without touching the styles. An empty stored text counts as none.
    if (!storedStyle_.empty() && storedRevision_ == styles_->revision() && storedClass_ == class_) return storedStyle_;
    return WriteStyleDocument(class_, *styles_);
}

void ChartApplet::setXmlStyle(const std::string& document) {
    // The reader works on a copy, so that the class it leaves there still goes through
    // SetDiagramClass and gets its known spelling.
    std::string chartClass = class_;
    ReadStyleDocument(document, chartClass, *styles_);
    SetDiagramClass(chartClass);
    storedStyle_ = document;
    // Noted after the reading, which itself fills the styles; a revision taken earlier could make
    // the text just stored look outdated at once.
    storedRevision_ = styles_->revision();
    storedClass_ = class_;
}

// Writes the document at most once per run of edits. The reference is to the cached member, so its
// text changes when a later edit is followed by another call, or when a new document is set.
const std::string& ChartApplet::XmlContents() const {
    if (contentsDirty_) {
        contentsText_ = WriteContentDocument(contents_);
        contentsDirty_ = false;
    }
    return contentsText_;
}

void ChartApplet::setXmlContents(const std::string& document) {
    std::string error;
    if (!trySetXmlContents(document, &error))
        throw DtcError(ErrInvalidArgument, "Not a content document: " + error, "ChartApplet.setXmlContents");
}

bool ChartApplet::trySetXmlContents(const std::string& document, std::string* error) {
    auto parsed = ParseContentDocument(document, error);
    // No member has been assigned yet, so a refused document leaves the old contents and their
    // text in place.
    if (!parsed) return false;
    contents_ = std::move(*parsed);
    // Called directly instead of through contentsEdited, which would mark the text stale and lose
    // the caller's own wording of the document.
    styles_->setDataShape(contents_.rowCount(), contents_.colCount());
    contentsText_ = document;
    contentsDirty_ = false;
    return true;
}

bool ChartApplet::isValidXmlContents(const std::string& text) const noexcept { return IsValidContentDocument(text); }

std::string ChartApplet::FormatXml(const std::string& text, bool forRuntime) const {
    return forRuntime ? FormatXmlForRuntime(text) : text;
}

void ChartApplet::setBackgroundImageURL(const std::string& url) { styles_->set("BackgroundImage", url); }

// Sizes are brought into range without an error: 0 becomes 1 and 9000 becomes 8000.
void ChartApplet::setSize(int width, int height) {
    width_ = std::clamp(width, 1, MaxSize);
    height_ = std::clamp(height, 1, MaxSize);
}

// The model carries the addresses of the styles and contents held here, so it must not outlive
// this object.
ChartModel ChartApplet::model() { return ChartModel{class_, styles_.get(), &contents_, rowSelection_, colSelection_, topRow_, leftCol_, imageFolders_}; }

// With no hit list to fill, the drawing skips collecting hit areas.
std::shared_ptr<ChartImage> ChartApplet::getChartImage() { return Drawing().draw(model(), width_, height_, nullptr); }

std::string ChartApplet::GetImageMap(const std::string& href, const std::string& target, bool lowerCase) {
    std::vector<HitArea> hits;
    Drawing().draw(model(), width_, height_, &hits);

    std::string out;
    // An href that already has a query is extended: "page?x=1" with row 2 and column 0 becomes
    // "page?x=1&row=2&col=0". The whole link is escaped only after it is joined.
    const char* joiner = href.find('?') == std::string::npos ? "?" : "&";
    // Only the markup changes case, never the values.
    auto name = [lowerCase](const char* upper) { return lowerCase ? AsciiLower(upper) : std::string(upper); };
    const std::string area = "<" + name("AREA") + " " + name("SHAPE") + "=\"", coordsName = "\" " + name("COORDS") + "=\"",
                      hrefName = "\" " + name("HREF") + "=\"", targetName = " " + name("TARGET") + "=\"",
                      altName = " " + name("ALT") + "=\"", titleName = "\" " + name("TITLE") + "=\"";
    for (const HitArea& hit : hits) {
        std::string coords;
        for (size_t i = 0; i < hit.coords.size(); ++i) coords += (i ? "," : "") + std::to_string(hit.coords[i]);
        std::string link = href + joiner + "row=" + std::to_string(hit.row) + "&col=" + std::to_string(hit.col);
        std::string label = hit.rowLabel + ", " + hit.colLabel + ": " + hit.value;
        out += area + name(shapeName(hit.shape)) + coordsName + coords + hrefName + HtmlEscaped(link) + "\"";
        if (!target.empty()) out += targetName + HtmlEscaped(target) + "\"";
        out += altName + HtmlEscaped(label) + titleName + HtmlEscaped(label) + "\">\r\n";
    }
    return out;
}

std::string ChartApplet::getForeColorAt(int index) {
    return MiscModule::ColorToHex(styles_->getStyleAt(index)->getColor());
}

// A colour text that cannot be read throws before the style is changed.
void ChartApplet::setForeColorAt(const std::string& color, int index) {
    styles_->getStyleAt(index)->set("ForeColor", MiscModule::ColorFromHex(color));
}

// The table view.

void ChartApplet::normaliseColumns() {
    size_t cells = static_cast<size_t>(contents_.rowCount()) * static_cast<size_t>(contents_.colCount());
    contents_.values.resize(cells);
}

void ChartApplet::contentsEdited() {
    styles_->setDataShape(contents_.rowCount(), contents_.colCount());
    contentsDirty_ = true;
}

std::string ChartApplet::valueAt(int row, int col) const {
    if (row < 0 || row >= rowCount()) outOfRange("row", row);
    if (col < 0 || col >= colCount()) outOfRange("column", col);
    return contents_.value(row, col);
}

void ChartApplet::setValueAt(int row, int col, const std::string& value) {
    // Called for its range check alone, which throws before anything is altered; the label setters
    // do the same.
    valueAt(row, col);
    normaliseColumns();
    contents_.values[static_cast<size_t>(row) * colCount() + col] = value;
    contentsEdited();
}

std::string ChartApplet::rowLabel(int row) const {
    if (row < 0 || row >= rowCount()) outOfRange("row", row);
    return contents_.rowLabels[row];
}

void ChartApplet::setRowLabel(int row, const std::string& label) {
    rowLabel(row);
    contents_.rowLabels[row] = label;
    contentsEdited();
}

std::string ChartApplet::colLabel(int col) const {
    if (col < 0 || col >= colCount()) outOfRange("column", col);
    return contents_.colLabel(col);
}

void ChartApplet::setColLabel(int col, const std::string& label) {
    colLabel(col);
    // The label list may be shorter than the column count, so it is filled up before it is
    // indexed.
    contents_.colLabels.resize(colCount());
    contents_.colLabels[col] = label;
    contentsEdited();
}

void ChartApplet::setRowTitle(const std::string& title) { contents_.rowTitle = title, contentsEdited(); }
void ChartApplet::setColTitle(const std::string& title) { contents_.colTitle = title, contentsEdited(); }
void ChartApplet::setValueTitle(const std::string& title) { contents_.dataTitle = title, contentsEdited(); }

void ChartApplet::insertRow(int position, const std::string& label, const std::vector<std::string>& values) {
    normaliseColumns();
    int cols = colCount();
    if (position < 0 || position > rowCount()) position = rowCount();  // nothing selected: at the end
    // Values beyond the last column are dropped, and the resize below fills missing ones with
    // empty text, so exactly one row's worth goes in.
    std::vector<std::string> row(values.begin(), values.begin() + std::min<size_t>(values.size(), cols));
    row.resize(cols);
    contents_.rowLabels.insert(contents_.rowLabels.begin() + position, label);
    // Rows lie one after another: with 3 columns, a row inserted at position 2 starts at offset 6.
    contents_.values.insert(contents_.values.begin() + static_cast<std::ptrdiff_t>(position) * cols, row.begin(), row.end());
    contentsEdited();
}

void ChartApplet::insertColumn(int position, const std::string& label, const std::vector<std::string>& values) {
    normaliseColumns();
    // Both counts are taken before the labels and values change, because the old width is needed
    // to read the old grid.
    int rows = rowCount(), cols = colCount();
    if (position < 0 || position > cols) position = cols;
    contents_.colLabels.resize(cols);
    contents_.colLabels.insert(contents_.colLabels.begin() + position, label);
    std::vector<std::string> grid;
    grid.reserve(static_cast<size_t>(rows) * (cols + 1));
    for (int r = 0; r < rows; ++r) {
        // Runs one past the last old column so that a new column at the end gets its turn. With
        // old cells a and b, position 1 gives a, new, b and position 2 gives a, b, new.
        for (int c = 0; c <= cols; ++c) {
            if (c == position)
                grid.push_back(r < static_cast<int>(values.size()) ? values[r] : std::string());
            if (c < cols) grid.push_back(contents_.values[static_cast<size_t>(r) * cols + c]);
        }
    }
    contents_.values = std::move(grid);
    contentsEdited();
}

void ChartApplet::deleteRow(int row) {
    if (row < 0 || row >= rowCount()) outOfRange("row", row);
    normaliseColumns();
    int cols = colCount();
    contents_.rowLabels.erase(contents_.rowLabels.begin() + row);
    // With 3 columns, row 1 covers offsets 3 to 5, and later rows move up by one.
    auto first = contents_.values.begin() + static_cast<std::ptrdiff_t>(row) * cols;
    contents_.values.erase(first, first + cols);
    contentsEdited();
}

void ChartApplet::deleteColumn(int col) {
    if (col < 0 || col >= colCount()) outOfRange("column", col);
    normaliseColumns();
    // The old column count is kept for the label list below, which is first brought to that length
    // so that the erased position exists.
    int rows = rowCount(), cols = colCount();
    std::vector<std::string> grid;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (c != col) grid.push_back(contents_.values[static_cast<size_t>(r) * cols + c]);
    contents_.values = std::move(grid);
    contents_.colLabels.resize(cols);
    contents_.colLabels.erase(contents_.colLabels.begin() + col);
    contentsEdited();
}

std::optional<std::pair<int, int>> ChartApplet::cellAt(int x, int y) {
    std::vector<HitArea> hits;
    Drawing().draw(model(), width_, height_, &hits);
    for (const HitArea& hit : hits) {
        // Only rectangles that stand for a value count; areas with a negative row or column are
        // passed over.
        if (hit.shape != HitArea::Rect || hit.coords.size() != 4 || hit.row < 0 || hit.col < 0) continue;
        // The right and bottom edges are excluded, so a point on the border of two adjoining cells
        // belongs to just one: a cell from 10 to 50 holds x 49 but not 50.
        if (x >= hit.coords[0] && x < hit.coords[2] && y >= hit.coords[1] && y < hit.coords[3]) return std::pair{hit.row, hit.col};
    }
    return std::nullopt;
}

void ChartApplet::selectCell(int row, int col) {
    // Clamped before the cast so that a large index does not wrap to a negative one. The selection
    // is not checked against the table's size.
    rowSelection_ = static_cast<int16_t>(std::clamp(row, -1, 32767));
    colSelection_ = static_cast<int16_t>(std::clamp(col, -1, 32767));
    // The listener runs after both members are set, and also when the same cell is selected again.
    if (selectionChanged_) selectionChanged_();
}

void ChartApplet::scrollTable(int topRow, int leftCol) {
    // The inner max keeps the upper bound at 0 for an empty table, as clamp needs bounds in order.
    topRow_ = std::clamp(topRow, 0, std::max(0, rowCount() - 1));
    leftCol_ = std::clamp(leftCol, 0, std::max(0, colCount() - 1));
}

std::pair<int, int> ChartApplet::wholeCellsInView() {
    std::vector<HitArea> hits;
    Drawing().draw(model(), width_, height_, &hits);
    const int fixedRows = std::max(0, styles_->number("FixedRows")), fixedCols = std::max(0, styles_->number("FixedCols"));
    // Sets, because a row yields one area per column and must count once.
    std::set<int> rows, cols;
    for (const HitArea& hit : hits) {
        if (hit.coords.size() != 4) continue;
        // Height decides for rows and width for columns, separately: at height 300 a row ending at
        // 290 counts and one ending at 310 does not, even if its cells are cut at the right.
        if (hit.row >= fixedRows && hit.coords[3] <= height_) rows.insert(hit.row);
        if (hit.col >= fixedCols && hit.coords[2] <= width_) cols.insert(hit.col);
    }
    // Gives 1 when cells exist but none fits whole, and 0 only when there are no rows or columns
    // at all.
    auto atLeastOne = [](const std::set<int>& shown, int count) { return std::max(static_cast<int>(shown.size()), count > 0 ? 1 : 0); };
    return {atLeastOne(rows, rowCount()), atLeastOne(cols, colCount())};
}

} // namespace pv::chart
