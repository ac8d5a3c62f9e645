/*
 * Converts between Qt's strings and the byte strings used elsewhere: plain Cp1252, carried text,
 * document text and file paths. FromCarried and FromDocument share one loop and differ only in
 * which sequences they read as a single character. The Cp1252 and reference rules themselves come
 * from the chart functions.
 */
#include "ui/Text.h"

#include "base/Cp1252.h"

#include <QFile>

namespace pv::ui {

QString FromCp1252(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    // char may be signed, so without the cast bytes from 0x80 up would turn negative.
    for (char byte : bytes) text.append(QChar(static_cast<char16_t>(chart::Cp1252Code(static_cast<unsigned char>(byte)))));
    return text;
}

namespace {

// Each byte's character, except where `special` finds a character written some other way.
template <class Special> QString Shown(const std::string& text, Special special) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(text.size()));
    for (size_t at = 0; at < text.size();) {
        if (std::optional<chart::CarriedCharacter> written = special(at)) {
            char32_t code = static_cast<char32_t>(written->code);
            // A code above 0xFFFF needs two QChars, which fromUcs4 supplies.
            shown.append(QString::fromUcs4(&code, 1));
            // The end must lie beyond the current position, or the loop would not advance.
            at = written->end;
        } else {
            shown.append(QChar(static_cast<char16_t>(chart::Cp1252Code(static_cast<unsigned char>(text[at++])))));
        }
    }
    return shown;
}

} // namespace

QString FromCarried(const std::string& text) {
    return Shown(text, [&](size_t at) { return chart::CarriedAt(text, at); });
}

std::string ToCarried(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (char32_t code : text.toUcs4()) chart::AppendCharacter(bytes, code);
    return bytes;
}

QString FromDocument(const std::string& text) {
    return Shown(text, [&](size_t at) -> std::optional<chart::CarriedCharacter> {
        auto reference = text[at] == '&' ? chart::ReferenceAt(text, at) : std::nullopt;
        // Only a reference to a character without a Cp1252 byte is turned into that character;
        // "&#65;" stays as written, since "A" has a byte.
        bool beyond = reference && (reference->code > 0xFFFF || chart::Cp1252Byte(static_cast<unsigned>(reference->code)) < 0);
        return beyond ? reference : std::nullopt;
    });
}

std::string ToCp1252(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so each character gives one reference: a Greek capital omega,
    // code 937, becomes "&#937;".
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
