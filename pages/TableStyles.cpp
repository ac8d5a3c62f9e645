/*
 * Edits how a chart's table looks and behaves: scroll bars, labels, sizes and selection. Rows and
 * columns each have a Line holding their widgets and individual sizes, so the same helpers serve
 * both and a flag tells them which half of the styles to use. load() fills the widgets and the
 * size arrays, then shows the selected row and column and lets rules() enable the fields that
 * apply. apply() writes everything back, with the size arrays first. In those arrays -1 stands for
 * a row or column without a size of its own.
 */
#include "pages/TableStyles.h"

#include "base/MiscModule.h"
#include "chart/ChartStyles.h"
#include "controls/ChartDTC.h"
#include "pages/LookupList.h"
#include "pages/PageParts.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace pv::pages {

using namespace pv::ui;

TableStyles::TableStyles(PageForm form, QWidget* parent) : ChartPage("Table Styles", form, parent) {
    setObjectName(isTabForm() ? "AlTableStyles" : "TableStyles");
    // Set before the widgets are built and connected, so a handler that runs early finds "no size
    // of its own" in each place.
    rows_.sizes.fill(-1);
    cols_.sizes.fill(-1);
    build();
    connectHandlers();
}

// Works out what is enabled from the present state of the buttons alone, so it can be called at
// any time and as often as needed. A disabled field keeps its value, and apply() still writes it.
void TableStyles::rules() {
    frmSelectionMode->setEnabled(!rbNone->isChecked());
    rbExtended->setEnabled(rbMulti->isChecked());
    rbWindowsNT->setEnabled(rbMulti->isChecked());
    for (Line* line : {&cols_, &rows_}) {
        line->onLabelClick->setEnabled(line->showLabels->isChecked());
        line->labelSize->setEnabled(line->showLabels->isChecked());
    }
    // With automatic sizing on, neither the default sizes nor the individual ones can be edited.
    const bool sized = !cbAutoResize->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{rows_.defaultSize, cols_.defaultSize, rows_.size, cols_.size,
                                                          rows_.index, cols_.index})
        field->setEnabled(sized);
}

void TableStyles::showSelected(Line& line) {
    int index = line.index->currentIndex();
    // The index is -1 while the list is empty or has no choice; without this test it would be used
    // to read outside the array.
    if (index < 0 || index >= SizedCount) return;
    int16_t own = line.sizes[static_cast<size_t>(index)];
    // Showing a row is no edit: a row without a size of its own keeps none until the author
    // types one.
    auto quiet = showing_.hold();
    // A row with its own size 35 shows 35. One that has -1 shows the text now in the default box,
    // say 20, while its entry in the array remains -1.
    SetText(line.size, own == -1 ? TextOf(line.defaultSize) : std::to_string(own));
}

void TableStyles::loadLine(Line& line, bool rows) {
    chart::ChartStyles& styles = chart()->getStyles();
    const bool autoResize = styles.boolean("doAutoResize");
    std::vector<std::string> numbers;
    for (int i = 0; i < SizedCount; ++i) {
        // The author counts from 1, the styles and the array from 0: entry "1" belongs to index 0.
        numbers.push_back(std::to_string(i + 1));
        bool own = rows ? styles.hasRowHeight(i) : styles.hasColWidth(i);
        // With automatic sizing on, sizes stored in the styles are passed over and each entry
        // becomes -1, so switching it off in the page starts from the default sizes.
        line.sizes[static_cast<size_t>(i)] =
            own && !autoResize ? (rows ? styles.getRowHeight(i) : styles.getColWidth(i)) : int16_t(-1);
    }
    FillAndSelect(line.index, numbers, 0);
}

void TableStyles::writeLine(const Line& line, bool rows) {
    chart::ChartStyles& styles = chart()->getStyles();
    // Read from the check box, because apply() stores doAutoResize only after the sizes are
    // written.
    const bool autoResize = cbAutoResize->isChecked();
    for (int i = 0; i < SizedCount; ++i) {
        // The -1 is written as well, so that it replaces a size the styles held before. The array
        // is left alone here: automatic sizing affects what is stored, not what the page remembers
        // until the next load().
        int16_t size = autoResize ? int16_t(-1) : line.sizes[static_cast<size_t>(i)];
        if (rows)
            styles.rowHeight(i, size);
        else
            styles.colWidth(i, size);
    }
}

// The numbers must match the order of the `modes` array in load(): none 0, columns 1, rows 2, cell
// 3. If no button is checked, the result is 0 too.
int TableStyles::selectionMode() const {
    if (rbCols->isChecked()) return 1;
    if (rbRows->isChecked()) return 2;
    if (rbCell->isChecked()) return 3;
    return 0;
}

void TableStyles::load() {
    ChartDTC& chart = *this->chart();
    chart::ChartStyles& styles = chart.getStyles();
    loadLine(rows_, true);
    loadLine(cols_, false);
    FillLookupList(cmbVScrollbarPolicy, chart, "SCROLLBAR", styles.number("VScrollbarPolicy"));
    FillLookupList(cmbHScrollbarPolicy, chart, "SCROLLBAR", styles.number("HScrollbarPolicy"));
    FillLookupList(rows_.onLabelClick, chart, "ONROWLABELCLICK", styles.number("OnRowClick"));
    FillLookupList(cols_.onLabelClick, chart, "ONCOLLABELCLICK", styles.number("OnColClick"));

    rows_.showLabels->setChecked(styles.boolean("bshowRowLabels"));
    cols_.showLabels->setChecked(styles.boolean("bshowColLabels"));
    rows_.equal->setChecked(styles.boolean("EqualRows"));
    cols_.equal->setChecked(styles.boolean("EqualCols"));
    rows_.moveable->setChecked(styles.boolean("bmoveableRows"));
    cols_.moveable->setChecked(styles.boolean("bmoveableCols"));
    rows_.resizable->setChecked(styles.boolean("bresizableRows"));
    cols_.resizable->setChecked(styles.boolean("bresizableCols"));

    SetText(cols_.defaultSize, std::to_string(styles.number("DefaultColWidth")));
    SetText(rows_.defaultSize, std::to_string(styles.number("DefaultRowHeight")));
    SetText(rows_.labelSize, std::to_string(styles.number("RowLabelWidth")));
    SetText(cols_.labelSize, std::to_string(styles.number("ColLabelHeight")));
    SetText(rows_.fixed, std::to_string(styles.number("FixedRows")));
    SetText(cols_.fixed, std::to_string(styles.number("FixedCols")));

    (styles.boolean("MultipleSelection") ? rbMulti : rbSingle)->setChecked(true);
    (styles.boolean("ExtendedSelection") ? rbExtended : rbWindowsNT)->setChecked(true);
    QRadioButton* modes[] = {rbNone, rbCols, rbRows, rbCell};
    int mode = styles.number("SelectionMode");
    // A code outside 0 to 3 would read past the array, so it leaves the buttons as they are.
    if (mode >= 0 && mode <= 3) modes[mode]->setChecked(true);

    // The style holds a colour as text, and "null" means there is none. Any other colour checks
    // the box; apply() writes either "red" or "null".
    chkRedNegativeValues->setChecked(styles.text("negativeForeColor") != "null");
    chkEditable->setChecked(styles.boolean("bIsEditable"));
    chkCached->setChecked(styles.boolean("bIsCached"));
    cbAutoResize->setChecked(styles.boolean("doAutoResize"));
    // The first row and column, shown once the default sizes they may show are loaded.
    showSelected(rows_);
    showSelected(cols_);
    // Comes last, since it reads the check boxes and radio buttons set above.
    rules();
}

void TableStyles::apply() {
    ChartDTC& chart = *this->chart();
    chart::ChartStyles& styles = chart.getStyles();
    writeLine(rows_, true);
    writeLine(cols_, false);
    // A list without a choice (the chart's code is in no entry) leaves its member as it is.
    auto lookup = [&](QComboBox* list, const char* prefix, const char* member) {
        if (std::optional<int> code = ReadLookupList(list, chart, prefix)) styles.set(member, *code);
    };
    lookup(cmbVScrollbarPolicy, "SCROLLBAR", "VScrollbarPolicy");
    lookup(cmbHScrollbarPolicy, "SCROLLBAR", "HScrollbarPolicy");
    lookup(rows_.onLabelClick, "ONROWLABELCLICK", "OnRowClick");
    lookup(cols_.onLabelClick, "ONCOLLABELCLICK", "OnColClick");

    styles.set("bshowRowLabels", rows_.showLabels->isChecked());
    styles.set("bshowColLabels", cols_.showLabels->isChecked());
    styles.set("EqualRows", rows_.equal->isChecked());
    styles.set("EqualCols", cols_.equal->isChecked());
    styles.set("bmoveableRows", rows_.moveable->isChecked());
    styles.set("bmoveableCols", cols_.moveable->isChecked());
    styles.set("bresizableRows", rows_.resizable->isChecked());
    styles.set("bresizableCols", cols_.resizable->isChecked());

    auto whole = [](const QLineEdit* box) { return static_cast<int>(MiscModule::SafeInt(TextOf(box))); };
    styles.set("DefaultColWidth", whole(cols_.defaultSize));
    styles.set("DefaultRowHeight", whole(rows_.defaultSize));
    styles.set("RowLabelWidth", whole(rows_.labelSize));
    styles.set("ColLabelHeight", whole(cols_.labelSize));
    styles.set("FixedRows", whole(rows_.fixed));
    styles.set("FixedCols", whole(cols_.fixed));

    // load() checks either the single or the multiple button, so "not single" means multiple.
    styles.set("MultipleSelection", !rbSingle->isChecked());
    styles.set("ExtendedSelection", rbExtended->isChecked());
    // Stored whether or not the mode buttons are enabled, as are the other settings that rules()
    // can disable.
    styles.set("SelectionMode", selectionMode());

    styles.set("negativeForeColor", chkRedNegativeValues->isChecked() ? "red" : "null");
    styles.set("bIsEditable", chkEditable->isChecked());
    styles.set("bIsCached", chkCached->isChecked());
    styles.set("doAutoResize", cbAutoResize->isChecked());
    // The chart is refreshed once, after all members are set, so it does not have to redraw for
    // each of them.
    chart.Refresh();
    setChanged(false);
}

} // namespace pv::pages
