/*
 * Edits a content document as a table by loading it into a chart engine of its own and reading it
 * back from there. Typing in the value and label fields, inserting and deleting change the
 * engine's table at once, and the grid is redrawn after each change. The three titles are the
 * exception: they stay in their boxes until accept passes them to the engine and emits
 * AcceptChanges, so xml gives edited titles only after that. Cancel just emits DiscardChanges and
 * undoes nothing here, so the owner must keep its own earlier text.
 */
#include "content/DsTableContentsComponent.h"

#include "content/CellGrid.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "chart/ChartApplet.h"
#include "engine/IniModule.h"
#include "pages/DataSourceComponent.h"
#include "pages/PageParts.h"
#include "ui/Guard.h"
#include "ui/ValueWidgets.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pv::content {

using namespace pv::ui;

namespace {

// Longer documents are handed back as the engine formats them.
constexpr size_t LongDocument = 31999;

std::shared_ptr<Component> MakeGrid() { return pages::MadeComponent(new DsTableContentsComponent); }
const ComponentRegistration registration(DsTableContentsComponent::ClassId, MakeGrid);

} // namespace

DsTableContentsComponent::DsTableContentsComponent(QWidget* parent) : QWidget(parent) {
    setObjectName("DsTableContentsComponent");
    tbl_ = ComponentFactory::CreateAs<chart::ChartApplet>(chart::ChartApplet::ClassId);
    IniModule::LoadEngineResources(*tbl_);
    chart::ChartStyles& styles = tbl_->getStyles();
    styles.set("doAutoResize", false);
    tbl_->SetDiagramClass("TABLE");
    styles.set("ExtendedSelection", false);
    styles.set("HasPopupMenu", false);
    styles.set("bIsEditable", true);
    styles.set("EqualCols", true);
    styles.set("EqualRows", true);
    styles.set("DefaultColWidth", 60);
    styles.set("DefaultRowHeight", 22);
    // The grid's own scroll bars stand in for the drawn ones.
    styles.set("VScrollbarPolicy", 2);
    styles.set("HScrollbarPolicy", 2);
    build();
    connectHandlers();
    // The selection callback was registered only just now, so the fields are matched to the
    // engine's present selection by hand.
    showSelection();
}

// The callback captures this, and the grid shares the engine and is destroyed later, with the
// QWidget base. Clearing the callback first keeps the engine from calling into an object that is
// partly gone.
DsTableContentsComponent::~DsTableContentsComponent() { tbl_->onSelectionChanged(nullptr); }

void DsTableContentsComponent::build() {
    using pages::TextBox;
    auto* layout = new QGridLayout(this);
    txtValue = TextBox(this, "txtValue");
    // The grid takes the value field at construction, so txtValue is made before it although its
    // form row is added later.
    grid_ = new CellGrid(tbl_, txtValue, this);
    grid_->setObjectName("grid");
    grid_->setMinimumSize(360, 220);
    layout->addWidget(grid_, 0, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    auto button = [this, buttons](const char* name, const char* caption) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(name);
        buttons->addWidget(made);
        return made;
    };
    cmdInsertRow = button("cmdInsertRow", "Insert &Row");
    cmdDeleteRow = button("cmdDeleteRow", "&Delete Row");
    cmdInsertCol = button("cmdInsertCol", "&Insert Column");
    cmdDeleteCol = button("cmdDeleteCol", "D&elete Column");
    buttons->addStretch(1);
    cmdAccept = button("cmdAccept", "Accept");
    cmdCancel = button("cmdCancel", "Cancel");
    cmdAccept->setDefault(true);
    layout->addLayout(buttons, 0, 2, 2, 1);

    txtColLabel = TextBox(this, "txtColLabel");
    txtRowLabel = TextBox(this, "txtRowLabel");
    txtColTitle = TextBox(this, "txtColTitle");
    txtRowTitle = TextBox(this, "txtRowTitle");
    txtValTitle = TextBox(this, "txtValTitle");
    auto* cell = new QFormLayout;
    cell->addRow("&Column label:", txtColLabel);
    cell->addRow("Ro&w label:", txtRowLabel);
    cell->addRow("&Value:", txtValue);
    auto* titles = new QFormLayout;
    titles->addRow("Column &title:", txtColTitle);
    titles->addRow("Row t&itle:", txtRowTitle);
    titles->addRow("Value tit&le:", txtValTitle);
    layout->addLayout(cell, 1, 0);
    layout->addLayout(titles, 1, 1);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    QWidget* order[] = {grid_, txtColLabel, txtRowLabel, txtValue, txtColTitle, txtRowTitle, txtValTitle,
                        cmdInsertRow, cmdDeleteRow, cmdInsertCol, cmdDeleteCol, cmdAccept, cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void DsTableContentsComponent::connectHandlers() {
    const std::string source = "DsTableContentsComponent";
    // The engine holds the selection; this carries a change of it into the fields and the picture.
    tbl_->onSelectionChanged([this] {
        showSelection();
        redraw();
    });
    // textEdited rather than textChanged: showSelection also writes this box, and textChanged
    // would send that text back to the engine as a new value.
    connect(txtValue, &QLineEdit::textEdited, this, Guard(source, [this] {
                int row = tbl_->RowSelection(), col = tbl_->ColSelection();
                if (row < 0 || col < 0) return;
                try {
                    tbl_->setValueAt(row, col, CarriedTextOf(txtValue));
                } catch (const DtcError&) {
                    // A value the engine will not take leaves the cell as it was.
                }
                // Only the grid is redrawn, so after a refused value the box keeps what was typed
                // and the entry can be finished.
                redraw();
            }));
    connect(txtRowLabel, &QLineEdit::textEdited, this, Guard(source, [this] {
                // A label needs only its own row or column selected, unlike a value, which needs
                // both.
                if (tbl_->RowSelection() >= 0) tbl_->setRowLabel(tbl_->RowSelection(), CarriedTextOf(txtRowLabel));
                redraw();
            }));
    connect(txtColLabel, &QLineEdit::textEdited, this, Guard(source, [this] {
                if (tbl_->ColSelection() >= 0) tbl_->setColLabel(tbl_->ColSelection(), CarriedTextOf(txtColLabel));
                redraw();
            }));
    connect(cmdInsertRow, &QPushButton::clicked, this, Guard(source, [this] { insert(true); }));
    connect(cmdInsertCol, &QPushButton::clicked, this, Guard(source, [this] { insert(false); }));
    connect(cmdDeleteRow, &QPushButton::clicked, this, Guard(source, [this] { remove(true); }));
    connect(cmdDeleteCol, &QPushButton::clicked, this, Guard(source, [this] { remove(false); }));
    connect(cmdAccept, &QPushButton::clicked, this, Guard(source, [this] { accept(); }));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { emit DiscardChanges(); });
}

std::string DsTableContentsComponent::xml() const {
    const std::string& text = tbl_->XmlContents();
    // The limit counts bytes before formatting: 31999 still take the path below, 32000 go to
    // FormatXml.
    if (text.size() > LongDocument) return tbl_->FormatXml(text, true);
    // Reducing pairs to "\n" first keeps them from doubling: "a\r\nb\nc" becomes "a\nb\nc" and
    // then "a\r\nb\r\nc", where a single replacement would leave "\r\r\n".
    return ReplaceAll(ReplaceAll(text, "\r\n", "\n"), "\n", "\r\n");
}

void DsTableContentsComponent::setXml(const std::string& document) {
    tbl_->setXmlContents(document);
    // Read only once the new document is in; otherwise accept would write the previous table's
    // titles into it.
    SetCarriedText(txtColTitle, tbl_->colTitle());
    SetCarriedText(txtRowTitle, tbl_->rowTitle());
    SetCarriedText(txtValTitle, tbl_->valueTitle());
    showSelection();
    redraw();
}

bool DsTableContentsComponent::isValidXML(const std::string& text) const { return tbl_->isValidXmlContents(text); }

void DsTableContentsComponent::showSelection() {
    int row = tbl_->RowSelection(), col = tbl_->ColSelection();
    // Rows and columns are checked apart: with row 2 of 5 and no column selected, the row label
    // shows and the other two fields are blank. The upper bounds keep a selection beyond the table
    // from being read.
    bool inRows = row >= 0 && row < tbl_->rowCount(), inCols = col >= 0 && col < tbl_->colCount();
    SetCarriedText(txtValue, inRows && inCols ? tbl_->valueAt(row, col) : std::string());
    SetCarriedText(txtRowLabel, inRows ? tbl_->rowLabel(row) : std::string());
    SetCarriedText(txtColLabel, inCols ? tbl_->colLabel(col) : std::string());
}

void DsTableContentsComponent::redraw() { grid_->refresh(); }

void DsTableContentsComponent::insert(bool row) {
    int count = row ? tbl_->colCount() : tbl_->rowCount();
    // A new row needs one "0" per column and a new column one per row: in a table of 3 rows and 4
    // columns, a row gets four. A negative count is raised to 0, as the cast would turn it into a
    // huge size.
    std::vector<std::string> zeros(static_cast<size_t>(std::max(count, 0)), "0");
    // The label uses the count before insertion, so a fourth row is named "Row3". Without a
    // selection the negative index goes to the engine as it is.
    if (row)
        tbl_->insertRow(tbl_->RowSelection(), "Row" + std::to_string(tbl_->rowCount()), zeros);
    else
        tbl_->insertColumn(tbl_->ColSelection(), "Col" + std::to_string(tbl_->colCount()), zeros);
    showSelection();
    redraw();
}

void DsTableContentsComponent::remove(bool row) {
    int selected = row ? tbl_->RowSelection() : tbl_->ColSelection();
    // Nothing selected: nothing to delete.
    if (selected < 0) return;
    if (row)
        tbl_->deleteRow(selected);
    else
        tbl_->deleteColumn(selected);
    // Deleting the last row would leave the selection past the end: with row 4 of 5 deleted, 4
    // rows remain and the selection moves to 3. When no rows remain it becomes -1, which counts as
    // nothing selected.
    if (row && selected >= tbl_->rowCount()) tbl_->RowSelection(static_cast<int16_t>(tbl_->rowCount() - 1));
    if (!row && selected >= tbl_->colCount()) tbl_->ColSelection(static_cast<int16_t>(tbl_->colCount() - 1));
    // The index may be the same as before while another cell now stands there, so the fields are
    // filled again.
    showSelection();
    redraw();
}

void DsTableContentsComponent::accept() {
    tbl_->setColTitle(CarriedTextOf(txtColTitle));
    tbl_->setRowTitle(CarriedTextOf(txtRowTitle));
    tbl_->setValueTitle(CarriedTextOf(txtValTitle));
    // Emitted last, so that a directly connected listener calling xml gets the new titles.
    emit AcceptChanges();
}

} // namespace pv::content
