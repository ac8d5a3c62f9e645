#pragma once
// Byte-text helpers shared by the engine. Text is bytes in the single-byte code page
// (Windows-1252); every byte that is no character of interest passes through.

#include <initializer_list>
#include <string>
#include <string_view>

namespace pv {

// Replaces every occurrence of `find` (exact comparison); an empty `find` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);

// Removes surrounding space characters (spaces only, as the platform's trim does).
std::string_view TrimSpaces(std::string_view text);
std::string_view TrimLeftSpaces(std::string_view text);

// Writes every character that the table names as its replacement; the rest as it stands.
struct CharEscape {
    char character;
    std::string_view replacement;
};
std::string EscapeEach(std::string_view text, std::initializer_list<CharEscape> table);

// ASCII letters only: for names and markup, which compare without regard to case the same way
// whatever the code page.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

// Every letter of the code page that has a partner of the other case within it: ASCII, the
// accented letters from 0xC0 up, and Š Œ Ž Ÿ. Letters whose partner the code page lacks (ß, µ, ƒ)
// stay as they are, so the length never changes.
std::string CodePageLower(std::string_view text);
std::string CodePageUpper(std::string_view text);

// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigitValue(char c);

} // namespace pv
