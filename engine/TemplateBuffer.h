#pragma once
// The processor's working buffer. Text inserted by an inclusion or a macro line is read next,
// before the rest; instead of splicing it into one string (quadratic for sections with many
// macro lines) each insertion is a frame on a stack, read first. Inserted texts always end with
// a line break, so no line spans two frames except through "\" continuation.

#include "engine/SharedText.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class TemplateBuffer {
public:
    explicit TemplateBuffer(SharedText source);

    bool atEnd();
    // Reads one logical line: tabs become five spaces, and a line ending in "\" is joined to the
    // next with a line break. `depth` receives the insertion depth of the text the line came from.
    // The line stays readable until the next one is read, whatever is inserted meanwhile.
    std::string_view readLogicalLine(int& depth);
    // Inserts text at the position, to be read next. `depth` is one more than the depth of the line
    // that inserts it. Throws a template limit error for a too deep or too large buffer.
    void insert(std::string text, int depth);
    void insert(SharedText text, int depth);
    // The line being processed and the three lines before it, each with its line break, as
    // they stand in the buffer just before the position.
    std::string context() const;

private:
    struct Frame {
        SharedText text;
        size_t pos = 0;
        int depth = 0;
    };
    struct RawLine {
        std::shared_ptr<const void> owner;  // keeps the text alive after its frame is read
        std::string_view text;
    };
    static constexpr size_t RecentLines = 6;

    void popExhausted();
    std::string_view readPhysical(int& depth);

    std::vector<Frame> frames_;
    size_t totalSize_ = 0;  // the source and everything inserted so far
    long insertions_ = 0, insertionAllowance_ = 0;
    // The physical lines last read, oldest first from recentNext_ - recentCount_ (a ring). The
    // newest one's owner also keeps the line last returned alive.
    std::array<RawLine, RecentLines> recent_;
    size_t recentNext_ = 0, recentCount_ = 0;
    std::string joined_;  // the last logical line, when it had to be rewritten (tabs, continuation)
};

} // namespace pv
