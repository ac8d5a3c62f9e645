/*
 * Shows the engine's table as a picture with two scroll bars and lets mouse and keys select cells.
 * The engine holds the scroll position and the selection. Input on the picture leads to select,
 * movement of a bar leads to scrollTo, and fitScrollBars then sets the bars from the engine again.
 * Scrolling redraws the picture here, while a selection leaves the redrawing to the owner's
 * listener.
 */
#include "content/CellGrid.h"

#include "chart/ChartApplet.h"
#include "pages/EnginePicture.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace pv::content {

namespace {
const char* const Source = "DsTableContentsComponent";
}

// Being nested, it may use the grid's private bars and page sizes. The grid is also its parent
// widget, so the reference stays valid for the picture's life.
class CellGrid::Picture : public pages::EnginePicture {
public:
    Picture(std::shared_ptr<chart::ChartApplet> engine, CellGrid& grid, QLineEdit* value)
        : EnginePicture(std::move(engine), &grid), grid_(grid), value_(value) {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        setFocus();
        ui::Guarded(
            [&] {
                QPoint at = event->position().toPoint();
                // A click that hits no cell takes the focus but leaves the selection alone.
                if (auto cell = engine().cellAt(at.x(), at.y())) grid_.select(cell->first, cell->second);
            },
            Source);
    }

    void keyPressEvent(QKeyEvent* event) override {
        chart::ChartApplet& tbl = engine();
        int row = tbl.RowSelection(), col = tbl.ColSelection();
        switch (event->key()) {
        case Qt::Key_Up: row -= 1; break;
        case Qt::Key_Down: row += 1; break;
        case Qt::Key_Left: col -= 1; break;
        case Qt::Key_Right: col += 1; break;
        case Qt::Key_PageUp: row -= grid_.wholeRows_; break;
        case Qt::Key_PageDown: row += grid_.wholeRows_; break;
        // The comma ends the conditional: the column goes to 0 in either case, the row only with
        // Control.
        case Qt::Key_Home: row = event->modifiers() & Qt::ControlModifier ? 0 : row, col = 0; break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier) row = tbl.rowCount() - 1;
            col = tbl.colCount() - 1;
            break;
        default:
            // Without a selected cell, or for keys that print nothing, the event goes to the base
            // class.
            if (!event->text().isEmpty() && event->text().at(0).isPrint() && row >= 0 && col >= 0) {
                // Typing on a cell replaces its value, as in a spreadsheet.
                value_->setFocus();
                // Selecting the old text first makes the forwarded key replace it instead of
                // adding to it.
                value_->selectAll();
                QApplication::sendEvent(value_, event);
                return;
            }
            return EnginePicture::keyPressEvent(event);
        }
        // An empty table would give std::clamp an upper bound of -1 below its lower bound of 0,
        // which is undefined.
        if (tbl.rowCount() == 0 || tbl.colCount() == 0) return;
        // Moves past an edge stop at it: with 10 rows, Page Down by 5 from row 8 gives 13, clamped
        // to 9.
        ui::Guarded([&] { grid_.select(std::clamp(row, 0, tbl.rowCount() - 1), std::clamp(col, 0, tbl.colCount() - 1)); },
                    Source);
    }

    void wheelEvent(QWheelEvent* event) override {
        // Shift turns the wheel sideways, as elsewhere.
        bool sideways = event->modifiers() & Qt::ShiftModifier || std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y());
        // The bar turns the wheel into a value change, which comes back through scrollTo.
        QApplication::sendEvent(sideways ? grid_.cols_ : grid_.rows_, event);
    }

    void resizeEvent(QResizeEvent* event) override {
        EnginePicture::resizeEvent(event);
        // A new size changes how many whole cells fit, and with it the ranges and page steps.
        grid_.fitScrollBars();
    }

private:
    CellGrid& grid_;
    QLineEdit* value_;
};

CellGrid::CellGrid(std::shared_ptr<chart::ChartApplet> engine, QLineEdit* valueField, QWidget* parent)
    : QWidget(parent), engine_(std::move(engine)) {
    picture_ = new Picture(engine_, *this, valueField);
    picture_->setObjectName("tbl");
    rows_ = new QScrollBar(Qt::Vertical, this);
    rows_->setObjectName("vsbRows");
    cols_ = new QScrollBar(Qt::Horizontal, this);
    cols_->setObjectName("hsbCols");
    // Keeps the keyboard with the picture, which handles the arrow and page keys itself.
    for (QScrollBar* bar : {rows_, cols_}) bar->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(picture_);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picture_, 0, 0);
    layout->addWidget(rows_, 0, 1);
    layout->addWidget(cols_, 1, 0);

    // One handler serves both bars and reads both values, so moving one bar keeps the other's
    // position.
    auto scrolled = [this] { ui::Guarded([this] { scrollTo(rows_->value(), cols_->value()); }, Source); };
    connect(rows_, &QScrollBar::valueChanged, this, scrolled);
    connect(cols_, &QScrollBar::valueChanged, this, scrolled);
}

void CellGrid::refresh() {
    picture_->refresh();
    fitScrollBars();
}

void CellGrid::fitScrollBars() {
    auto [rows, cols] = engine_->wholeCellsInView();
    // At least 1 even when no whole cell fits. With 0, select would compute a top of row + 1 and
    // scroll past the cell it should show.
    wholeRows_ = std::max(1, rows), wholeCols_ = std::max(1, cols);
    // Ranges set here move no view: the engine already shows where the bars are.
    QSignalBlocker holdRows(rows_), holdCols(cols_);
    // With 20 rows and 8 in view the last top row is 12, which shows rows 12 to 19.
    rows_->setRange(0, std::max(0, engine_->rowCount() - wholeRows_));
    rows_->setPageStep(wholeRows_);
    cols_->setRange(0, std::max(0, engine_->colCount() - wholeCols_));
    cols_->setPageStep(wholeCols_);
    // setValue clamps to the range just set, so the ranges must come first. The comparison below
    // relies on that clamping.
    rows_->setValue(engine_->tableTopRow());
    cols_->setValue(engine_->tableLeftCol());
    rows_->setEnabled(rows_->maximum() > 0);
    cols_->setEnabled(cols_->maximum() > 0);
    // With 20 rows, 8 in view and the engine at row 15, the bar stops at 12 and the engine must
    // follow. The blocked signals will not tell it, so it is scrolled directly.
    if (rows_->value() != engine_->tableTopRow() || cols_->value() != engine_->tableLeftCol()) {
        // The table became shorter or the view larger: show its end, not empty space.
        engine_->scrollTable(rows_->value(), cols_->value());
        picture_->refresh();
    }
}

void CellGrid::scrollTo(int topRow, int leftCol) {
    // Nothing is redrawn when the engine already stands at this position.
    if (topRow == engine_->tableTopRow() && leftCol == engine_->tableLeftCol()) return;
    engine_->scrollTable(topRow, leftCol);
    refresh();
}

// Scrolls only as far as needed to bring the cell into view. With top 5 and 8 whole rows, rows 5
// to 12 show: row 14 moves top to 7, row 3 moves it to 3. The indexes are not checked here, so
// callers pass cells that exist.
void CellGrid::select(int row, int col) {
    int top = engine_->tableTopRow(), left = engine_->tableLeftCol();
    if (row < top) top = row;
    if (row >= top + wholeRows_) top = row - wholeRows_ + 1;
    if (col < left) left = col;
    if (col >= left + wholeCols_) left = col - wholeCols_ + 1;
    // Must come before selectCell, whose listener redraws and would otherwise show the old scroll
    // position.
    engine_->scrollTable(top, left);
    // The selection's listener (the grid's owner) draws the table anew.
    engine_->selectCell(row, col);
}

} // namespace pv::content
