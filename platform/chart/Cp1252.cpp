/*
 * Turns Windows-1252 text into UTF-8 byte by byte, mapping 0x80 to 0x9F through a table and taking
 * other bytes as their own code.
 */
#include "platform/chart/Cp1252.h"

namespace pv::chart {

namespace {
// Writes one to three bytes, enough for codes below 0x10000: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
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
} // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    // 0x80 to 0x9F differ from Latin-1; the five unassigned codes show as the replacement sign.
    static const unsigned high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and be
        // dropped as control characters.
        auto c = static_cast<unsigned char>(ch);
        // Tab is the only one kept; line breaks go too.
        if (c < 0x20 && c != '\t')
            continue;  // control characters draw as nothing
        appendUtf8(out, c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c);
    }
    return out;
}

} // namespace pv::chart
