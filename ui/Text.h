#pragma once
// The system's text is bytes in windows-1252; Qt's is Unicode. Every value that goes into a widget
// or comes out of one passes here.

#include <QString>

#include <string>

namespace pv::ui {

// Every byte gives a character; nothing fails.
QString FromCp1252(const std::string& bytes);
// Characters the code page lacks become numeric character references ("&#8364;"-style), which a
// browser shows as the character, so nothing an author types is lost.
std::string ToCp1252(const QString& text);

// The chart engine's texts carry the characters the code page lacks (base/Cp1252.h): shown as the
// characters, and what is typed carried the same way.
QString FromCarried(const std::string& text);
std::string ToCarried(const QString& text);
// A document's text for editing: its references to characters the code page lacks are shown as
// the characters (ToCp1252 gives them back as references); every other reference stays as written.
QString FromDocument(const std::string& text);

// File names are the file system's bytes, not code-page text.
QString FromPath(const std::string& path);
std::string ToPath(const QString& path);

} // namespace pv::ui
