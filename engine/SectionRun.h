#pragma once
// One processing run of an IniSection: reads logical lines from the buffer and carries out the
// directives, conditional blocks, inclusions and macro lines; text lines are expanded into the
// output.

#include "base/TextUtil.h"
#include "engine/OutputSpill.h"
#include "engine/TemplateBuffer.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class IniSection;

class SectionRun {
public:
    SectionRun(IniSection& section, SharedText source);
    // Lets the run put its text's beginning in a temporary file once it grows large (the caller
    // takes it with takeSpill), so that its memory stays small.
    void allowSpill() { spillable_ = true; }
    // Runs the section. The generated text comes in blocks, in order, none of them empty, after
    // what the spill holds.
    std::vector<LargeText> execute();
    std::unique_ptr<OutputSpill> takeSpill() { return std::move(spill_); }
    std::string context() const { return buffer_.context(); }

    static constexpr int MaxLevel = 128;

private:
    void handleLine(std::string_view line, int depth);
    void handleSkipped(std::string_view line);
    void handleActive(std::string_view line, std::string_view directive, int depth);
    void openLevel();
    bool askDebugger(std::string_view line);
    void appendOutput(std::string_view text);
    bool spillBlocks();

    IniSection& section_;
    TemplateBuffer buffer_;
    // The output grows in blocks of growing size that are never moved: growing one string would
    // copy it again and again and briefly need twice its size.
    std::vector<LargeText> output_;
    size_t outputSize_ = 0;
    bool spillable_ = false;
    std::unique_ptr<OutputSpill> spill_;
    int level_ = 0;
    std::array<bool, MaxLevel + 1> skip_{};
    bool stepping_ = false;
};

} // namespace pv
