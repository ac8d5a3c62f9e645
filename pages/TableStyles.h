#pragma once
// How the chart shows its data as a table: selection, scroll bars, row and column sizes (a
// default, equal sizing, and a size of its own for each of the first 257 rows and columns),
// fixed rows and columns, labels and what a click on one does, moving and resizing by the
// visitor, red negative values, editing, image caching and automatic resizing. One class for the
// property page "Table Styles" and the tabbed editor's form `AlTableStyles`.

#include "pages/ChartPage.h"
#include "pages/PageParts.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pv::pages {

class TableStyles : public ChartPage {
    Q_OBJECT
public:
    // Rows and columns 1 to this many can be given sizes of their own.
    static constexpr int SizedCount = 257;

    explicit TableStyles(PageForm form = PageForm::PropertyPage, QWidget* parent = nullptr);

protected:
    void load() override;
    void apply() override;

private:
    // The row or the column half of the page: the same controls and rules for each.
    struct Line {
        QCheckBox* equal;
        QLineEdit* defaultSize;
        QCheckBox* moveable;
        QLineEdit* fixed;
        QCheckBox* resizable;
        QLineEdit* labelSize;
        QCheckBox* showLabels;
        QComboBox* onLabelClick;
        QComboBox* index;
        QLineEdit* size;
        QPushButton* reset;
        // -1: no size of its own.
        std::array<int16_t, SizedCount> sizes;
    };

    // The form (TableStylesForm.cpp).
    void build();
    QGroupBox* buildLine(Line& line, bool rows);
    void connectHandlers();
    void connectLine(Line& line);

    void rules();
    void showSelected(Line& line);
    void loadLine(Line& line, bool rows);
    void writeLine(const Line& line, bool rows);
    int selectionMode() const;

    QRadioButton* rbNone;
    QRadioButton* rbRows;
    QRadioButton* rbCols;
    QRadioButton* rbCell;
    QGroupBox* frmSelectionMode;
    QRadioButton* rbSingle;
    QRadioButton* rbMulti;
    QRadioButton* rbExtended;
    QRadioButton* rbWindowsNT;
    QComboBox* cmbVScrollbarPolicy;
    QComboBox* cmbHScrollbarPolicy;
    Line rows_{};
    Line cols_{};
    QCheckBox* chkEditable;
    QCheckBox* chkRedNegativeValues;
    QCheckBox* cbAutoResize;
    QCheckBox* chkCached;
    // While the page shows a row's or a column's size.
    LoadingGuard showing_;
};

// The tabbed editor's form of the page.
class AlTableStyles : public TableStyles {
    Q_OBJECT
public:
    explicit AlTableStyles(QWidget* parent = nullptr) : TableStyles(PageForm::TabForm, parent) {}
};

} // namespace pv::pages
