/*
 * Brings text in a chosen or detected encoding into the carried form, block by block.
 * TranscodingSource reads a block from the source it wraps and hands it to its Decoder, which
 * turns it into UTF-8, through iconv unless it is UTF-8 already, and then carries it character by
 * character; the result waits in pending_ until read() hands it out. A character cut by the end of
 * a block stays in the Decoder until the next one. DetectEncoding leaves its source wherever it
 * stopped, so the source has to be rewound before its text is read.
 */
#include "content/TextEncoding.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/TextUtil.h"

#include <cerrno>
#include <iconv.h>

namespace pv::content {

namespace {

const char* const Source = "TextImport";
constexpr size_t Block = size_t(1) << 16;

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, Source); }

// The length of a UTF-8 sequence from its first byte; 0 for a byte that starts none.
int sequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin an overlong one, and
    // bytes above 0xF4 would lead past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}

// The character of a whole sequence, or -1 when it is no UTF-8 (overlong, a surrogate, too large).
long decodeSequence(const unsigned char* s, int length) {
    // The caller makes sure that `length` bytes are there. E2 82 AC, for example, gives 2 from the
    // first byte, then 0x82, then 0x20AC.
    unsigned long code = length == 1 ? s[0] : length == 2 ? s[0] & 0x1F : length == 3 ? s[0] & 0x0F : s[0] & 0x07;
    for (int k = 1; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80) return -1;
        code = code << 6 | (s[k] & 0x3F);
    }
    // The smallest code that needs each length, indexed by length. E0 80 80 decodes to 0, which is
    // below 0x800, and so is refused as overlong.
    static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    return long(code);
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        int length = sequenceLength(s[i]);
        // The length is checked against the end first, so decodeSequence does not read past the
        // bytes. An empty text is valid.
        if (length == 0 || i + size_t(length) > bytes.size() || decodeSequence(s + i, length) < 0) return false;
        i += size_t(length);
    }
    return true;
}

bool IsWindows1252(const std::string& encoding) {
    std::string name = AsciiLower(encoding);
    return name == "windows-1252" || name == "cp1252" || name == "windows1252";
}

std::string DetectEncoding(TextImportSource& source) {
    source.rewind();
    std::string block(Block, '\0');
    size_t n = source.read(block.data(), block.size());
    auto starts = [&](std::string_view mark) { return n >= mark.size() && block.compare(0, mark.size(), mark) == 0; };
    if (starts("\xEF\xBB\xBF")) return Utf8Encoding;
    // The mark itself stays in the source; once converted it arrives as U+FEFF and carryUtf8 drops
    // it.
    if (starts("\xFF\xFE")) return "UTF-16LE";
    if (starts("\xFE\xFF")) return "UTF-16BE";
    // Valid UTF-8 throughout, with at least one character beyond ASCII.
    bool beyondAscii = false;
    std::string held;  // a sequence cut by the end of a block
    // The first pass uses the block already read for the marks, so nothing is read twice.
    for (; n > 0; n = source.read(block.data(), block.size())) {
        std::string text = held + block.substr(0, n);
        held.clear();
        const auto* s = reinterpret_cast<const unsigned char*>(text.data());
        for (size_t i = 0; i < text.size();) {
            int length = sequenceLength(s[i]);
            if (length == 0) return Windows1252Encoding;
            if (i + size_t(length) > text.size()) {
                // At most three bytes are held, and they are put in front of the next block.
                held = text.substr(i);
                break;
            }
            if (length > 1) {
                if (decodeSequence(s + i, length) < 0) return Windows1252Encoding;
                beyondAscii = true;
            }
            i += size_t(length);
        }
    }
    // Pure ASCII, an empty text and a text that ends inside a sequence all come out as
    // windows-1252.
    return beyondAscii && held.empty() ? Utf8Encoding : Windows1252Encoding;
}

// Bytes go from raw through iconv to utf8 and from there to the caller's string. For a UTF-8
// source the converter stays at -1, which the methods test, and raw is unused.
struct TranscodingSource::Decoder {
    std::string encoding;
    iconv_t converter = iconv_t(-1);
    std::string raw;   // bytes of the encoding not yet converted (a character cut by a block)
    std::string utf8;  // UTF-8 not yet carried (a sequence cut by a block)
    size_t consumed = 0;  // bytes of the source taken whole
    bool started = false;
    bool whole = true;  // the text ends where the last block ends, not part way through a character

    explicit Decoder(const std::string& name) : encoding(name) {
        if (AsciiLower(name) == Utf8Encoding || AsciiLower(name) == "utf8") return;
        converter = iconv_open("UTF-8", name.c_str());
        if (converter == iconv_t(-1)) fail("Unknown character set \"" + name + "\"");
    }
    ~Decoder() {
        if (converter != iconv_t(-1)) iconv_close(converter);
    }
    void reset() {
        // This call with null arguments puts iconv back into its initial shift state, which
        // matters for encodings that switch between character sets.
        if (converter != iconv_t(-1)) iconv(converter, nullptr, nullptr, nullptr, nullptr);
        raw.clear();
        utf8.clear();
        consumed = 0;
        started = false;
    }
    [[noreturn]] void notText(size_t at) const {
        fail("the text is not " + encoding + " at byte " + std::to_string(at + 1) + " (choose its character set)");
    }

    void convert(std::string_view bytes, bool last, std::string& out) {
        if (converter == iconv_t(-1)) {
            utf8 += bytes;
        } else {
            raw += bytes;
            // `in` points into raw, so raw must not change until the distance from its start has
            // been used below.
            char* in = raw.data();
            size_t left = raw.size();
            while (left > 0) {
                char buffer[4096];
                char* to = buffer;
                size_t room = sizeof buffer;
                size_t done = iconv(converter, &in, &left, &to, &room);
                // What iconv wrote before stopping counts even when it reports an error, so it is
                // kept before errno is looked at.
                utf8.append(buffer, size_t(to - buffer));
                if (done != size_t(-1)) continue;
                // Only the buffer was full; `in` and `left` have moved on, and the next turn goes
                // on with an empty buffer.
                if (errno == E2BIG) continue;
                if (errno == EINVAL && !last) break;  // the rest of a character comes with the next block
                if (errno == EINVAL && !whole) break;   // cut off where the caller stopped reading
                // Either an invalid sequence, or a character cut off at the true end of the text.
                notText(consumed + size_t(in - raw.data()));
            }
            consumed += size_t(in - raw.data());
            raw.erase(0, size_t(in - raw.data()));
        }
        // Runs even when no bytes came in, so that the last call can report a sequence left over
        // in utf8.
        carryUtf8(last, out);
    }

    void carryUtf8(bool last, std::string& out) {
        const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
        size_t i = 0;
        // Offsets name the source's bytes only when it is UTF-8 itself.
        size_t base = converter == iconv_t(-1) ? consumed : 0;
        while (i < utf8.size()) {
            int length = sequenceLength(s[i]);
            if (length == 0) notText(base + i);
            if (i + size_t(length) > utf8.size()) {
                // Before the end of the text the cut sequence simply waits in utf8 for the next
                // block.
                if (last && whole) notText(base + i);
                break;
            }
            long code = decodeSequence(s + i, length);
            if (code < 0) notText(base + i);
            // A byte-order mark is no part of the first field.
            if (!(code == 0xFEFF && !started)) chart::AppendCharacter(out, (unsigned long)code);
            // Set after the first character, so a U+FEFF further on is kept as text.
            started = true;
            i += size_t(length);
        }
        // If a 65536-byte first block ends after one byte of a two-byte character, consumed
        // becomes 65535 and the held byte is still reported as byte 65536.
        if (converter == iconv_t(-1)) consumed += i;
        utf8.erase(0, i);
    }
};

std::string TranscodeText(std::string_view bytes, const std::string& encoding, bool whole) {
    TextMemorySource memory(bytes);
    std::string chosen = AsciiLower(encoding) == AutomaticEncoding ? DetectEncoding(memory) : encoding;
    if (IsWindows1252(chosen)) return std::string(bytes);
    TranscodingSource::Decoder decoder(chosen);
    decoder.whole = whole;
    std::string out;
    // Unless `whole`, this is not treated as the last block, so a cut character stays in the
    // decoder and vanishes with it.
    decoder.convert(bytes, whole, out);
    return out;
}

// Keeps a reference, so the source must outlive this object. An unknown encoding throws here,
// before anything is read.
TranscodingSource::TranscodingSource(TextImportSource& source, const std::string& encoding)
    : source_(source), decoder_(std::make_unique<Decoder>(encoding)) {}

// Defined here because unique_ptr needs the complete Decoder to delete it.
TranscodingSource::~TranscodingSource() = default;

// All the state goes back together; bytes held from an earlier pass would otherwise turn up before
// the first character.
void TranscodingSource::rewind() {
    source_.rewind();
    decoder_->reset();
    pending_.clear();
    pendingAt_ = 0;
    ended_ = false;
}

bool TranscodingSource::fill() {
    pending_.clear();
    pendingAt_ = 0;
    std::string block(Block, '\0');
    size_t n = source_.read(block.data(), block.size());
    if (n == 0) {
        // The empty last call makes the decoder report a character that the end of the text cut
        // off.
        decoder_->convert({}, true, pending_);
        ended_ = true;
    } else {
        decoder_->convert(std::string_view(block.data(), n), false, pending_);
    }
    return !pending_.empty();
}

size_t TranscodingSource::read(char* buffer, size_t capacity) {
    // A block can yield nothing, for instance when it holds only a byte-order mark, so this goes
    // on until there is text or the source has ended. Returning 0 for such a block would look like
    // the end.
    while (pendingAt_ == pending_.size()) {
        if (ended_) return 0;
        fill();
    }
    size_t n = std::min(capacity, pending_.size() - pendingAt_);
    pending_.copy(buffer, n, pendingAt_);
    pendingAt_ += n;
    return n;
}

} // namespace pv::content
