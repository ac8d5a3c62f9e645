/*
 * Moves texts between widgets and the program's byte strings, converting at the widget's edge. The
 * setters go through Show, which compares in the widget's own form before writing, so an equal
 * value leaves the control alone. The list fillers block signals for the whole refill instead.
 */
#include "ui/ValueWidgets.h"

#include "ui/Text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace pv::ui {

namespace {

void Show(QLineEdit* box, const QString& shown) {
    if (box->text() != shown) box->setText(shown);
}

// A multi-line box holds its lines apart; it gives them back joined by CR LF.
void Show(QPlainTextEdit* box, QString shown) {
    // toPlainText parts lines with LF alone, so a CR LF left in here would make an unchanged text
    // look different.
    shown.replace("\r\n", "\n");
    // setPlainText also resets the undo history, which an equal text has no reason to lose.
    if (box->toPlainText() != shown) box->setPlainText(shown);
}

} // namespace

void SetText(QLineEdit* box, const std::string& text) { Show(box, FromCp1252(text)); }
void SetText(QPlainTextEdit* box, const std::string& text) { Show(box, FromCp1252(text)); }
void SetDocumentText(QPlainTextEdit* box, const std::string& text) { Show(box, FromDocument(text)); }
void SetCarriedText(QLineEdit* box, const std::string& text) { Show(box, FromCarried(text)); }
std::string CarriedTextOf(const QLineEdit* box) { return ToCarried(box->text()); }

std::string TextOf(const QLineEdit* box) { return ToCp1252(box->text()); }
std::string TextOf(const QPlainTextEdit* box) { return ToCp1252(box->toPlainText().replace("\n", "\r\n")); }
std::string TextOf(const QComboBox* list) { return list->currentIndex() < 0 ? std::string() : ToCp1252(list->currentText()); }

std::string SelectedText(const QListWidget* list) {
    QListWidgetItem* item = list->currentRow() < 0 ? nullptr : list->item(list->currentRow());
    return item ? ToCp1252(item->text()) : std::string();
}

void FillList(QComboBox* list, const std::vector<std::string>& entries) {
    // Lasts to the end of the function, so it covers the final deselection too.
    QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& entry : entries) list->addItem(FromCp1252(entry));
    list->setCurrentIndex(-1);
}

void FillList(QListWidget* list, const std::vector<std::string>& entries) {
    QSignalBlocker quiet(list);
    list->clear();
    for (const std::string& entry : entries) list->addItem(FromCp1252(entry));
    list->setCurrentRow(-1);
}

std::vector<std::string> SplitList(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        // "a,,b" gives "a", "" and "b", and "a," gives "a" and "": the part after the last
        // separator is kept even when empty.
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

} // namespace pv::ui
