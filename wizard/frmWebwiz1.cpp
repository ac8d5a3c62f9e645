/*
 * Builds the wizard's dialog in code and hands the author's choices to SiteWizard, which does the
 * work. buildWindow creates the controls, with a hidden radio button for each possible site type;
 * offerSiteTypes then fills in the types the file list has, so it must run second. Finish runs
 * synchronously with both push buttons disabled, and closes the dialog only when the outcome is
 * Close. Cancel closes it even when it fails.
 */
#include "wizard/frmWebwiz1.h"

#include "ui/Text.h"
#include "wizard/FileList.h"
#include "wizard/ProductPicture.h"
#include "wizard/SiteWizard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

namespace pv::wizard {

namespace {

// Qt calls in here; nothing may pass back out. Finish catches for itself; this is for the rest.
template <class Work> void guarded(SiteWizard& wizard, Work work) {
    try {
        work();
    } catch (const std::exception& e) {
        // The message takes the place of the exception, so the event loop goes on; the second
        // handler is for what does not derive from std::exception.
        wizard.messages().show("Fatal Error", e.what());
    } catch (...) {
        wizard.messages().show("Fatal Error", "An unexpected error occurred.");
    }
}

} // namespace

frmWebwiz1::frmWebwiz1(SiteWizard& wizard, const std::string& initialBase, int initialType, QWidget* parent)
    : QDialog(parent), wizard_(wizard) {
    setObjectName("frmWebwiz1");
    setWindowTitle("Plotvane Wizard");
    // A fixed-size dialog: a close box, no minimise or maximise, no task bar entry of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    // Changes a copy of the current palette, so the roles other than Window keep their colours.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    buildWindow(initialBase);
    offerSiteTypes(initialType);
}

void frmWebwiz1::buildWindow(const std::string& initialBase) {
    auto* outer = new QHBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize); // the window's size follows its content
    outer->setContentsMargins(16, 16, 16, 16);
    outer->setSpacing(16);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(ProductPicture(64));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    outer->addWidget(Image1, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    outer->addLayout(column);

    auto* Label2 = new QLabel("Welcome to Plotvane Wizard ", this);
    Label2->setObjectName("Label2");
    QFont heading = Label2->font();
    // Scaled from the label's own font, so it follows the desktop's setting: 10 points become 16.
    heading.setPointSizeF(heading.pointSizeF() * 1.6);
    heading.setBold(true);
    Label2->setFont(heading);
    column->addWidget(Label2);

    auto* Label3 = new QLabel("This Wizard will generate a new web with Plotvane run-time environment. "
                              "Press Finish to complete the Web creation.",
                              this);
    Label3->setObjectName("Label3");
    Label3->setWordWrap(true);
    // A wrapping label can take many shapes; a fixed width gives the layout one from which the
    // height follows.
    Label3->setFixedWidth(380);
    column->addWidget(Label3);

    auto* baseRow = new QHBoxLayout;
    auto* Label1 = new QLabel("Base:", this);
    Label1->setObjectName("Label1");
    txtBaseDir_ = new QLineEdit(ui::FromPath(initialBase), this);
    txtBaseDir_->setObjectName("txtBaseDir");
    Label1->setBuddy(txtBaseDir_);
    baseRow->addWidget(Label1);
    baseRow->addWidget(txtBaseDir_, 1);
    column->addLayout(baseRow);

    auto* frame = new QGroupBox(this);
    frame->setObjectName("frmOptions");
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    frmOptions_ = frame;
    auto* options = new QVBoxLayout(frame);
    options->setSpacing(6);
    auto* group = new QButtonGroup(this);
    // Children inherit the group box's font, so the buttons and the explanation are given a plain
    // one to keep only the title bold.
    QFont plain = bold;
    plain.setBold(false);
    for (int n = 0; n < MaxSiteTypes; ++n) {
        auto* button = new QRadioButton(frame);
        button->setObjectName(QString("cbType%1").arg(n));
        button->setFont(plain);
        // Hidden and disabled until offerSiteTypes turns it on; selectedType relies on the enabled
        // state to pass over unused buttons.
        button->setVisible(false);
        button->setEnabled(false);
        group->addButton(button, n);
        options->addWidget(button);
        cbType_[n] = button;
        // toggled comes from the button that goes off as well as from the one that goes on; only
        // the latter names the new choice.
        connect(button, &QRadioButton::toggled, this, [this, n](bool checked) {
            if (checked) typeChosen(n);
        });
    }
    auto* lblMessage = new QWidget(frame);
    lblMessage->setObjectName("lblMessage");
    auto* panel = new QVBoxLayout(lblMessage);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* separator = new QFrame(lblMessage);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    panel->addWidget(separator);
    lblMessageText_ = new QLabel("Explanation", lblMessage);
    lblMessageText_->setObjectName("lblMessageText");
    lblMessageText_->setFont(plain);
    lblMessageText_->setWordWrap(true);
    // Reserves three lines, so moving between explanations of up to that length does not resize
    // the window.
    lblMessageText_->setMinimumHeight(lblMessageText_->fontMetrics().lineSpacing() * 3);
    lblMessageText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    panel->addWidget(lblMessageText_);
    options->addWidget(lblMessage);
    column->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnFinish_ = new QPushButton("&Finish", this);
    btnFinish_->setObjectName("btnFinish");
    btnFinish_->setDefault(true);
    btnCancel_ = new QPushButton("Cancel", this);
    btnCancel_->setObjectName("btnCancel");
    buttons->addWidget(btnFinish_);
    buttons->addWidget(btnCancel_);
    column->addStretch(1);
    column->addLayout(buttons);

    // finish lets exceptions through after restoring the window, so both buttons call their work
    // inside guarded.
    connect(btnFinish_, &QPushButton::clicked, this, [this] { guarded(wizard_, [this] { finish(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { guarded(wizard_, [this] { cancel(); }); });
}

void frmWebwiz1::offerSiteTypes(int initialType) {
    const std::vector<SiteType>& types = wizard_.siteTypes();
    explanations_.clear();
    for (size_t n = 0; n < types.size(); ++n) {
        // buildWindow makes MaxSiteTypes buttons, so the list of types must not be longer than
        // that.
        cbType_[n]->setText(ui::FromCp1252(types[n].caption));
        explanations_.push_back(types[n].explanation);
        // A single type is used without a choice: its button stays hidden, its explanation shows.
        cbType_[n]->setEnabled(true);
        cbType_[n]->setVisible(types.size() > 1);
    }
    frmOptions_->setVisible(!types.empty());
    if (types.empty()) return;
    // A number outside the list falls back to the first type: with three types, 2 is kept and 3
    // becomes 0.
    int type = initialType >= 0 && initialType < static_cast<int>(types.size()) ? initialType : 0;
    cbType_[type]->setChecked(true);
    // Called directly as well, because setChecked emits no toggled signal for a button that is
    // already checked.
    typeChosen(type);
}

// Tests enabled rather than visible, since the button of a single type is hidden yet still the
// choice. With no types offered the answer is 0, so Finish can still run and tell what is wrong.
int frmWebwiz1::selectedType() const {
    for (int n = 0; n < MaxSiteTypes; ++n)
        if (cbType_[n]->isEnabled() && cbType_[n]->isChecked()) return n;
    return 0;
}

void frmWebwiz1::typeChosen(int type) {
    if (type >= 0 && type < static_cast<int>(explanations_.size()))
        lblMessageText_->setText(ui::FromCp1252(explanations_[type]));
}

// Override cursors form a stack in Qt, so each call with true needs exactly one with false after
// it.
void frmWebwiz1::setBusy(bool busy) {
    btnFinish_->setEnabled(!busy);
    btnCancel_->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmWebwiz1::finish() {
    setBusy(true);
    FinishOutcome outcome = FinishOutcome::StayOpen;
    try {
        outcome = wizard_.Finish(selectedType(), ui::ToPath(txtBaseDir_->text()));
    } catch (...) {
        // Without this an exception would leave both buttons disabled and the wait cursor showing;
        // it also comes before guarded shows its message.
        setBusy(false);
        throw;
    }
    setBusy(false);
    // On StayOpen the dialog keeps its entries for another try.
    if (outcome == FinishOutcome::Close) accept();
}

void frmWebwiz1::cancel() {
    // The window closes even when the status cannot be written.
    struct CloseAfter {
        frmWebwiz1* window;
        // Runs on a normal return and also while an exception unwinds, so the window is already
        // rejected when guarded reports the failure.
        ~CloseAfter() { window->reject(); }
    } closeAfter{this};
    wizard_.Cancel();
}

void frmWebwiz1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // Puts the two centres together: in an area of 1920 by 1040 at the origin, a window of 400
        // by 300 moves to (959 - 199, 519 - 149), which is (760, 370).
        move(area.center() - rect().center());
    }
}

void frmWebwiz1::keyPressEvent(QKeyEvent* event) {
    // Escape is the Cancel button, as in any dialog with one; the close box only closes.
    if (event->key() == Qt::Key_Escape) {
        // click does nothing on a disabled button, so Escape has no effect during a Finish.
        // Returning here also skips QDialog's own Escape handling, which would close the window
        // without the "cancel" status.
        btnCancel_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace pv::wizard
