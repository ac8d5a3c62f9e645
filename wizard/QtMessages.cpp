/*
 * Shows each message in a modal Qt box, after decoding the text from code page 1252 and turning
 * its CRLF line breaks into plain newlines.
 */
#include "wizard/QtMessages.h"

#include "base/TextUtil.h"
#include "ui/Text.h"

#include <QApplication>
#include <QMessageBox>

namespace pv::wizard {

void QtMessages::show(const std::string& title, const std::string& text) {
    QMessageBox box(title == "Fatal Error" ? QMessageBox::Critical : QMessageBox::Warning,
                    ui::FromCp1252(title), ui::FromCp1252(ReplaceAll(text, "\r\n", "\n")), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace pv::wizard
