/*
 * Runs the dialog that picks a text file and says how to split it, shows a preview and converts
 * the file on import. File name, character set, separator and qualifier are kept in one Remembered
 * object that outlives the dialog, while the two label check boxes exist only as widgets. Handlers
 * store a choice there and then refresh what depends on it, since options(), checkImport() and
 * updatePreview() read the stored state and not the widgets for those four. load() fills the
 * widgets from it when the dialog is shown, and the resulting document is left in xml.
 */
#include "content/frmCsvParser.h"

#include "base/DtcError.h"
#include "content/ImportDialogParts.h"
#include "content/ImportPreview.h"
#include "platform/Dialogs.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pv::content {

using namespace pv::ui;

namespace {

const char* const Form = "frmCsvParser";
const char* const TextFilter = "Text Files (*.csv *.txt *.tab *.asc);;All (*)";

// What the dialog keeps for as long as the program runs.
struct Remembered {
    std::string fileName;
    std::string qualifier; // empty for none
    std::string separator; // empty until the first opening makes it ","
    // An index into CharsetChoices, which is also the index in the combo box.
    int charset = frmCsvParser::AutomaticCharset;
};

Remembered& remembered() {
    // Built on first use and shared by all instances of the dialog.
    static Remembered state;
    return state;
}

} // namespace

frmCsvParser::frmCsvParser(QWidget* parent) : QDialog(parent) {
    setObjectName(Form);
    setWindowTitle("Import File");
    setSizeGripEnabled(true);
    // The widgets must exist before they are connected, and nothing done to them while building
    // reaches a handler.
    build();
    connectHandlers();
}

void frmCsvParser::ForgetChoices() {
    // Leaves the widgets of an open dialog alone; they follow the next time load() runs.
    remembered() = Remembered();
}

void frmCsvParser::build() {
    auto* lblFileName = new QLabel("&Filename:", this);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName("txtFileName");
    lblFileName->setBuddy(txtFileName);
    cmdBrowse = ui::NamedWidget<QPushButton>("cmdBrowse", "Browse ...", this);
    auto* lblCharset = new QLabel("Character &set:", this);
    cmbCharset = new QComboBox(this);
    cmbCharset->setObjectName("cmbCharset");
    // Added in the order of the table, because the stored charset index is used for both.
    for (const CharsetChoice& choice : CharsetChoices) cmbCharset->addItem(choice.caption);
    lblCharset->setBuddy(cmbCharset);
    auto* file = new QGridLayout;
    file->addWidget(lblFileName, 0, 0);
    file->addWidget(txtFileName, 0, 1, 1, 2);
    file->addWidget(cmdBrowse, 0, 3);
    file->addWidget(lblCharset, 1, 0);
    file->addWidget(cmbCharset, 1, 1);
    file->setColumnStretch(1, 1);
    file->setColumnStretch(2, 1);

    auto* separators = new QGroupBox("Field Separator", this);
    separators->setObjectName("frmSeparator");
    // Radio buttons exclude each other within one parent, so the separators and the qualifiers
    // need a group box each.
    rbComma = ui::NamedWidget<QRadioButton>("rbComma", "Comma", separators);
    rbTab = ui::NamedWidget<QRadioButton>("rbTab", "Tab", separators);
    rbSemicolon = ui::NamedWidget<QRadioButton>("rbSemicolon", "Semicolon", separators);
    rbBlank = ui::NamedWidget<QRadioButton>("rbBlank", "Blank", separators);
    rbOther = ui::NamedWidget<QRadioButton>("rbOther", "Other:", separators);
    txtOther = new QLineEdit(",", separators);
    txtOther->setObjectName("txtOther");
    // One typed character may still lie outside the code page, so separatorUsable() checks the
    // stored text as well.
    txtOther->setMaxLength(1);
    txtOther->setAlignment(Qt::AlignCenter);
    txtOther->setFixedWidth(txtOther->fontMetrics().horizontalAdvance("MM") + 16);
    auto* separatorGrid = new QGridLayout(separators);
    separatorGrid->addWidget(rbComma, 0, 0);
    separatorGrid->addWidget(rbTab, 1, 0);
    separatorGrid->addWidget(rbSemicolon, 2, 0);
    separatorGrid->addWidget(rbBlank, 0, 1);
    auto* other = new QHBoxLayout;
    other->addWidget(rbOther);
    other->addWidget(txtOther);
    other->addStretch(1);
    separatorGrid->addLayout(other, 1, 1);
    separatorGrid->setColumnStretch(1, 1);

    auto* qualifiers = new QGroupBox("Text Qualifier", this);
    qualifiers->setObjectName("frmQualifier");
    rbNone = ui::NamedWidget<QRadioButton>("rbNone", "None", qualifiers);
    rbSingleQuote = ui::NamedWidget<QRadioButton>("rbSingleQuote", "Single Quote", qualifiers);
    rbDoubleQuote = ui::NamedWidget<QRadioButton>("rbDoubleQuote", "Double Quote", qualifiers);
    auto* qualifierColumn = new QVBoxLayout(qualifiers);
    qualifierColumn->addWidget(rbNone);
    qualifierColumn->addWidget(rbSingleQuote);
    qualifierColumn->addWidget(rbDoubleQuote);

    auto* groups = new QHBoxLayout;
    groups->addWidget(separators, 3);
    groups->addWidget(qualifiers, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addLayout(groups);
    // Creates the check boxes, the preview and the buttons; their pointers are needed for the tab
    // order below and by connectHandlers().
    ImportDialogFoot foot = AddImportDialogFoot(this, layout);
    ckFirstRow = foot.ckFirstRow;
    ckFirstCol = foot.ckFirstCol;
    lblPreview = foot.lblPreview;
    grdPreview = foot.grdPreview;
    cmdImport = foot.cmdImport;
    cmdCancel = foot.cmdCancel;
    resize(560, 520);

    // Each call places its second widget right after its first, so the calls have to follow the
    // chain from start to end.
    setTabOrder(txtFileName, cmdBrowse);
    setTabOrder(cmdBrowse, cmbCharset);
    setTabOrder(cmbCharset, rbComma);
    setTabOrder(rbComma, rbTab);
    setTabOrder(rbTab, rbSemicolon);
    setTabOrder(rbSemicolon, rbBlank);
    setTabOrder(rbBlank, rbOther);
    setTabOrder(rbOther, txtOther);
    setTabOrder(txtOther, rbNone);
    setTabOrder(rbNone, rbSingleQuote);
    setTabOrder(rbSingleQuote, rbDoubleQuote);
    setTabOrder(rbDoubleQuote, ckFirstRow);
    setTabOrder(ckFirstRow, ckFirstCol);
    setTabOrder(ckFirstCol, grdPreview);
    setTabOrder(grdPreview, cmdImport);
    setTabOrder(cmdImport, cmdCancel);
}

void frmCsvParser::connectHandlers() {
    const std::pair<QRadioButton*, const char*> named[] = {
        {rbComma, ","}, {rbTab, "\t"}, {rbSemicolon, ";"}, {rbBlank, " "}};
    for (const auto& [option, separator] : named) {
        std::string chosen = separator;
        connect(option, &QRadioButton::toggled, this, Guard(Form, [this, chosen](bool on) {
                    // toggled also fires for the button being switched off, which must not store
                    // its separator again.
                    if (on) separatorChosen(chosen);
                }));
    }
    connect(rbOther, &QRadioButton::toggled, this, Guard(Form, [this](bool on) {
                // Takes whatever the box holds at that moment, even nothing, in which case Import
                // is disabled.
                if (on) separatorChosen(TextOf(txtOther));
            }));
    connect(txtOther, &QLineEdit::textChanged, this, Guard(Form, [this] {
                // load() also changes this text, so it counts only while "Other:" is chosen.
                if (rbOther->isChecked()) separatorChosen(TextOf(txtOther));
            }));
    // Going into the box chooses "Other:", so what is typed there is the separator.
    txtOther->installEventFilter(this);

    const std::pair<QRadioButton*, const char*> quotes[] = {
        {rbNone, ""}, {rbSingleQuote, "'"}, {rbDoubleQuote, "\""}};
    for (const auto& [option, qualifier] : quotes) {
        std::string chosen = qualifier;
        connect(option, &QRadioButton::toggled, this, Guard(Form, [this, chosen](bool on) {
                    if (!on) return;
                    // The qualifier has no bearing on whether Import is possible, so only the
                    // preview is refreshed.
                    remembered().qualifier = chosen;
                    updatePreview();
                }));
    }
    for (QCheckBox* box : {ckFirstRow, ckFirstCol})
        connect(box, &QCheckBox::toggled, this, Guard(Form, [this] { updatePreview(); }));
    connect(cmbCharset, &QComboBox::currentIndexChanged, this, Guard(Form, [this](int index) {
                // Qt reports -1 when no entry is selected; the last real choice is then kept.
                if (index >= 0) remembered().charset = index;
                updatePreview();
            }));
    // A typed name is the file as much as a chosen one.
    connect(txtFileName, &QLineEdit::textEdited, this, Guard(Form, [this] {
                // textEdited fires only for the user's typing. load() and browse() set the text
                // from code, so they store the name and refresh by themselves.
                remembered().fileName = ToPath(txtFileName->text());
                checkImport();
                updatePreview();
            }));
    connect(cmdBrowse, &QPushButton::clicked, this, Guard(Form, [this] { browse(); }));
    connect(cmdImport, &QPushButton::clicked, this, Guard(Form, [this] { import(); }));
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        xml.clear();
        reject();
    });
}

void frmCsvParser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; loading then would undo the user's check boxes.
    if (!event->spontaneous()) Guarded([this] { load(); }, Form);
}

void frmCsvParser::load() {
    // Closed with the window's close box, the dialog hands back nothing, not an earlier import.
    xml.clear();
    Remembered& state = remembered();
    // A separator is one character of the code page; anything else (nothing typed after
    // "Other:") starts as ",".
    if (state.separator.size() != 1) state.separator = ",";
    // Copies, because setting the widgets below runs handlers that write to the same remembered
    // state.
    const std::string separator = state.separator, qualifier = state.qualifier;
    // The label boxes are not remembered and start checked at every showing.
    ckFirstRow->setChecked(true);
    ckFirstCol->setChecked(true);
    txtFileName->setText(FromPath(state.fileName));
    cmbCharset->setCurrentIndex(state.charset);

    if (qualifier == "\"")
        rbDoubleQuote->setChecked(true);
    else if (qualifier == "'")
        rbSingleQuote->setChecked(true);
    else
        rbNone->setChecked(true);

    // Null means a separator without a button of its own, which goes to "Other:".
    QRadioButton* named = separator == ","    ? rbComma
                          : separator == ";"  ? rbSemicolon
                          : separator == "\t" ? rbTab
                          : separator == " "  ? rbBlank
                                              : nullptr;
    // The text is set before the button, since the handler of "Other:" reads it. For "|" the box
    // gets "|" first, and checking the button then stores "|" again.
    txtOther->setText(named ? QString(",") : FromCp1252(separator));
    (named ? named : rbOther)->setChecked(true);
    // Puts the copied separator back, whatever the handlers stored in the meantime.
    state.separator = separator;
    // Setting a widget to the value it already has sends no signal, so the refresh cannot be left
    // to the handlers.
    checkImport();
    updatePreview();
}

void frmCsvParser::separatorChosen(const std::string& separator) {
    // Stored even when unusable: checkImport() and updatePreview() judge the stored value, so this
    // has to come first.
    remembered().separator = separator;
    checkImport();
    updatePreview();
}

bool frmCsvParser::separatorUsable() const {
    // Counts bytes, so an empty entry is refused and so is one that takes up more than one byte.
    return remembered().separator.size() == 1;
}

void frmCsvParser::checkImport() {
    // A separator typed after "Other:" must be one character of the code page.
    bool otherMissing = rbOther->isChecked() && !separatorUsable();
    // Checks the remembered name, so the name must be stored before this is called. import()
    // relies on the button state set here.
    cmdImport->setEnabled(!otherMissing && CanOpenForReading(remembered().fileName));
}

TextImportOptions frmCsvParser::options() const {
    TextImportOptions chosen;
    const Remembered& state = remembered();
    // Keeps the index within the table whatever was stored; a negative one becomes 0 and one too
    // large becomes the last entry.
    int charset = std::clamp(state.charset, 0, int(std::size(CharsetChoices)) - 1);
    chosen.encoding = CharsetChoices[charset].encoding;
    chosen.separator = state.separator.empty() ? ',' : state.separator[0];
    // With no qualifier the option stays unset, and a quote at the start of a field is then
    // ordinary text.
    if (!state.qualifier.empty()) chosen.qualifier = state.qualifier[0];
    chosen.firstRowLabels = ckFirstRow->isChecked();
    chosen.firstColLabels = ckFirstCol->isChecked();
    return chosen;
}

void frmCsvParser::updatePreview() {
    const std::string& file = remembered().fileName;
    std::string caption;
    // Stays empty unless a file is read, so the messages below appear beside an empty grid.
    ImportPreview preview;
    if (file.empty()) {
        caption = "Preview: choose a file with Browse.";
    } else if (!separatorUsable()) {
        caption = "Preview: type the separator after \"Other:\" (one character).";
    } else {
        // A failure goes into the caption and not into a message box, because this runs at every
        // change to the typed file name.
        try {
            preview = PreviewTextFile(file, options());
            caption = PreviewCaption(preview);
        } catch (const DtcError& e) {
            // Drops anything left from before the error, so the grid does not contradict the
            // caption.
            preview = ImportPreview();
            caption = "No preview: " + e.description();
        }
    }
    // Done in every case, so rows from an earlier file or separator do not stay on show.
    ShowPreview(grdPreview, preview);
    lblPreview->setText(FromCp1252(caption));
}

void frmCsvParser::browse() {
    if (std::optional<std::string> chosen = dialogs().openFile("Import", TextFilter)) {
        // Stored here because setText does not fire textEdited. If the file dialog is cancelled,
        // the earlier name stays.
        remembered().fileName = *chosen;
        txtFileName->setText(FromPath(*chosen));
    }
    checkImport();
    updatePreview();
}

void frmCsvParser::import() {
    // The button state carries the result of checkImport(), so an unusable separator or an
    // unreadable file ends here with the dialog still open.
    if (!cmdImport->isEnabled()) return;
    // A failure is shown as "Cannot Import File: " and the reason, and gives no document; the
    // dialog closes either way and the caller changes nothing.
    xml = ImportTextFile(remembered().fileName, options());
    accept();
}

bool frmCsvParser::eventFilter(QObject* watched, QEvent* event) {
    // Checking the button runs its handler, which stores the box's text as the separator; reaching
    // the box with the Tab key therefore chooses "Other:" too. The test avoids setting it again
    // when it is already chosen.
    if (watched == txtOther && event->type() == QEvent::FocusIn && !rbOther->isChecked())
        Guarded([this] { rbOther->setChecked(true); }, Form);
    // The event is passed on, so the box still receives its focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace pv::content
