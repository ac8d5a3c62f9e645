/*
 * Converts text between UTF-8 and the system's single-byte code page, and keeps characters the
 * code page lacks as short runs of control bytes. AppendCarried writes such a run and CarriedAt
 * recognises it; the functions that produce UTF-8 or references try CarriedAt at each position
 * before treating a byte as plain. The table `high` serves both directions for the bytes 0x80 to
 * 0x9F.
 */
#include "base/Cp1252.h"

#include "base/TextUtil.h"

namespace pv::chart {

// The code is not checked, so callers must keep it within 0x10FFFF. U+00E9 takes the two-byte
// branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code >= 0x10000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

namespace {
// 0x80 to 0x9F differ from Latin-1; the five unassigned codes map to the replacement sign.
const unsigned high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                           0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The lossy way into the code page. Unlike Cp1252Byte, it turns the codes of unassigned bytes,
// such as U+0081, into "?".
char ToCp1252(unsigned code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (unsigned i = 0; i < 32; ++i)
        if (high[i] == code && code != 0xFFFD) return static_cast<char>(0x80 + i);
    return '?';
}
} // namespace

unsigned Cp1252Code(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    unsigned code = high[byte - 0x80];
    // Byte 0x80 gives 0x20AC, while the unassigned 0x81 gives 0x81 itself, which Cp1252Byte can
    // turn back.
    return code == 0xFFFD ? byte : code;
}

int Cp1252Byte(unsigned code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (unsigned i = 0; i < 32; ++i)
        if (high[i] == code) return static_cast<int>(0x80 + i);
    // Accepts only the codes of unassigned bytes: 0x81 returns 0x81, but 0x80 does not pass, since
    // that byte already means U+20AC.
    if (code >= 0x80 && code < 0xA0 && high[code - 0x80] == 0xFFFD) return static_cast<int>(code);
    return -1;
}

namespace {
// Digits are written as 0x10 to 0x19 instead of "0" to "9", so a run cannot be mistaken for
// ordinary digits: 26481 is carried as 1A 12 16 14 18 11 1B.
constexpr char CarriedOpen = 0x1A, CarriedClose = 0x1B, CarriedZero = 0x10;
}

void AppendCharacter(std::string& text, unsigned long code) {
    int byte = code <= 0xFFFF ? Cp1252Byte(unsigned(code)) : -1;
    // Codes 0x10 to 0x1B have a byte but must not use it, or CarriedAt could misread the text.
    // U+001A is carried as 1A 12 16 1B.
    if (byte >= 0 && (code < 0x10 || code > 0x1B)) {
        text += static_cast<char>(byte);
        return;
    }
    AppendCarried(text, code);
}

void AppendCarried(std::string& text, unsigned long code) {
    text += CarriedOpen;
    for (char digit : std::to_string(code)) text += static_cast<char>(CarriedZero + (digit - '0'));
    text += CarriedClose;
}

std::optional<CarriedCharacter> CarriedAt(std::string_view text, size_t at) {
    if (at >= text.size() || text[at] != CarriedOpen) return std::nullopt;
    CarriedCharacter carried;
    size_t i = at + 1;
    // At most seven digits are read, enough for 1114111 (0x10FFFF) and too few to overflow. An
    // eighth ends the loop and then fails the test for the closing byte.
    for (; i < text.size() && text[i] >= CarriedZero && text[i] < CarriedZero + 10 && i - at <= 7; ++i)
        carried.code = carried.code * 10 + static_cast<unsigned long>(text[i] - CarriedZero);
    // An incomplete or malformed run is no carried character, so callers go on to treat its
    // opening byte like any other.
    if (i == at + 1 || i >= text.size() || text[i] != CarriedClose || carried.code > 0x10FFFF) return std::nullopt;
    carried.end = i + 1;
    return carried;
}

std::optional<CarriedCharacter> ReferenceAt(std::string_view text, size_t at) {
    // `at` may equal the text's size, which gives nothing, but must not exceed it, since substr
    // would throw.
    if (text.substr(at, 2) != "&#") return std::nullopt;
    size_t i = at + 2;
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    CarriedCharacter reference;
    size_t digits = 0;
    // Eight digits fit in 32 bits even in hexadecimal. Leading zeros count, so "&#000026481;" with
    // its nine digits is not taken as a reference.
    for (; i < text.size() && digits < 8; ++i, ++digits) {
        char c = text[i];
        int value = c >= '0' && c <= '9' ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
        if (value < 0) break;
        reference.code = reference.code * (hex ? 16 : 10) + static_cast<unsigned long>(value);
    }
    if (digits == 0 || i >= text.size() || text[i] != ';') return std::nullopt;
    unsigned long code = reference.code;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    reference.end = i + 1;
    return reference;
}

std::string WithReferences(std::string_view text) {
    if (text.find(CarriedOpen) == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (auto carried = CarriedAt(text, i)) {
            out += "&#" + std::to_string(carried->code) + ";";
            // The loop's own ++i then lands on the first byte after the run.
            i = carried->end - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string HtmlEscaped(std::string_view text) {
    // Escaping comes first: done after WithReferences, it would turn the "&" of "&#26481;" into
    // "&amp;".
    return WithReferences(
        EscapeEach(text, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\r', "&#13;"}, {'\n', "&#10;"}}));
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (auto carried = CarriedAt(text, i)) {
            AppendUtf8(out, static_cast<unsigned>(carried->code));
            i = carried->end - 1;
            continue;
        }
        auto c = static_cast<unsigned char>(text[i]);
        // This has to follow the test for carried characters, whose bytes are all below 0x20 and
        // would be dropped here.
        if (c < 0x20 && c != '\t')
            continue;  // control characters draw as nothing
        // Reads the table directly, so an unassigned byte is drawn as U+FFFD, where Cp1252Code
        // would return the byte itself.
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text, bool carried) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes to follow; -1 marks a byte that
        // cannot start a character.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        unsigned code = extra == 1 ? c & 0x1Fu : extra == 2 ? c & 0x0Fu : extra == 3 ? c & 0x07u : c;
        bool whole = extra >= 0 && i + extra < text.size();
        for (int k = 1; whole && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Text already in the code page passes through this way: a final 0xE9 announces two more
        // bytes, finds none and is kept. Only one byte is skipped, so the next is examined afresh.
        if (!whole) {  // not UTF-8 after all: keep the byte as it stands
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // U+6771 becomes a seven-byte run when `carried` is set, and "?" otherwise.
        if (carried)
            AppendCharacter(out, code);
        else
            out += ToCp1252(code);
        i += extra + 1;
    }
    return out;
}

} // namespace pv::chart
