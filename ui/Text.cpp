#include "ui/Text.h"

#include "base/Cp1252.h"

#include <QFile>

namespace pv::ui {

QString FromCp1252(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) text.append(QChar(static_cast<char16_t>(chart::Cp1252Code(static_cast<unsigned char>(byte)))));
    return text;
}

std::string ToCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (char32_t code : text.toUcs4()) {
        int byte = chart::Cp1252Byte(code);
        if (byte >= 0)
            bytes += static_cast<char>(byte);
        else
            bytes += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
    }
    return bytes;
}

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace pv::ui
