// The Table Styles page's form: selection style and mode, the scroll bars and the table's
// switches on the left, the rows above the columns on the right; and which edit runs which
// handler.

#include "pages/TableStyles.h"

#include "base/MiscModule.h"
#include "chart/ChartStyles.h"
#include "controls/ChartDTC.h"
#include "pages/LookupList.h"
#include "pages/PageParts.h"
#include "ui/Guard.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pv::pages {

// Creates every control the other methods use, so it has to run before connectHandlers(), which
// dereferences these pointers without a check. Each widget gets a parent as it is made, and Qt
// deletes it with that parent; the pointers kept in the class own nothing.
void TableStyles::build() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);

    auto* style = Frame(this, "Selection Style", "frmSelectionStyle");
    auto* styleGrid = new QGridLayout(style);
    rbNone = Option(style, "rbNone", "&None");
    rbRows = Option(style, "rbRows", "&Row");
    rbCols = Option(style, "rbCols", "Colu&mn");
    rbCell = Option(style, "rbCell", "C&ell");
    styleGrid->addWidget(rbNone, 0, 0);
    styleGrid->addWidget(rbRows, 0, 1);
    styleGrid->addWidget(rbCols, 1, 0);
    styleGrid->addWidget(rbCell, 1, 1);

    frmSelectionMode = Frame(this, "Selection Mode", "frmSelectionMode");
    auto* modeGrid = new QGridLayout(frmSelectionMode);
    rbSingle = Option(frmSelectionMode, "rbSingle", "&Single");
    rbMulti = Option(frmSelectionMode, "rbMulti", "M&ultiple");
    rbExtended = Option(frmSelectionMode, "rbExtended", "E&xtended");
    rbWindowsNT = Option(frmSelectionMode, "rbWindowsNT", "&Windows/NT");
    // Two choices in one frame: how many, and how several are chosen.
    OptionGroup(frmSelectionMode, {rbSingle, rbMulti});
    // Qt makes radio buttons that share a parent exclude one another unless they are grouped. With
    // all four in one set, choosing Extended would clear Single or Multiple.
    OptionGroup(frmSelectionMode, {rbExtended, rbWindowsNT});
    modeGrid->addWidget(rbSingle, 0, 0);
    modeGrid->addWidget(rbMulti, 0, 1);
    modeGrid->addWidget(rbExtended, 1, 0);
    modeGrid->addWidget(rbWindowsNT, 1, 1);

    auto* scrollbars = Frame(this, "Scrollbars", "frmScrollbars");
    auto* scrollForm = new QFormLayout(scrollbars);
    cmbVScrollbarPolicy = ChoiceList(scrollbars, "cmbVScrollbarPolicy");
    cmbHScrollbarPolicy = ChoiceList(scrollbars, "cmbHScrollbarPolicy");
    scrollForm->addRow("&Vertical:", cmbVScrollbarPolicy);
    scrollForm->addRow("H&orizontal:", cmbHScrollbarPolicy);

    auto* left = new QVBoxLayout;
    left->addWidget(style);
    left->addWidget(frmSelectionMode);
    left->addWidget(scrollbars);
    chkEditable = Switch(this, "chkEditable", "Edi&table");
    chkRedNegativeValues = Switch(this, "chkRedNegativeValues", "Red ne&gative values");
    cbAutoResize = Switch(this, "cbAutoResize", "&Auto Resize");
    chkCached = Switch(this, "chkCached", "Cac&he image");
    for (QCheckBox* box : {chkEditable, chkRedNegativeValues, cbAutoResize, chkCached}) left->addWidget(box);
    left->addStretch(1);
    // The left column spans grid rows 0 and 1, beside the rows frame and the columns frame. Row 2
    // holds nothing and takes the spare height, so a taller page does not pull the frames apart.
    grid->addLayout(left, 0, 0, 2, 1);
    grid->addWidget(buildLine(rows_, true), 0, 1);
    grid->addWidget(buildLine(cols_, false), 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
}

// Builds one half of the page and stores its widgets in `line`; `rows` picks the titles, captions
// and object names. It leaves line.sizes alone: the members start as Line{}, so the array holds
// zeros here, and zero is not the mark for "no size of its own", which is -1.
QGroupBox* TableStyles::buildLine(Line& line, bool rows) {
    QGroupBox* frame = Frame(this, rows ? "Rows" : "Columns", rows ? "frmRows" : "frmColumns");
    auto name = [rows](const char* rowName, const char* colName) { return rows ? rowName : colName; };
    line.equal = Switch(frame, name("cbEqualRows", "cbEqualCols"), "E&qual size");
    line.defaultSize = NumberBox(frame, name("txtDefaultRowHeight", "txtDefaultColWidth"));
    line.moveable = Switch(frame, name("cbMoveableRows", "cbMoveableCols"), "Mo&veable");
    line.fixed = NumberBox(frame, name("txtFixedRows", "txtFixedCols"));
    line.resizable = Switch(frame, name("cbResizableRows", "cbResizableCols"), "Resi&zable");
    line.labelSize = NumberBox(frame, name("txtRowLabelWidth", "txtColLabelHeight"));
    line.showLabels = Switch(frame, name("cbShowRowLabels", "cbShowColLabels"), "Show la&bels");
    line.onLabelClick = ChoiceList(frame, name("cmbOnRowLabelClick", "cmbOnColLabelClick"));
    line.index = ChoiceList(frame, name("cbRowIndex", "cbColIndex"));
    line.index->setMaxVisibleItems(16);
    line.size = NumberBox(frame, name("txtRowHeight", "txtColWidth"));
    line.reset = new QPushButton("Reset", frame);
    line.reset->setObjectName(name("cmdResetHeight", "cmdResetWidth"));

    // The switches on the left, each beside a size it goes with; then one row or column at a
    // time: which one, its size, and a reset of them all.
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(10);
    // Lays out one switch, caption and field in columns 0 to 2. The buddy makes the caption's &
    // letter move the focus to the field, since a QLabel cannot take input itself. The reference
    // captures are sound because the lambda is only called within this function.
    auto labelled = [&](int row, QCheckBox* box, const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, frame);
        label->setBuddy(field);
        grid->addWidget(box, row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(field, row, 2);
    };
    labelled(0, line.equal, rows ? "Default &height:" : "Default &width:", line.defaultSize);
    labelled(1, line.moveable, rows ? "&Fixed rows:" : "&Fixed cols:", line.fixed);
    labelled(2, line.resizable, rows ? "&Label width:" : "&Label height:", line.labelSize);
    labelled(3, line.showLabels, "On label &click:", line.onLabelClick);
    auto* one = new QHBoxLayout;
    auto* indexLabel = new QLabel(rows ? "R&ow: " : "Co&l: ", frame);
    indexLabel->setBuddy(line.index);
    auto* sizeLabel = new QLabel(rows ? "h&eight:" : "w&idth:", frame);
    sizeLabel->setBuddy(line.size);
    one->addWidget(indexLabel);
    one->addWidget(line.index);
    one->addSpacing(8);
    one->addWidget(sizeLabel);
    one->addWidget(line.size);
    one->addWidget(line.reset);
    one->addStretch(1);
    // Spans all four columns, so that this wide strip does not have to fit into the switches'
    // column and push the fields above it aside.
    grid->addLayout(one, 4, 0, 1, 4);
    // Room to spare goes to the right, so that each switch stays near its size.
    grid->setColumnStretch(3, 1);
    return frame;
}

// The object name is copied into `source` here, so it must be set before this runs; a later change
// of name does not reach the handlers.
void TableStyles::connectHandlers() {
    const std::string source = objectName().toStdString();
    auto markThenRules = ui::Guard(source, [this] {
        markChanged();
        rules();
    });
    connect(cbAutoResize, &QCheckBox::toggled, this, markThenRules);
    // A change of choice toggles two buttons, the one let go and the one taken. Going from None to
    // Row sends false from rbNone and true from rbRows; acting on true alone runs the handler
    // once, when the new choice is already in place.
    for (QRadioButton* option : {rbNone, rbRows, rbCols, rbCell, rbSingle, rbMulti})
        connect(option, &QRadioButton::toggled, this, [markThenRules](bool on) {
            if (on) markThenRules();
        });
    // These edits mark the page as changed but do not run rules(), unlike the options connected
    // above.
    MarkChangedOnEdit(this, {chkCached, rbExtended, rbWindowsNT});
    // Compares with the chart's present value, so that setting the box to what the chart already
    // holds does not mark the page. Switching it on and back off leaves the page marked, as
    // nothing here takes the mark away.
    connect(chkEditable, &QCheckBox::toggled, this, ui::Guard(source, [this](bool on) {
                if (on != chart()->getStyles().boolean("bIsEditable")) markChanged();
            }));
    // The chart has a colour here and not a flag: the text "null" means off and any other text
    // means on. With "null" stored, ticking the box compares true with false and marks the page.
    connect(chkRedNegativeValues, &QCheckBox::toggled, this, ui::Guard(source, [this](bool on) {
                if (on != (chart()->getStyles().text("negativeForeColor") != "null")) markChanged();
            }));
    // Connects a list whose entries stand for numeric codes and marks the page when the chosen
    // code differs from the chart's `member`. A list that yields no code marks nothing. The
    // handler keeps `prefix` and `member` as bare pointers, so callers must pass string literals
    // or other text that outlives the page.
    auto lookup = [this, source](QComboBox* list, const char* prefix, const char* member) {
        connect(list, &QComboBox::currentIndexChanged, this, ui::Guard(source, [=, this] {
                    std::optional<int> code = ReadLookupList(list, *chart(), prefix);
                    if (code && *code != chart()->getStyles().number(member)) markChanged();
                }));
    };
    lookup(cmbVScrollbarPolicy, "SCROLLBAR", "VScrollbarPolicy");
    lookup(cmbHScrollbarPolicy, "SCROLLBAR", "HScrollbarPolicy");
    lookup(rows_.onLabelClick, "ONROWLABELCLICK", "OnRowClick");
    lookup(cols_.onLabelClick, "ONCOLLABELCLICK", "OnColClick");
    connectLine(rows_);
    connectLine(cols_);
}

// The handlers hold `line` by reference, so it must live as long as the page; rows_ and cols_ do,
// being members. Passing another Line, such as a local one, would leave them with a dangling
// reference.
void TableStyles::connectLine(Line& line) {
    const std::string source = objectName().toStdString();
    connect(line.showLabels, &QCheckBox::toggled, this, ui::Guard(source, [this] {
                markChanged();
                rules();
            }));
    MarkChangedOnEdit(this, {line.equal, line.moveable, line.resizable, line.defaultSize, line.labelSize, line.fixed});
    connect(line.index, &QComboBox::currentIndexChanged, this, ui::Guard(source, [this, &line] { showSelected(line); }));
    // textChanged also fires when the program sets the text. Without the showing_ check, merely
    // picking another row would count as an edit and write the displayed number back as that row's
    // own size.
    connect(line.size, &QLineEdit::textChanged, this, ui::Guard(source, [this, &line] {
                if (showing_.loading()) return;
                markChanged();
                int index = line.index->currentIndex();
                // The index is -1 when nothing is selected, and sizes has entries 0 to 256;
                // outside that range nothing is stored.
                if (index >= 0 && index < SizedCount)
                    line.sizes[static_cast<size_t>(index)] = MiscModule::SafeInt(ui::TextOf(line.size));
            }));
    // Clears the sizes of all rows or columns, not just the selected one. The array is filled
    // before showSelected() runs, so that the size box is refreshed from the cleared values.
    connect(line.reset, &QPushButton::clicked, this, ui::Guard(source, [this, &line] {
                markChanged();
                line.sizes.fill(-1);
                showSelected(line);
            }));
}

} // namespace pv::pages
