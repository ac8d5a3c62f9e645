/*
 * Converts between bytes in a page's character set and Unicode codes, one character at a time.
 * There are three paths: UTF-8 is handled by code here, windows-1252 by the Cp1252 functions, and
 * the other sets by iconv with UTF-32LE on the Unicode side. The encoder and the decoder both
 * refuse sets that are not writable before they look up a converter. A CharsetEncoder keeps its
 * descriptor open for its lifetime, while DecodeCharset opens and closes one within each call that
 * needs it.
 */
#include "base/Charsets.h"

#include "base/CharsetLabels.h"
#include "base/Cp1252.h"
#include "base/DtcError.h"

#include <cerrno>
#include <iconv.h>

namespace pv {

namespace {

iconv_t descriptor(void* converter) { return static_cast<iconv_t>(converter); }

// 0xD800 to 0xDFFF are the halves of UTF-16 pairs and stand for no character alone.
bool isScalar(unsigned code) { return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF); }

void requireWritable(const std::string& charset) {
    if (!IsWritableCharset(charset))
        throw DtcError(ErrBadFileFormat,
                       "Text in " + charset + " cannot be kept here: markup in it is not found by its bytes; "
                                              "save the page in UTF-8 first",
                       "charset");
}

// One character of valid UTF-8 at `at`: its code and length, or a length of 0.
std::pair<unsigned, size_t> utf8At(std::string_view bytes, size_t at) {
    // Without the cast, bytes from 0x80 up would be negative wherever char is signed, and the
    // range tests would fail.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    unsigned lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    // Continuation bytes and the leads 0xC0 and 0xC1 get length 0. Leads above 0xF4 fall through
    // to 3 here and are refused by the next line, which also refuses a character cut off by the
    // end of the text.
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > bytes.size()) return {0, 0};
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
    // AC the code grows from 0x2 to 0x82 to 0x20AC.
    unsigned code = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {0, 0};
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and codes past U+10FFFF are no characters.
    const unsigned least[] = {0, 0, 0x80, 0x800, 0x10000};
    // E0 80 AF, for example, works out to 0x2F, below the 0x800 that three bytes must reach.
    if (code < least[length] || !isScalar(code)) return {0, 0};
    return {code, length};
}

} // namespace

CharsetEncoder::CharsetEncoder(const std::string& charset) : charset_(charset) {
    requireWritable(charset);
    std::string name = ConverterNameOf(charset);
    // converter_ stays null for UTF-8 and windows-1252, and append chooses its path by that.
    if (name.empty()) return;
    iconv_t cd = iconv_open(name.c_str(), "UTF-32LE");
    // iconv_open reports failure as -1, not null. The member is set only after this test, so the
    // destructor never closes a failed descriptor.
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw DtcError(ErrInvalidArgument, "This system has no converter for " + charset, "charset");
    converter_ = cd;
}

CharsetEncoder::~CharsetEncoder() {
    if (converter_) iconv_close(descriptor(converter_));
}

bool CharsetEncoder::append(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
        return true;
    }
    if (charset_ == Utf8Charset) {
        if (!isScalar(code)) return false;
        chart::AppendUtf8(out, code);
        return true;
    }
    // UTF-8 has returned above, so no converter means windows-1252 here.
    if (!converter_) {
        int byte = chart::Cp1252Byte(code);
        if (byte < 0) return false;
        out += static_cast<char>(byte);
        return true;
    }
    if (!isScalar(code)) return false;
    // Lowest byte first, as UTF-32LE asks: U+6771 becomes 71 67 00 00. The top byte is 0 for every
    // code that passed isScalar.
    char input[4] = {char(code & 0xFF), char(code >> 8 & 0xFF), char(code >> 16 & 0xFF), 0};
    char output[16];
    char* in = input;
    char* put = output;
    size_t inLeft = sizeof input, outLeft = sizeof output;
    iconv_t cd = descriptor(converter_);
    // Returns the descriptor to its initial state, so that nothing left by an earlier character,
    // even a failed one, affects this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // The second call, without input, writes out whatever the converter still holds back; without
    // it such a character would be lost or turn up late.
    bool done = iconv(cd, &in, &inLeft, &put, &outLeft) != static_cast<size_t>(-1) &&
                iconv(cd, nullptr, nullptr, &put, &outLeft) != static_cast<size_t>(-1);
    size_t written = static_cast<size_t>(put - output);
    // The bytes are still in the local buffer, so a refusal leaves `out` untouched.
    if (!done || written == 0 || (written == 1 && static_cast<unsigned char>(output[0]) < 0x80)) return false;
    out.append(output, written);
    return true;
}

// Bad input does not throw: the result keeps the characters read before it, with badByte set.
// `codes` and `offsets` grow together, so equal indexes belong to the same character.
DecodedText DecodeCharset(std::string_view bytes, const std::string& charset) {
    requireWritable(charset);
    DecodedText text;
    text.codes.reserve(bytes.size());
    text.offsets.reserve(bytes.size());
    auto add = [&](unsigned code, size_t at) {
        text.codes += static_cast<char32_t>(code);
        text.offsets.push_back(at);
    };
    std::string name = ConverterNameOf(charset);
    if (charset == Windows1252Charset) {
        for (size_t at = 0; at < bytes.size(); ++at) add(chart::Cp1252Code(static_cast<unsigned char>(bytes[at])), at);
        return text;
    }
    if (charset == Utf8Charset) {
        for (size_t at = 0; at < bytes.size();) {
            auto [code, length] = utf8At(bytes, at);
            if (length == 0) {
                text.badByte = at;
                break;
            }
            add(code, at);
            at += length;
        }
        return text;
    }
    // The arguments run opposite to the encoder's: target first, then source. Naming the byte
    // order also keeps a byte order mark out of the output.
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw DtcError(ErrInvalidArgument, "This system has no converter for " + charset, "charset");
    for (size_t at = 0; at < bytes.size();) {
        // At a character's start a byte below 128 is that ASCII character in every writable set.
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            add(static_cast<unsigned char>(bytes[at]), at);
            ++at;
            continue;
        }
        // One character at a time: room for one makes the converter stop after it.
        char* in = const_cast<char*>(bytes.data() + at);
        size_t inLeft = bytes.size() - at;
        unsigned char output[4];
        char* put = reinterpret_cast<char*>(output);
        size_t outLeft = sizeof output;
        size_t result = iconv(cd, &in, &inLeft, &put, &outLeft);
        // E2BIG is the expected outcome while more text follows, since the output is full after
        // one character. Room left over means that no character was completed.
        if (outLeft != 0 || (result == static_cast<size_t>(-1) && errno != E2BIG)) {
            text.badByte = at;
            break;
        }
        add(output[0] | output[1] << 8 | output[2] << 16 | unsigned(output[3]) << 24, at);
        // inLeft counts the unread bytes: with 10 bytes, a two-byte character at 3 leaves 5, so
        // the next starts at 5.
        at = bytes.size() - inLeft;
    }
    iconv_close(cd);
    return text;
}

bool ReadsAsCharset(std::string_view bytes, const std::string& charset) {
    // Each byte has a code in windows-1252, so there is nothing to check.
    if (charset == Windows1252Charset) return true;
    if (charset == Utf8Charset) {
        // Walks the bytes by the same utf8At as the decoder, but without building the text.
        for (size_t at = 0; at < bytes.size();) {
            if (static_cast<unsigned char>(bytes[at]) < 0x80) {
                ++at;
                continue;
            }
            size_t length = utf8At(bytes, at).second;
            if (length == 0) return false;
            at += length;
        }
        return true;
    }
    return !DecodeCharset(bytes, charset).badByte;
}

} // namespace pv
