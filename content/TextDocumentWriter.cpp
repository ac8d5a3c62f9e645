#include "content/TextDocumentWriter.h"

#include "base/DtcError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace pv::content {

namespace {

// Blocks of a quarter megabyte: fewer calls into the system than smaller ones (each costs much in
// a virtual machine), while input and output still fit the processor's cache together, which
// larger ones do not (measured: bench/import_text.sh). A short text gets no more than it needs.
constexpr size_t MostInputBlock = size_t(256) << 10;
constexpr size_t MostOutputBlock = size_t(256) << 10;
// Input bytes handled between checks for room in the output: the hot loops write unchecked.
constexpr size_t Chunk = size_t(1) << 10;
// The most output one input byte can cause: an empty row held back, a row or an opening tag, and
// an escape or a closing tag.
constexpr size_t MostOutputPerByte = 32;
constexpr size_t Slack = 64;  // a tag's fixed-size copy, and the closing tags at the end

enum ByteKind : uint8_t { Plain, Escaped, Separator, Qualifier, LineEnd };

// The characters that content documents escape (the same six wherever they are written).
inline char* writeEscape(char* out, unsigned char c) {
    auto put = [&](std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    };
    switch (c) {
    // The carried form of a character reference (TextEncoding.h).
    case 0x1A: return put("&#");
    case 0x1B: return put(";");
    case 0x10: case 0x11: case 0x12: case 0x13: case 0x14:
    case 0x15: case 0x16: case 0x17: case 0x18: case 0x19:
        *out = char('0' + (c - 0x10));
        return out + 1;
    case '\'': return put("&apos;");
    case '"': return put("&quot;");
    case '&': return put("&amp;");
    case '<': return put("&lt;");
    case '>': return put("&gt;");
    default: return put("&tab;");
    }
}

enum class Part { Rows, Columns, Values };

// A tag of up to eight characters, written with one fixed-size copy: fields are short, and a call
// to copy each tag would cost as much as the field.
struct Tag {
    char text[8] = {};
    size_t size = 0;
    Tag() = default;
    Tag(std::string_view tag) : size(tag.size()) { std::memcpy(text, tag.data(), tag.size()); }
};

inline char* writeTag(char* out, const Tag& tag) {
    std::memcpy(out, tag.text, sizeof tag.text);
    return out + tag.size;
}

// Which fields of a line a part writes, and between which tags.
struct LinePlan {
    size_t first = 1, last = 0;  // none when first > last
    Tag open, close;
};

class DocumentWriter {
public:
    DocumentWriter(TextImportSource& source, const TextImportOptions& options, DocumentSink& sink, bool carried)
        : source_(source), options_(options), sink_(sink),
          inputBlock_(std::clamp<size_t>(source.size(), 1, MostInputBlock)),
          room_(std::min(Chunk, inputBlock_) * MostOutputPerByte + Slack),
          outputBlock_(room_ + std::min(MostOutputBlock, inputBlock_ * 4)), input_(new char[inputBlock_]),
          output_(new char[outputBlock_]) {
        const bool quoting = options.qualifier.has_value();
        for (int c = 0; c < 256; ++c) {
            unquoted_[c] = quoted_[c] = Plain;
            if (std::string_view("'\"&<>\t").find(char(c)) != std::string_view::npos)
                unquoted_[c] = quoted_[c] = Escaped;
            if (carried && c >= 0x10 && c <= 0x1B) unquoted_[c] = quoted_[c] = Escaped;
        }
        unquoted_[(unsigned char)options.separator] = Separator;
        if (quoting) quoted_[(unsigned char)*options.qualifier] = Qualifier;
        // Lines are split before fields, so line ends win over separator and qualifier.
        for (unsigned char c : {'\r', '\n'}) unquoted_[c] = quoted_[c] = LineEnd;
        qualifier_ = quoting ? (unsigned char)*options.qualifier : -1;
    }

    void write() {
        source_.rewind();
        if (source_.read(input_.get(), 1) == 0) {
            put("<xml><cols/><rows/><data/></>");
            flush();
            return;
        }
        if (options_.firstColLabels) {
            dryRun_ = true;  // finds a line without its label before anything goes out
            pass(Part::Rows);
            used_ = 0;
            dryRun_ = false;
        }
        put("<xml><rows>");
        pass(Part::Rows);
        put("</><cols>");
        if (options_.firstRowLabels) pass(Part::Columns);
        put("</><data>");
        pass(Part::Values);
        put("</></xml>");
        flush();
    }

private:
    enum class Mode { LineStart, FieldStart, Unquoted, Quoted, AfterQuote, SkipLine, Done };

    void pass(Part part) {
        part_ = part;
        // The check before writing needs only which lines are empty, not their fields.
        headerPlan_ = dryRun_ ? LinePlan{} : plan(true);
        dataPlan_ = dryRun_ ? LinePlan{} : plan(false);
        mode_ = Mode::LineStart;
        header_ = options_.firstRowLabels;
        heldEmptyRow_ = lfPending_ = false;
        lines_ = 0;
        source_.rewind();
        while (mode_ != Mode::Done) {
            size_t n = source_.read(input_.get(), inputBlock_);
            if (n == 0) break;
            for (const char* p = input_.get(), *end = p + n; p < end && mode_ != Mode::Done;) {
                const char* chunkEnd = p + std::min<size_t>(Chunk, size_t(end - p));
                if (outputBlock_ - used_ < room_) flush();
                scan(p, chunkEnd);
                p = chunkEnd;
            }
        }
        endOfText();
    }

    LinePlan plan(bool header) const {
        const size_t k = options_.firstColLabels ? 1 : 0;
        switch (part_) {
        case Part::Rows:
            if (!options_.firstColLabels) return {};
            if (header) return {0, 0, Tag(""), Tag("")};  // the top-left field is the row title
            return {0, 0, Tag("<row>"), Tag("</>")};
        case Part::Columns: return {k, size_t(-1), Tag("<col>"), Tag("</>")};
        case Part::Values:
            if (header) return {};
            return {k, size_t(-1), Tag("<value>"), Tag("</>")};
        }
        return {};
    }

    [[noreturn]] void missingLabel(size_t line, const char* lacking) const {
        std::string where = "line " + std::to_string(line);
        if (!source_.name().empty()) where += " of \"" + source_.name() + "\"";
        throw DtcError(ErrIndexOutOfRange, "Subscript out of range: " + where + " has no fields, so " + lacking,
                       "TextImport");
    }

    // A line begins; `empty` when its first byte ends it. A line without fields is held back, as a
    // last one at the end of the text adds no row.
    void beginLine(bool empty, char*& out) {
        if (part_ != Part::Rows) return;
        if (heldEmptyRow_) {
            heldEmptyRow_ = false;
            if (options_.firstColLabels) missingLabel(lines_, "it has no row label");
            out = copy(out, "<row/>");
        }
        if (header_) {
            if (empty && options_.firstColLabels) missingLabel(1, "there is no row title");
        } else if (empty) {
            heldEmptyRow_ = true;
        } else if (!options_.firstColLabels) {
            out = copy(out, "<row/>");
        }
    }

    void endLine() {
        ++lines_;
        mode_ = part_ == Part::Columns && header_ ? Mode::Done : Mode::LineStart;
        header_ = false;
    }

    static char* copy(char* out, std::string_view text) {
        std::memcpy(out, text.data(), text.size());
        return out + text.size();
    }

    // Runs the line and field rules over [p, end), which the output has room for.
    void scan(const char* p, const char* end) {
        char* out = output_.get() + used_;
        nextLf_ = nextCr_ = nullptr;  // found in the last chunk
        if (lfPending_) {  // the LF of a CR LF that the last block ended between
            lfPending_ = false;
            if (p < end && *p == '\n') ++p;
        }
        auto lineEnd = [&] {  // p is at CR or LF
            if (*p++ == '\r') {
                if (p == end) lfPending_ = true;
                else if (*p == '\n') ++p;
            }
            endLine();
        };
        auto closeField = [&] {
            if (emitting_) out = writeTag(out, line_->close);
        };
        auto beginField = [&] {  // p is at the field's first character
            emitting_ = field_ >= line_->first;
            if (emitting_) out = writeTag(out, line_->open);
            if ((unsigned char)*p == qualifier_) {
                ++p;
                mode_ = Mode::Quoted;
            } else {
                mode_ = Mode::Unquoted;
            }
        };
        // After a field ends at a separator: the next one, or nothing more that this part needs.
        auto nextField = [&] {
            ++field_;
            mode_ = field_ > line_->last ? Mode::SkipLine : Mode::FieldStart;
        };

        while (p < end && mode_ != Mode::Done) {
            switch (mode_) {
            case Mode::LineStart: {
                const bool empty = unquoted_[(unsigned char)*p] == LineEnd;
                line_ = header_ ? &headerPlan_ : &dataPlan_;
                beginLine(empty, out);
                if (empty) {
                    lineEnd();
                } else {
                    field_ = 0;
                    if (line_->first > line_->last) mode_ = Mode::SkipLine;
                    else beginField();
                }
                break;
            }
            case Mode::FieldStart:
                if (unquoted_[(unsigned char)*p] == LineEnd) lineEnd();  // a separator at the end gives no field
                else beginField();
                break;
            case Mode::Unquoted:
            case Mode::Quoted: {
                const uint8_t* kinds = mode_ == Mode::Quoted ? quoted_ : unquoted_;
                if (emitting_) {
                    // Locals, as every byte written through `out` might otherwise have changed them.
                    const Tag open = line_->open, close = line_->close;
                    const size_t last = line_->last;
                    size_t field = field_;
                    for (;;) {
                        while (p < end) {
                            unsigned char c = (unsigned char)*p;
                            uint8_t kind = kinds[c];
                            if (kind == Plain) *out++ = char(c);
                            else if (kind == Escaped) out = writeEscape(out, c);
                            else break;
                            ++p;
                        }
                        // The common case of a separator followed by a plain field, such as a
                        // number, stays in this loop.
                        if (end - p < 2 || kinds[(unsigned char)*p] != Separator || field >= last) break;
                        unsigned char next = (unsigned char)p[1];
                        if (unquoted_[next] == LineEnd || int(next) == qualifier_) break;
                        out = writeTag(out, close);
                        out = writeTag(out, open);
                        ++p;
                        ++field;
                    }
                    field_ = field;
                } else {
                    while (p < end && kinds[(unsigned char)*p] <= Escaped) ++p;
                }
                if (p == end) break;  // the field goes on in the next block
                closeField();
                uint8_t kind = kinds[(unsigned char)*p];
                if (kind == LineEnd) {
                    lineEnd();
                } else if (kind == Qualifier) {
                    ++p;
                    mode_ = field_ >= line_->last ? Mode::SkipLine : Mode::AfterQuote;
                } else {
                    ++p;
                    nextField();
                }
                break;
            }
            case Mode::AfterQuote:
                // What follows the closing qualifier up to the separator is dropped.
                while (p < end && unquoted_[(unsigned char)*p] <= Escaped) ++p;
                if (p == end) break;
                if (unquoted_[(unsigned char)*p] == LineEnd) {
                    lineEnd();
                } else {
                    ++p;
                    nextField();
                }
                break;
            case Mode::SkipLine:
                p = findLineEnd(p, end);
                if (p < end) lineEnd();
                break;
            case Mode::Done: break;
            }
        }
        used_ = size_t(out - output_.get());
    }

    // The first CR or LF in [p, end), or end. The next of each is remembered, so that a text
    // whose lines all end in CR does not search to the end of the chunk for an LF on every line.
    const char* findLineEnd(const char* p, const char* end) {
        if (!nextLf_ || nextLf_ < p) nextLf_ = find(p, end, '\n');
        if (!nextCr_ || nextCr_ < p) nextCr_ = find(p, nextLf_, '\r');
        return std::min(nextLf_, nextCr_);
    }

    static const char* find(const char* p, const char* end, char c) {
        const void* at = std::memchr(p, c, size_t(end - p));
        return at ? static_cast<const char*>(at) : end;
    }

    // The last line need not end in a line break.
    void endOfText() {
        if (outputBlock_ - used_ < Slack) flush();
        char* out = output_.get() + used_;
        switch (mode_) {
        case Mode::Unquoted:
        case Mode::Quoted:
            if (emitting_) out = writeTag(out, line_->close);
            [[fallthrough]];
        case Mode::FieldStart:
        case Mode::AfterQuote:
        case Mode::SkipLine: endLine(); break;
        case Mode::LineStart:
        case Mode::Done: break;
        }
        used_ = size_t(out - output_.get());
    }

    void put(std::string_view text) {
        if (outputBlock_ - used_ < text.size()) flush();
        std::memcpy(output_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }

    void flush() {
        if (!dryRun_ && used_) sink_.write(std::string_view(output_.get(), used_));
        used_ = 0;
    }

    TextImportSource& source_;
    const TextImportOptions& options_;
    DocumentSink& sink_;
    const size_t inputBlock_, room_, outputBlock_;  // room_: what a chunk of input may need
    std::unique_ptr<char[]> input_, output_;
    size_t used_ = 0;
    bool dryRun_ = false;
    uint8_t unquoted_[256], quoted_[256];
    int qualifier_ = -1;  // the qualifier as an unsigned char, or none

    Part part_ = Part::Rows;
    Mode mode_ = Mode::LineStart;
    LinePlan headerPlan_, dataPlan_;
    const LinePlan* line_ = &dataPlan_;
    bool header_ = false;        // the line is the header line
    bool heldEmptyRow_ = false;  // an empty data line waits for a line after it
    bool lfPending_ = false;
    bool emitting_ = false;
    size_t field_ = 0;
    size_t lines_ = 0;  // lines ended so far
    const char* nextLf_ = nullptr;
    const char* nextCr_ = nullptr;
};

} // namespace

void WriteTextDocument(TextImportSource& source, const TextImportOptions& options, DocumentSink& sink,
                       bool carriedReferences) {
    DocumentWriter(source, options, sink, carriedReferences).write();
}

} // namespace pv::content
