#pragma once
// Character sets a page may be written in, named as the HTML standard names them ("UTF-8",
// "windows-1252", "Shift_JIS"), and the reading and writing of characters in them. The system's
// own text stays windows-1252 (Cp1252.h); these are for the edge where text leaves for a page.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

inline const std::string Utf8Charset = "UTF-8";
inline const std::string Windows1252Charset = "windows-1252";

// The set one of its labels names ("utf8", "latin1", "sjis", "iso-8859-15"), case and white space
// around it ignored; nothing for a label of no set. As browsers read them, "iso-8859-1" and
// "us-ascii" name windows-1252.
std::optional<std::string> CharsetForLabel(std::string_view label);

// Whether pages in the set can be kept here: every byte below 128 is the ASCII character wherever
// it stands, so that markup is found by its bytes. UTF-16 and ISO-2022-JP cannot.
bool IsWritableCharset(const std::string& charset);

// Writes characters in a set (IsWritableCharset); ASCII characters are their own bytes.
class CharsetEncoder {
public:
    // Throws DtcError for a set that is not writable.
    explicit CharsetEncoder(const std::string& charset);
    ~CharsetEncoder();
    CharsetEncoder(const CharsetEncoder&) = delete;
    CharsetEncoder& operator=(const CharsetEncoder&) = delete;

    const std::string& charset() const { return charset_; }
    // Appends the character and says true, or appends nothing and says false when the set lacks it.
    // A character outside ASCII never becomes an ASCII byte (Shift_JIS would write a yen sign as
    // a backslash): such a character counts as lacking.
    bool append(std::string& out, unsigned code);

private:
    std::string charset_;
    void* converter_ = nullptr;  // an iconv descriptor, for sets other than UTF-8 and windows-1252
};

// Text read in a set: its characters, and the byte offset where each starts.
struct DecodedText {
    std::u32string codes;
    std::vector<size_t> offsets;
    // The offset of the first byte that is no character of the set; reading stops there.
    std::optional<size_t> badByte;
};
// Throws DtcError for a set that is not writable.
DecodedText DecodeCharset(std::string_view bytes, const std::string& charset);
// Whether the bytes read whole as text of the set.
bool ReadsAsCharset(std::string_view bytes, const std::string& charset);

} // namespace pv
