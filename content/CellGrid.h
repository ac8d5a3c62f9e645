#pragma once
// The chart engine's table view as a grid an author works in: a click or the arrow and page keys
// select a cell (the view scrolls to keep it in sight), the wheel and the two scroll bars scroll,
// and what is typed on a selected cell goes to the field that edits its value. The view draws
// only the rows and columns in sight, so a long table scrolls as quickly as a short one.

#include <QWidget>

#include <memory>

class QLineEdit;
class QScrollBar;

namespace pv::chart {
class ChartApplet;
}

namespace pv::content {

class CellGrid : public QWidget {
    Q_OBJECT
public:
    // The engine should draw no scroll bars of its own (its policies set to never).
    CellGrid(std::shared_ptr<chart::ChartApplet> engine, QLineEdit* valueField, QWidget* parent = nullptr);

    // Draws the table anew and fits the scroll bars to it.
    void refresh();
    // Selects a cell, scrolling so that it is in sight.
    void select(int row, int col);

private:
    class Picture;
    void scrollTo(int topRow, int leftCol);
    void fitScrollBars();

    std::shared_ptr<chart::ChartApplet> engine_;
    Picture* picture_;
    QScrollBar* rows_;
    QScrollBar* cols_;
    int wholeRows_ = 1, wholeCols_ = 1;
};

} // namespace pv::content
