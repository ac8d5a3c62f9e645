/*
 * Shows a dialog that opens a workbook, previews a range of one of its sheets and leaves the
 * converted document in `xml`. Showing the dialog resets its fields and runs loadSheets, which
 * replaces the open workbook, lists its sheets and ends in updatePreview; a change of sheet, cell
 * or check box then runs updatePreview again. Preview and import read the same open workbook
 * through the same options(), so what is shown and what is imported follow the same choices. The
 * file name lives in one static string outside the dialog, and the workbook is held from
 * loadSheets until the dialog closes or another file is opened.
 */
#include "content/frmXlsParser.h"

#include "base/DtcError.h"
#include "content/ImportDialogParts.h"
#include "content/ImportPreview.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Workbook.h"
#include "ui/Guard.h"
#include "ui/NamedWidget.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pv::content {

using namespace pv::ui;

namespace {

const char* const Form = "frmXlsParser";
// The reader takes the older and the newer workbook format alike, told apart by their content.
const char* const WorkbookFilter = "Excel Files (*.xls *.xlsx);;All (*)";

// Returned by reference, so that assigning to the result changes the name for later dialogs too.
// It starts empty, which updatePreview takes as "no file chosen yet".
std::string& rememberedFile() {
    static std::string fileName;
    return fileName;
}

// Wide enough for the last cell of the newer workbook format written with dollar signs, plus 16
// pixels for the frame and margins.
QLineEdit* cellBox(const char* name, QWidget* parent) {
    auto* box = new QLineEdit("A1", parent);
    box->setObjectName(name);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance("$XFD$1048576") + 16);
    return box;
}

} // namespace

// build() must come first: it sets the widget pointers that connectHandlers() uses.
frmXlsParser::frmXlsParser(QWidget* parent) : QDialog(parent) {
    setObjectName(Form);
    setWindowTitle("Import Excel File");
    setSizeGripEnabled(true);
    build();
    connectHandlers();
}

// Covers a dialog destroyed without passing through done(). It also has to stand in this file,
// where Workbook is a complete type; the header merely declares it.
frmXlsParser::~frmXlsParser() {
    closeWorkbook();
}

void frmXlsParser::ForgetChoices() {
    rememberedFile().clear();
}

void frmXlsParser::build() {
    auto* lblFileName = new QLabel("&Filename:", this);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName("txtFileName");
    lblFileName->setBuddy(txtFileName);
    cmdBrowse = ui::NamedWidget<QPushButton>("cmdBrowse", "Browse ...", this);
    auto* lblSheets = new QLabel("&Sheet:", this);
    cmbSheets = new QComboBox(this);
    cmbSheets->setObjectName("cmbSheets");
    lblSheets->setBuddy(cmbSheets);
    auto* file = new QGridLayout;
    file->addWidget(lblFileName, 0, 0);
    file->addWidget(txtFileName, 0, 1, 1, 2);
    file->addWidget(cmdBrowse, 0, 3);
    file->addWidget(lblSheets, 1, 0);
    file->addWidget(cmbSheets, 1, 1);
    file->setColumnStretch(1, 1);
    file->setColumnStretch(2, 1);

    fRange = new QGroupBox("From", this);
    fRange->setObjectName("fRange");
    auto* lblOrigin = new QLabel("&Origin:", fRange);
    txtOrigin = cellBox("txtOrigin", fRange);
    lblOrigin->setBuddy(txtOrigin);
    auto* lblCorner = new QLabel("&Corner:", fRange);
    txtCorner = cellBox("txtCorner", fRange);
    lblCorner->setBuddy(txtCorner);
    auto* range = new QHBoxLayout(fRange);
    range->addWidget(lblOrigin);
    range->addWidget(txtOrigin);
    range->addSpacing(16);
    range->addWidget(lblCorner);
    range->addWidget(txtCorner);
    range->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addWidget(fRange);
    // Appends the check boxes, preview and buttons to the layout, so it must follow the file and
    // range rows to stand below them.
    ImportDialogFoot foot = AddImportDialogFoot(this, layout);
    ckFirstRow = foot.ckFirstRow;
    ckFirstCol = foot.ckFirstCol;
    lblPreview = foot.lblPreview;
    grdPreview = foot.grdPreview;
    cmdImport = foot.cmdImport;
    cmdCancel = foot.cmdCancel;
    resize(560, 480);

    setTabOrder(txtFileName, cmdBrowse);
    setTabOrder(cmdBrowse, cmbSheets);
    setTabOrder(cmbSheets, txtOrigin);
    setTabOrder(txtOrigin, txtCorner);
    setTabOrder(txtCorner, ckFirstRow);
    setTabOrder(ckFirstRow, ckFirstCol);
    setTabOrder(ckFirstCol, grdPreview);
    setTabOrder(grdPreview, cmdImport);
    setTabOrder(cmdImport, cmdCancel);
}

void frmXlsParser::connectHandlers() {
    // The signal can also fire while loadSheets is filling the list, so updatePreview has to cope
    // with being called before loading is finished.
    connect(cmbSheets, &QComboBox::currentIndexChanged, this, Guard(Form, [this] { updatePreview(); }));
    // Fires at each keystroke, so half-typed cells such as "B" reach updatePreview, which turns a
    // DtcError into a caption instead of a message box.
    for (QLineEdit* cell : {txtOrigin, txtCorner})
        connect(cell, &QLineEdit::textChanged, this, Guard(Form, [this] { updatePreview(); }));
    for (QCheckBox* box : {ckFirstRow, ckFirstCol})
        connect(box, &QCheckBox::toggled, this, Guard(Form, [this] { updatePreview(); }));
    // A typed name is opened when the author leaves the box (or presses Return in it).
    connect(txtFileName, &QLineEdit::editingFinished, this, Guard(Form, [this] { fileTyped(); }));
    // Lets eventFilter see Return before the dialog does; otherwise the key would go on to the
    // default button.
    txtFileName->installEventFilter(this);
    connect(cmdBrowse, &QPushButton::clicked, this, Guard(Form, [this] { browse(); }));
    connect(cmdImport, &QPushButton::clicked, this, Guard(Form, [this] { import(); }));
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        xml.clear();
        reject();
    });
}

// A spontaneous show comes from the window system, for instance when a minimized window is
// restored. Loading then would throw away what the author has entered.
void frmXlsParser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) Guarded([this] { load(); }, Form);
}

// Setting the fields raises their change signals, so updatePreview may run several times here. No
// workbook is open at that point, since done() closed the last one, and loadSheets makes the final
// preview.
void frmXlsParser::load() {
    xml.clear();
    txtOrigin->setText("A1");
    txtCorner->setText("A1");
    ckFirstRow->setChecked(true);
    ckFirstCol->setChecked(true);
    txtFileName->setText(FromPath(rememberedFile()));
    loadSheets();
}

void frmXlsParser::loadSheets() {
    // The old workbook goes before the new one is tried, so a failed opening leaves no workbook
    // rather than the previous one under the new name.
    closeWorkbook();
    bookProblem_.clear();
    FillList(cmbSheets, {});
    const std::string& file = rememberedFile();
    // A name that cannot be read leaves both book_ and bookProblem_ empty; a file that is readable
    // but no workbook sets bookProblem_. updatePreview tells the two cases apart by this.
    if (CanOpenForReading(file)) {
        try {
            book_ = LoadWorkbook(file);
        } catch (const std::exception& e) {
            const auto* error = dynamic_cast<const DtcError*>(&e);
            bookProblem_ = error ? error->description() : e.what();
        }
    }
    if (book_) {
        std::vector<std::string> names;
        // Worksheets count from 1 and the list from 0: the third sheet is worksheet(3) and has
        // list index 2. Hence the + 1 wherever the list's index picks a sheet.
        for (int i = 1; i <= book_->worksheetCount(); ++i)
            names.push_back(book_->worksheet(i).name());
        FillList(cmbSheets, names);
        if (!names.empty()) cmbSheets->setCurrentIndex(0);
    }
    cmdImport->setEnabled(book_ != nullptr);
    fRange->setEnabled(book_ != nullptr);
    updatePreview();
}

void frmXlsParser::fileTyped() {
    std::string typed = ToPath(txtFileName->text());
    // Leaving the box unchanged also raises editingFinished. Loading again then would put the
    // sheet list back to its first entry.
    if (typed == rememberedFile()) return;
    rememberedFile() = typed;
    loadSheets();
}

// May be called repeatedly: without an open workbook it does nothing. import(), done() and the
// destructor can all reach it in one closing.
void frmXlsParser::closeWorkbook() {
    if (book_) book_->close();
    book_.reset();
}

SheetImportOptions frmXlsParser::options() const {
    return SheetImportOptions{TextOf(txtOrigin), TextOf(txtCorner), ckFirstRow->isChecked(),
                              ckFirstCol->isChecked()};
}

void frmXlsParser::updatePreview() {
    std::string caption;
    ImportPreview preview;
    if (!book_) {
        caption = rememberedFile().empty() ? "Preview: choose a workbook with Browse."
                  : bookProblem_.empty()   ? "No preview: the file cannot be opened."
                                           : "No preview: " + bookProblem_;
    } else if (cmbSheets->currentIndex() < 0) {
        caption = "No preview: the workbook has no sheets.";
    } else {
        try {
            preview = PreviewSheetRange(book_->worksheet(cmbSheets->currentIndex() + 1), options());
            caption = PreviewCaption(preview);
        } catch (const DtcError& e) {
            // Empties the grid as well, so that no rows stand beside the caption that gives the
            // problem.
            preview = ImportPreview();
            caption = "No preview: " + e.description();
        }
    }
    ShowPreview(grdPreview, preview);
    lblPreview->setText(FromCp1252(caption));
}

// setText does not raise editingFinished, so the loading is done here. Cancelling the file dialog
// also ends in loadSheets, which opens the remembered file anew and returns to the first sheet.
void frmXlsParser::browse() {
    if (std::optional<std::string> chosen = dialogs().openFile("Import", WorkbookFilter)) {
        rememberedFile() = *chosen;
        txtFileName->setText(FromPath(*chosen));
    }
    loadSheets();
}

void frmXlsParser::import() {
    if (!book_) return;
    // A failure shows its description alone and gives no document; the dialog closes either
    // way and the caller changes nothing.
    try {
        // The sheet is a reference into the open workbook, so it must not be used after
        // closeWorkbook() below.
        Worksheet& sheet = book_->worksheet(cmbSheets->currentIndex() + 1);
        xml = ImportSheet(*book_, sheet, options());
    } catch (const DtcError& e) {
        xml.clear();
        messageBoxes().show("", e.description(), MsgIcon::None, MsgButtons::OK);
    }
    closeWorkbook();
    accept();
}

// accept() and reject() both end here, so the workbook does not stay open between two showings of
// the same dialog.
void frmXlsParser::done(int result) {
    closeWorkbook();
    QDialog::done(result);
}

bool frmXlsParser::eventFilter(QObject* watched, QEvent* event) {
    // Return in the file box opens that file; it does not import at once.
    if (watched == txtFileName && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { fileTyped(); }, Form);
            // The key is consumed, so neither the line edit nor the dialog handles it any further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pv::content
