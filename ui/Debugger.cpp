/*
 * Builds the debugger window and answers its controls. The caller sets Args, calls Load and runs
 * the dialog; picking a name then shows its value, and Return in the line or the Show button
 * evaluates the line into the result box. Step and Close store the answer in Step and end the
 * dialog, and the caller reads it afterwards. Args may be null: the list and the values are then
 * empty, and text is evaluated without variables.
 */
#include "ui/Debugger.h"

#include "base/TextUtil.h"
#include "engine/IniSection.h"
#include "ui/Guard.h"
#include "ui/NamedWidget.h"
#include "ui/ValueWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace pv::ui {

namespace {

const char* const Form = "Debugger";

QPlainTextEdit* readOnlyBox(const char* name, QWidget* parent) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

// Alphabetical as an author reads it: letter case aside, upper case first where only it differs.
bool alphabetical(const std::string& a, const std::string& b) {
    // "Width" and "width" are equal in lower case, so the exact comparison decides and puts
    // "Width" first. Without it their order would be left to std::sort.
    std::string lowerA = AsciiLower(a), lowerB = AsciiLower(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

} // namespace

Debugger::Debugger(QWidget* parent) : QDialog(parent) {
    setObjectName(Form);
    setWindowTitle("Debugger");
    setSizeGripEnabled(true);

    auto* frame = new QGroupBox("Variables", this);
    frame->setObjectName("frmVariables");
    auto* variables = new QHBoxLayout(frame);
    lstVars = new QListWidget(frame);
    lstVars->setObjectName("lstVars");
    lstVars->setSelectionMode(QAbstractItemView::SingleSelection);
    txtValue = readOnlyBox("txtValue", frame);
    variables->addWidget(lstVars, 2);
    variables->addWidget(txtValue, 3);

    auto* lblCommand = new QLabel("&Line:", this);
    txtCommand = new QLineEdit(this);
    txtCommand->setObjectName("txtCommand");
    lblCommand->setBuddy(txtCommand);
    cmbShow = NamedWidget<QPushButton>("cmbShow", "Show", this);
    // Push buttons in a dialog are auto-default, so Show would become the default button while it
    // has the focus. Switched off, Step keeps that role.
    cmbShow->setAutoDefault(false);
    auto* lblMessage = new QLabel("Result:", this);
    txtMessage = readOnlyBox("txtMessage", this);
    lblMessage->setBuddy(txtMessage);

    cmbNext = NamedWidget<QPushButton>("cmbNext", "Step", this);
    cmdClose = NamedWidget<QPushButton>("cmdClose", "Close", this);
    cmbNext->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 3);
    auto* command = new QGridLayout;
    command->addWidget(lblCommand, 0, 0);
    command->addWidget(txtCommand, 0, 1);
    command->addWidget(cmbShow, 0, 2);
    command->addWidget(lblMessage, 1, 0, Qt::AlignTop);
    command->addWidget(txtMessage, 1, 1, 1, 2);
    command->setColumnStretch(1, 1);
    layout->addLayout(command, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmbNext);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(560, 440);

    // Each call places its second widget right after its first, so the calls follow the chain from
    // the list to Close.
    setTabOrder(lstVars, txtValue);
    setTabOrder(txtValue, txtCommand);
    setTabOrder(txtCommand, cmbShow);
    setTabOrder(cmbShow, txtMessage);
    setTabOrder(txtMessage, cmbNext);
    setTabOrder(cmbNext, cmdClose);

    // Return in the line shows it rather than pressing the default button.
    txtCommand->installEventFilter(this);
    connect(lstVars, &QListWidget::currentRowChanged, this, Guard(Form, [this] { showValue(); }));
    connect(cmbShow, &QPushButton::clicked, this, Guard(Form, [this] { evaluate(); }));
    connect(cmbNext, &QPushButton::clicked, this, [this] { answer(true); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { answer(false); });
}

void Debugger::Load(const std::string& line) {
    std::vector<std::string> names;
    if (Args) names = Args->GetKeys(true);
    std::sort(names.begin(), names.end(), alphabetical);
    FillList(lstVars, names);
    // The boxes are emptied after the list is filled: a change of current row during filling runs
    // showValue, which writes to txtValue.
    txtMessage->clear();
    txtValue->clear();
    SetText(txtCommand, line);
    txtCommand->setFocus();
}

void Debugger::showValue() {
    // The row's text is used as the key, so the list has to show the names unchanged.
    SetText(txtValue, Args ? Args->atGet(SelectedText(lstVars)) : std::string());
}

void Debugger::evaluate() {
    // A fresh section on a copy: what the text defines stays there.
    IniSection section;
    // The variables go in before the text, so that they are there when it is processed.
    if (Args) section.SetVariables(*Args);
    section.SetContents(TextOf(txtCommand));
    SetText(txtMessage, section.GetContents());
}

void Debugger::answer(bool step) {
    // Set before accept(), which ends the dialog. Both buttons accept, so the answer lies in Step
    // and not in the dialog's result.
    Step = step;
    accept();
}

bool Debugger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCommand && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here; passed on, it would reach the dialog and press Step.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Guarded([this] { evaluate(); }, Form);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace pv::ui
