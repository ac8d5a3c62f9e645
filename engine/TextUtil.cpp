/*
 * Builds new strings or narrower views from byte text, without locale or shared state. Functions
 * that return a std::string leave their input alone, while the trims return views into it, so the
 * caller's bytes must outlive the result. Two kinds of case mapping stand apart: one for ASCII
 * only, and one for the whole code page through lowerByte and upperByte.
 */
#include "engine/TextUtil.h"

namespace pv {

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
    // An empty search text would match at pos without moving it, and the loop below would never
    // end.
    if (find.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // The search goes on after the match in the source, so a replacement is never searched itself:
    // "a" to "aa" turns "aba" into "aabaa".
    for (size_t hit; (hit = text.find(find, pos)) != std::string_view::npos; pos = hit + find.size()) {
        out.append(text, pos, hit - pos);
        out.append(replacement);
    }
    out.append(text, pos);
    return out;
}

std::string_view TrimLeftSpaces(std::string_view text) {
    size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view TrimSpaces(std::string_view text) {
    text = TrimLeftSpaces(text);
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string EscapeEach(std::string_view text, std::initializer_list<CharEscape> table) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        const CharEscape* found = nullptr;
        // The loop runs on after a match, so the last of several entries for one character wins.
        for (const CharEscape& escape : table)
            if (escape.character == c) found = &escape;
        if (found)
            out += found->replacement;
        else
            out += c;
    }
    return out;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

namespace {

// Upper-case bytes of the code page beyond ASCII, each with its lower-case partner.
struct CasePair {
    unsigned char upper, lower;
};
// These pairs do not keep the distance of 0x20: 0x8A and 0x9A are 0x10 apart, 0x9F and 0xFF are
// 0x60.
constexpr CasePair HighCasePairs[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

unsigned char lowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    // À..Þ without × (0xD7) map to à..þ.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    for (const CasePair& pair : HighCasePairs)
        if (c == pair.upper) return pair.lower;
    return c;
}

unsigned char upperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    // à..þ without ÷ (0xF7) map to À..Þ; ß (0xDF) has no partner here.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    for (const CasePair& pair : HighCasePairs)
        if (c == pair.lower) return pair.upper;
    return c;
}

template <class Map> std::string mapBytes(std::string_view text, Map map) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::string CodePageLower(std::string_view text) { return mapBytes(text, lowerByte); }
std::string CodePageUpper(std::string_view text) { return mapBytes(text, upperByte); }

// Lengths can be compared first because folding maps one byte to one. 0xC0 and 0xE0 stay different
// here, though CodePageLower would make them equal.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Letters count on from ten: 'c' gives 2 + 10 = 12.
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace pv
