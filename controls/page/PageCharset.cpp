/*
 * Carries markup from one character set to another: a control's windows-1252 text into the page's
 * set, and the page's own text from the set it was read in to a new one. Both ways first mark the
 * comments, scripts and styles on a lower-cased copy that keeps one place per byte or character,
 * so that positions in the copy and the input agree. They then walk the input once from left to
 * right and ask about those stretches at increasing positions only. A character that the encoder
 * refuses ends up as a decimal reference, or as an error where a page's script or style holds it.
 */
#include "controls/page/PageCharset.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/TextUtil.h"

#include <algorithm>
#include <vector>

namespace pv::page {

namespace {

// Stretches of markup whose characters are not read for references: comments, and the contents
// of scripts and styles, where a reference would be taken for the characters it is written with.
struct RawStretch {
    // Half open. A comment's stretch includes its "-->", a script's or style's stops before its
    // closing tag, and an unclosed one runs to the end of the markup.
    size_t begin, end;
    bool script;  // a script or a style, not a comment
};

// Keeps a longer element name from passing for a shorter one: in "<styled>" the place after
// "style" holds "d", so no stretch begins there. The end of the markup counts as a delimiter.
bool delimits(std::string_view lower, size_t at) {
    return at >= lower.size() || lower[at] == '>' || lower[at] == '/' || lower[at] == ' ' || lower[at] == '\t' ||
           lower[at] == '\n' || lower[at] == '\r' || lower[at] == '\f';
}

// `lower` is the markup with ASCII letters in lower case, one byte or character per place.
std::vector<RawStretch> rawStretches(std::string_view lower) {
    // Filled in ascending order without overlaps, which RawStretches relies on.
    std::vector<RawStretch> stretches;
    for (size_t at = lower.find('<'); at != std::string_view::npos; at = lower.find('<', at + 1)) {
        if (lower.substr(at, 4) == "<!--") {
            size_t close = lower.find("-->", at + 4);
            size_t end = close == std::string_view::npos ? lower.size() : close + 3;
            stretches.push_back({at, end, false});
            // The loop searches from at + 1, so stepping back by one lets a "<" directly after the
            // comment be found.
            at = end - 1;
            continue;
        }
        for (std::string_view element : {std::string_view("script"), std::string_view("style")}) {
            if (lower.substr(at + 1, element.size()) != element || !delimits(lower, at + 1 + element.size())) continue;
            size_t close = lower.find("</" + std::string(element), at + 1);
            size_t end = close == std::string_view::npos ? lower.size() : close;
            stretches.push_back({at, end, true});
            at = end;
            break;
        }
        if (at >= lower.size()) break;
    }
    return stretches;
}

// Walks the stretches along with an increasing position.
class RawStretches {
public:
    explicit RawStretches(std::vector<RawStretch> stretches) : stretches_(std::move(stretches)) {}
    // Positions must not decrease from call to call, because stretches that end at or before `pos`
    // are passed for good. Positions may be skipped. Returns null between stretches.
    const RawStretch* at(size_t pos) {
        while (next_ < stretches_.size() && stretches_[next_].end <= pos) ++next_;
        if (next_ < stretches_.size() && stretches_[next_].begin <= pos) return &stretches_[next_];
        return nullptr;
    }

private:
    std::vector<RawStretch> stretches_;
    size_t next_ = 0;
};

// At least four digits, built from the lowest upwards: 0xE9 gives "00E9" and 0x1F600 gives
// "1F600".
std::string HexCode(unsigned long code) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (; code || hex.size() < 4; code >>= 4) hex.insert(hex.begin(), digits[code & 15]);
    return hex;
}

void appendReference(std::string& out, unsigned long code) { out += "&#" + std::to_string(code) + ";"; }

// The range is tested before the cast, so a code too large for the encoder is never cut down to
// another character.
void appendCharacter(std::string& out, unsigned long code, CharsetEncoder& page) {
    if (code > 0x10FFFF || !page.append(out, static_cast<unsigned>(code))) appendReference(out, code);
}

// A reference is turned into its character only where that cannot change the markup: characters
// beyond ASCII and the C1 controls, which the HTML standard reads as windows-1252's, and no
// noncharacters, which are errors in a page.
bool becomesCharacter(unsigned long code) {
    // The last test drops the final two codes of each plane: 0x1FFFF & 0xFFFE is 0xFFFE. A
    // reference such as "&#38;" stays as it is because 38 is below 0xA0; as a bare "&" it could
    // start a new reference.
    return code >= 0xA0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) && (code < 0xFDD0 || code > 0xFDEF) &&
           (code & 0xFFFE) != 0xFFFE;
}

// Counts the line feeds before `offset`: with two of them and a first line of 10, the result is
// 12.
int lineAt(std::string_view text, size_t offset, int firstLine) {
    return firstLine + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

} // namespace

std::string SystemTextToPage(std::string_view text, CharsetEncoder& page) {
    if (page.charset() == Windows1252Charset) return std::string(text);
    RawStretches raw(rawStretches(AsciiLower(text)));
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t at = 0; at < text.size();) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '&' && !raw.at(at)) {
            if (auto reference = chart::ReferenceAt(text, at); reference && becomesCharacter(reference->code)) {
                std::string character;
                // Encoded into a string of its own, so `out` receives nothing unless the page's
                // set has the character. Otherwise the reference falls through to the steps below.
                if (page.append(character, static_cast<unsigned>(reference->code))) {
                    out += character;
                    at = reference->end;
                    continue;
                }
            }
        }
        // Unlike references, carried characters are looked for inside scripts, styles and comments
        // too.
        if (auto carried = chart::CarriedAt(text, at)) {
            appendCharacter(out, carried->code, page);
            at = carried->end;
            continue;
        }
        // ASCII is copied directly. A higher byte is first read as windows-1252: 0x80 is the euro
        // sign, U+20AC, which a UTF-8 page receives as three bytes.
        if (byte < 0x80) out += static_cast<char>(byte);
        else appendCharacter(out, chart::Cp1252Code(byte), page);
        ++at;
    }
    return out;
}

std::string TranscodeMarkup(std::string_view text, const std::string& from, CharsetEncoder& to,
                            const std::string& pageName, int firstLine) {
    // The whole text is decoded before any of it is written, so a bad byte is reported ahead of
    // characters that the target lacks.
    DecodedText decoded = DecodeCharset(text, from);
    if (decoded.badByte)
        throw DtcError(ErrBadFileFormat,
                       pageName + ", line " + std::to_string(lineAt(text, *decoded.badByte, firstLine)) +
                           ": a byte that is no character of " + from + " (the page says it is " + from + ")",
                       "page");
    // Indexed like `decoded.codes`, not like the bytes of `text`. The "x" standing for each
    // character beyond ASCII can neither open nor close a stretch.
    std::string lower(decoded.codes.size(), 'x');
    for (size_t i = 0; i < decoded.codes.size(); ++i)
        if (decoded.codes[i] < 0x80) lower[i] = AsciiLower(static_cast<char>(decoded.codes[i]));
    RawStretches raw(rawStretches(lower));
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < decoded.codes.size(); ++i) {
        char32_t code = decoded.codes[i];
        if (to.append(out, code)) continue;
        const RawStretch* stretch = raw.at(i);
        // Only scripts and styles refuse; a comment takes the reference as ordinary markup does.
        // `offsets` leads from the character's index back to its byte, which the line count needs.
        if (stretch && stretch->script)
            throw DtcError(ErrInvalidArgument,
                           pageName + ", line " + std::to_string(lineAt(text, decoded.offsets[i], firstLine)) +
                               ": a script or style holds the character U+" + HexCode(code) + ", which " +
                               to.charset() + " lacks, and a reference there would change what it says",
                           "page");
        appendReference(out, code);
    }
    return out;
}

} // namespace pv::page
