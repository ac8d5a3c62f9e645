/*
 * Shows Qt's colour and file dialogs over the active window, converting colours, texts and paths
 * on the way in and out; a cancelled dialog gives nullopt.
 */
#include "ui/QtDialogs.h"

#include "ui/Text.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

namespace pv::ui {

std::optional<int32_t> QtDialogs::chooseColor(int32_t initial) {
    // Red is in the lowest byte: 0xFF8000 is red 0, green 128, blue 255. Bits above the third byte
    // are ignored.
    QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
}

std::optional<std::string> QtDialogs::openFile(const std::string& title, const std::string& filter) {
    QString file = QFileDialog::getOpenFileName(QApplication::activeWindow(), FromCp1252(title), QString(),
                                                FromCp1252(filter));
    if (file.isEmpty()) return std::nullopt;
    return ToPath(file);
}

std::optional<std::string> QtDialogs::saveFile(const std::string& title, const std::string& filter,
                                               const std::string& suggested) {
    // The suggestion is a path, so it is decoded as a file name, not as Cp1252 text.
    QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), FromCp1252(title), FromPath(suggested),
                                                FromCp1252(filter));
    if (file.isEmpty()) return std::nullopt;
    return ToPath(file);
}

} // namespace pv::ui
