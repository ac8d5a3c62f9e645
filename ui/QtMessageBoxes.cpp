/*
 * Shows a message as a modal Qt box and returns the button pressed. The library's icon and button
 * set are translated to Qt's before the box opens, and Qt's result is translated back once it
 * closes. Title and text arrive as Cp1252 bytes.
 */
#include "ui/QtMessageBoxes.h"

#include "ui/Text.h"

#include <QApplication>
#include <QMessageBox>

namespace pv::ui {

namespace {

QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    // Reached for None, and for a value that the switch does not list.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::OK: return QMessageBox::Ok;
    case MsgButtons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // A value outside the listed sets still gets a button to close the box with.
    return QMessageBox::Ok;
}

MsgAnswer answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    // Ok has no case of its own and is answered here.
    default: return MsgAnswer::OK;
    }
}

} // namespace

MsgAnswer QtMessageBoxes::show(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons buttons) {
    // An untitled box carries the program's name, as the platform's boxes do.
    QString caption = title.empty() ? QApplication::applicationDisplayName() : FromCp1252(title);
    QMessageBox box(iconOf(icon), caption, FromCp1252(text), buttonsOf(buttons), QApplication::activeWindow());
    // Closing the box with Escape answers as its last button (Cancel, No or the only OK) does.
    int answer = box.exec();
    // Covers a box that ended without a button: a lone OK counts as pressed, and the other sets
    // give Cancel, even those that show no Cancel button.
    if (answer == QMessageBox::NoButton || answer == 0) return buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::Cancel;
    return answerOf(answer);
}

} // namespace pv::ui
