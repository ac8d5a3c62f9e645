#pragma once
// The system's text is in a single-byte code page (Windows-1252); drawing libraries want UTF-8,
// and workbook files give UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace pv::chart {

// Characters the code page lacks (from numeric character references, "&#26481;") are carried
// inside the system's text as 0x1A, the reference's decimal digits as the bytes 0x10 to 0x19, and
// 0x1B; Cp1252ToUtf8 draws them as the characters, and the writers of documents and HTML give
// them back as references.
std::string Cp1252ToUtf8(std::string_view text);
// Appends one character, given by its code, in UTF-8.
void AppendUtf8(std::string& out, unsigned code);
// Appends one character to the system's text: its byte, or carried. Characters U+0010 to U+001B
// are carried too, since their bytes would read as part of a carried one.
void AppendCharacter(std::string& text, unsigned long code);
// Appends one character carried whatever it is (a control character a document names by reference
// keeps its reference, where its byte would be taken for white space or a line end).
void AppendCarried(std::string& text, unsigned long code);
// The carried character that starts at `at`, and where it ends.
struct CarriedCharacter {
    unsigned long code = 0;
    size_t end = 0;
};
std::optional<CarriedCharacter> CarriedAt(std::string_view text, size_t at);
// The numeric character reference ("&#26481;", "&#x6771;") that starts at `at`, and where it ends;
// nothing for one that names no character.
std::optional<CarriedCharacter> ReferenceAt(std::string_view text, size_t at);
// The text with its carried characters written as numeric character references.
std::string WithReferences(std::string_view text);
// The text for an HTML attribute value or element: & < > " escaped, line breaks and carried
// characters as references.
std::string HtmlEscaped(std::string_view text);
// Characters the code page lacks become "?" (or, `carried`, are carried as above); bytes that are
// not UTF-8 are kept as they are.
std::string Utf8ToCp1252(std::string_view text, bool carried = false);

// One byte's character, for text boxes: every byte has one, and the five unassigned bytes stand
// for themselves, so any text survives a round trip through Cp1252Byte.
unsigned Cp1252Code(unsigned char byte);
// The byte of a character, or -1 when the code page lacks it.
int Cp1252Byte(unsigned code);

} // namespace pv::chart
