#pragma once
// The system's text is in a single-byte code page (Windows-1252); drawing libraries want UTF-8,
// and workbook files give UTF-8.

#include <string>
#include <string_view>

namespace pv::chart {

std::string Cp1252ToUtf8(std::string_view text);
// Appends one character, given by its code (below 0x10000), in UTF-8.
void AppendUtf8(std::string& out, unsigned code);
// Characters the code page lacks become "?"; bytes that are not UTF-8 are kept as they are.
std::string Utf8ToCp1252(std::string_view text);

// One byte's character, for text boxes: every byte has one, and the five unassigned bytes stand
// for themselves, so any text survives a round trip through Cp1252Byte.
unsigned Cp1252Code(unsigned char byte);
// The byte of a character, or -1 when the code page lacks it.
int Cp1252Byte(unsigned code);

} // namespace pv::chart
