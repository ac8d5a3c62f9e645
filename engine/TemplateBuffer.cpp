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
        if (c == '\t')
            out.append(5, ' ');
        else
            out += c;
    }
}

// Position of the next CR LF at or after `from`, or npos.
size_t findLineBreak(const std::string& text, size_t from) {
    const char* data = text.data();
    size_t size = text.size();
    while (from < size) {
        const void* hit = std::memchr(data + from, '\r', size - from);
        if (!hit) return std::string::npos;
        size_t at = static_cast<size_t>(static_cast<const char*>(hit) - data);
        if (at + 1 < size && data[at + 1] == '\n') return at;
        from = at + 1;
    }
    return std::string::npos;
}

} // namespace

TemplateBuffer::TemplateBuffer(std::shared_ptr<const std::string> source) {
    totalSize_ = source->size();
    insertionAllowance_ = TemplateLimits::RunInsertionsBase +
                          TemplateLimits::RunInsertionsPerSourceByte * static_cast<long>(source->size());
    frames_.push_back({std::move(source), 0, 0});
}

void TemplateBuffer::popExhausted() {
    while (!frames_.empty() && frames_.back().pos >= frames_.back().text->size()) frames_.pop_back();
}

bool TemplateBuffer::atEnd() {
    popExhausted();
    return frames_.empty();
}

std::string_view TemplateBuffer::readPhysical(int& depth) {
    popExhausted();
    if (frames_.empty()) return {};
    Frame& frame = frames_.back();
    depth = std::max(depth, frame.depth);
    const std::string& text = *frame.text;
    size_t lineBreak = findLineBreak(text, frame.pos);
    size_t end = lineBreak == std::string::npos ? text.size() : lineBreak;
    size_t next = lineBreak == std::string::npos ? text.size() : lineBreak + 2;

    std::string_view line(text.data() + frame.pos, end - frame.pos);
    std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
    recent_.back() = {frame.text, std::string_view(text.data() + frame.pos, next - frame.pos)};
    recentCount_ = std::min(recentCount_ + 1, RecentLines);
    frame.pos = next;
    return line;
}

std::string TemplateBuffer::readLogicalLine(int& depth) {
    depth = 0;
    std::string line;
    appendExpandingTabs(line, readPhysical(depth));
    while (!line.empty() && line.back() == '\\') {
        line.back() = '\r';
        line += '\n';
        appendExpandingTabs(line, readPhysical(depth));
    }
    return line;
}

void TemplateBuffer::insert(std::string text, int depth) {
    insert(std::make_shared<const std::string>(std::move(text)), depth);
}

void TemplateBuffer::insert(std::shared_ptr<const std::string> text, int depth) {
    if (text->empty()) return;
    if (++insertions_ > insertionAllowance_)
        ThrowTemplateLimit("insertions per run = " + std::to_string(insertionAllowance_),
                           "inserted text keeps inserting more (a macro line or inclusion that multiplies itself?)");
    if (depth > TemplateLimits::MaxInsertionDepth)
        ThrowTemplateLimit("MaxInsertionDepth = " + std::to_string(TemplateLimits::MaxInsertionDepth),
                           "inserted text inserts again too deeply (a section that includes itself, or a "
                           "macro line whose result calls it again?)");
    totalSize_ += text->size();
    if (totalSize_ > TemplateLimits::MaxBufferSize)
        ThrowTemplateLimit("MaxBufferSize = " + std::to_string(TemplateLimits::MaxBufferSize),
                           "the buffer grows too large with inserted text");
    popExhausted();
    frames_.push_back({std::move(text), 0, depth});
}

std::string TemplateBuffer::context() const {
    std::string before;
    for (size_t i = RecentLines - recentCount_; i < RecentLines; ++i) before.append(recent_[i].text);
    // Pass over four line breaks scanning backwards and stop at the fifth.
    size_t scan = before.size();
    for (int passed = 0; passed < 5; ++passed) {
        if (scan < 2) return before;
        size_t at = before.rfind("\r\n", scan - 2);
        if (at == std::string::npos) return before;
        if (passed == 4) return before.substr(at + 2);
        scan = at;
    }
    return before;
}

} // namespace pv
