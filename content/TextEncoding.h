#pragma once
// Text files in other encodings than the system's code page (windows-1252), for the text import.
// Characters the code page has become its bytes; every other character is carried as the system's
// text carries it (base/Cp1252.h), in bytes that no separator, qualifier or line end can
// be, and becomes a numeric character reference ("&#26481;") in the content document.

#include "content/TextImportSource.h"

#include <memory>
#include <optional>
#include <string_view>
#include <string>

namespace pv::content {

// The names the import takes besides any that iconv knows.
inline constexpr const char* AutomaticEncoding = "auto";
inline constexpr const char* Utf8Encoding = "utf-8";
inline constexpr const char* Windows1252Encoding = "windows-1252";

// Whether the bytes are UTF-8 throughout (no overlong form, surrogate or cut sequence).
bool IsValidUtf8(std::string_view bytes);

// Whether the name means the code page itself: its bytes are taken as they stand.
bool IsWindows1252(const std::string& encoding);

// The encoding of the text for "auto": a byte-order mark says UTF-8 or UTF-16; otherwise valid
// UTF-8 that holds at least one character beyond ASCII is UTF-8; anything else is windows-1252.
// Reads the source from its start.
std::string DetectEncoding(TextImportSource& source);

// Bytes of a text in the encoding ("auto" included) to the carried form. Unless `whole`, the bytes
// may end part way through a character, which is then left out. Throws DtcError as the import does.
std::string TranscodeText(std::string_view bytes, const std::string& encoding, bool whole);

// The source's text in the carried form, read from `source` block by block; a byte-order mark is
// left out. Throws DtcError (naming the encoding, or the byte where the text stops being what the
// encoding says) from the constructor or from read().
class TranscodingSource : public TextImportSource {
public:
    TranscodingSource(TextImportSource& source, const std::string& encoding);
    ~TranscodingSource() override;

    size_t size() const override { return source_.size(); }
    std::string name() const override { return source_.name(); }
    void rewind() override;
    size_t read(char* buffer, size_t capacity) override;

    struct Decoder;

private:
    bool fill();

    TextImportSource& source_;
    std::unique_ptr<Decoder> decoder_;
    std::string pending_;  // carried text made but not yet read
    size_t pendingAt_ = 0;
    bool ended_ = false;
};

} // namespace pv::content
