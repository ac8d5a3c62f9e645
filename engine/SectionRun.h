#pragma once
// One processing run of an IniSection: reads logical lines from the buffer and carries out the
// directives, conditional blocks, inclusions and macro lines; text lines are expanded into the
// output.

#include "engine/TemplateBuffer.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class IniSection;

class SectionRun {
public:
    SectionRun(IniSection& section, std::shared_ptr<const std::string> source);
    std::string execute();
    std::string context() const { return buffer_.context(); }

    static constexpr int MaxLevel = 128;

private:
    void handleLine(const std::string& line, int depth);
    void handleSkipped(std::string_view line);
    void handleActive(const std::string& line, std::string_view directive, int depth);
    void openLevel();
    bool askDebugger(std::string_view line);
    void appendOutput(const std::string& text);

    IniSection& section_;
    TemplateBuffer buffer_;
    // The output grows in pieces and is joined once at the end: growing one string would copy it
    // again and again and briefly need twice its size.
    std::vector<std::string> outputPieces_;
    std::string output_;
    size_t outputSize_ = 0;
    int level_ = 0;
    std::array<bool, MaxLevel + 1> skip_{};
    bool stepping_ = false;
};

} // namespace pv
