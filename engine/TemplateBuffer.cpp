/*
 * Serves a run's text line by line from a stack of frames, where the newest insertion is read to
 * its end before the text beneath it resumes. A returned line is a view, either into a frame's
 * text, which the ring of recent lines keeps alive, or into one reused string when tabs or a
 * continuation forced a rewrite. Insertions are charged against the limits before they are pushed.
 */
#include "engine/TemplateBuffer.h"

#include "engine/TemplateLimits.h"

#include <algorithm>
#include <cstring>

namespace pv {

namespace {

void appendExpandingTabs(std::string& out, std::string_view line) {
    if (line.find('\t') == std::string_view::npos) {
        out.append(line);
        return;
    }
    for (char c : line) {
        // A tab gives five spaces wherever it stands, with no alignment to a column.
        if (c == '\t')
            out.append(5, ' ');
        else
            out += c;
    }
}

// Position of the next CR LF at or after `from`, or npos.
size_t findLineBreak(std::string_view text, size_t from) {
    const char* data = text.data();
    size_t size = text.size();
    while (from < size) {
        const void* hit = std::memchr(data + from, '\r', size - from);
        if (!hit) return std::string_view::npos;
        size_t at = static_cast<size_t>(static_cast<const char*>(hit) - data);
        if (at + 1 < size && data[at + 1] == '\n') return at;
        // A CR without LF is ordinary text: in "a\rb\r\n" the search passes the CR at 1 and
        // returns 3.
        from = at + 1;
    }
    return std::string_view::npos;
}

} // namespace

TemplateBuffer::TemplateBuffer(SharedText source) {
    totalSize_ = source.text.size();
    // A source of 1000 bytes allows 200000 + 1000 = 201000 insertions.
    insertionAllowance_ = TemplateLimits::RunInsertionsBase +
                          TemplateLimits::RunInsertionsPerSourceByte * static_cast<long>(source.text.size());
    frames_.push_back({std::move(source), 0, 0});
}

void TemplateBuffer::popExhausted() {
    while (!frames_.empty() && frames_.back().pos >= frames_.back().text.text.size()) frames_.pop_back();
}

bool TemplateBuffer::atEnd() {
    popExhausted();
    return frames_.empty();
}

std::string_view TemplateBuffer::readPhysical(int& depth) {
    popExhausted();
    if (frames_.empty()) return {};
    Frame& frame = frames_.back();
    // A continued line can cross frames, so the deepest one read counts for the whole logical
    // line.
    depth = std::max(depth, frame.depth);
    std::string_view text = frame.text.text;
    size_t lineBreak = findLineBreak(text, frame.pos);
    size_t end = lineBreak == std::string_view::npos ? text.size() : lineBreak;
    size_t next = lineBreak == std::string_view::npos ? text.size() : lineBreak + 2;

    RawLine& recent = recent_[recentNext_];
    // Mostly the line six back came from the same text: then the owner is already the right one.
    if (recent.owner != frame.text.owner) recent.owner = frame.text.owner;
    // The ring keeps the line break that the returned line lacks, because context() searches for
    // it.
    recent.text = text.substr(frame.pos, next - frame.pos);
    recentNext_ = (recentNext_ + 1) % RecentLines;
    recentCount_ = std::min(recentCount_ + 1, RecentLines);
    std::string_view line = text.substr(frame.pos, end - frame.pos);
    frame.pos = next;
    return line;
}

std::string_view TemplateBuffer::readLogicalLine(int& depth) {
    depth = 0;
    std::string_view line = readPhysical(depth);
    // Most lines need no change and are read where they stand.
    if (line.find('\t') == std::string_view::npos && (line.empty() || line.back() != '\\')) return line;
    // Reusing this string ends the life of the line returned before, if that one was rewritten
    // too.
    joined_.clear();
    appendExpandingTabs(joined_, line);
    // "a\" followed by "b" becomes "a\r\nb". At the end of the buffer an empty line is appended,
    // so the text ends in LF and the loop stops.
    while (!joined_.empty() && joined_.back() == '\\') {
        joined_.back() = '\r';
        joined_ += '\n';
        appendExpandingTabs(joined_, readPhysical(depth));
    }
    return joined_;
}

void TemplateBuffer::insert(std::string text, int depth) { insert(SharedText::Own(std::move(text)), depth); }

void TemplateBuffer::insert(SharedText text, int depth) {
    if (text.text.empty()) return;
    if (++insertions_ > insertionAllowance_)
        ThrowTemplateLimit("insertions per run = " + std::to_string(insertionAllowance_),
                           "inserted text keeps inserting more (a macro line or inclusion that multiplies itself?)");
    if (depth > TemplateLimits::MaxInsertionDepth)
        ThrowTemplateLimit("MaxInsertionDepth = " + std::to_string(TemplateLimits::MaxInsertionDepth),
                           "inserted text inserts again too deeply (a section that includes itself, or a "
                           "macro line whose result calls it again?)");
    // The total never shrinks when frames are popped, so it bounds everything inserted in the run,
    // not what is held at one time.
    totalSize_ += text.text.size();
    if (totalSize_ > TemplateLimits::MaxBufferSize)
        ThrowTemplateLimit("MaxBufferSize = " + std::to_string(TemplateLimits::MaxBufferSize),
                           "the buffer grows too large with inserted text");
    // Dropping finished frames first keeps the stack from growing when the last line of each text
    // inserts the next one.
    popExhausted();
    frames_.push_back({std::move(text), 0, depth});
}

std::string TemplateBuffer::context() const {
    std::string before;
    // Adding RecentLines keeps the unsigned subtraction from wrapping before the remainder is
    // taken.
    for (size_t i = 0; i < recentCount_; ++i)
        before.append(recent_[(recentNext_ + RecentLines - recentCount_ + i) % RecentLines].text);
    // Pass over four line breaks scanning backwards and stop at the fifth.
    size_t scan = before.size();
    for (int passed = 0; passed < 5; ++passed) {
        if (scan < 2) return before;
        // Starting two back finds only breaks that end at or before scan; the check above keeps
        // the subtraction from wrapping.
        size_t at = before.rfind("\r\n", scan - 2);
        if (at == std::string::npos) return before;
        if (passed == 4) return before.substr(at + 2);
        scan = at;
    }
    return before;
}

} // namespace pv
