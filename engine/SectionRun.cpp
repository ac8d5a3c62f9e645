#include "engine/SectionRun.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "engine/TemplateDebugger.h"
#include "engine/TemplateFile.h"
#include "engine/TemplateLimits.h"

#include <algorithm>
#include <cstring>

namespace pv {

namespace {

constexpr std::string_view CrLf = "\r\n";

// Whether the text starts with the prefix. Every line that starts with "#" is compared with most
// directive names, so the comparison is one of a length known when compiling.
template <size_t N> bool startsWith(std::string_view line, const char (&prefix)[N]) {
    return line.size() >= N - 1 && std::memcmp(line.data(), prefix, N - 1) == 0;
}

std::string_view argumentAfter(std::string_view directive, std::string_view prefix) {
    return TrimSpaces(directive.substr(prefix.size()));
}

struct NameValue {
    std::string name, value;
};

// The name is the text before the first space, the value the text after it, both trimmed.
NameValue split(std::string_view text, std::string_view directive) {
    size_t space = text.find(' ');
    if (space == std::string_view::npos)
        ThrowTemplateError(std::string(directive) + " needs a name and a value separated by a space: \"" + std::string(text) +
             "\"");
    return {std::string(TrimSpaces(text.substr(0, space))), std::string(TrimSpaces(text.substr(space + 1)))};
}

// A value that begins with a quote loses its first and last character, whatever the last is.
std::string removeEnclosingQuotes(std::string value) {
    if (value.empty() || (value[0] != '"' && value[0] != '\'')) return value;
    if (value.size() == 1) ThrowTemplateError("A quoted value needs a closing quote: " + value);
    return value.substr(1, value.size() - 2);
}

bool opensBlock(std::string_view line) {
    return startsWith(line, "#IFEQUAL ") || startsWith(line, "#IFNEQUAL") || startsWith(line, "#IFINSIDE") ||
           startsWith(line, "#IFDEF ") || startsWith(line, "#IFUNDEF ");
}

} // namespace

SectionRun::SectionRun(IniSection& section, SharedText source) : section_(section), buffer_(std::move(source)) {}

std::vector<LargeText> SectionRun::execute() {
    while (!buffer_.atEnd()) {
        int depth = 0;
        std::string_view line = buffer_.readLogicalLine(depth);
        handleLine(line, depth);
    }
    return std::move(output_);
}

void SectionRun::handleLine(std::string_view line, int depth) {
    // A line that starts with "#" after leading spaces is a directive and loses those spaces.
    std::string_view directive = TrimLeftSpaces(line);
    if (directive.empty() || directive[0] != '#') directive = {};
    if (skip_[level_])
        handleSkipped(directive);
    else
        handleActive(line, directive, depth);
}

void SectionRun::handleSkipped(std::string_view line) {
    if (startsWith(line, "#ENDIF")) {
        if (level_ > 0) --level_;
    } else if (startsWith(line, "#ELSE")) {
        if (level_ == 0) ThrowTemplateError("#ELSE without an open #IF block");
        skip_[level_] = skip_[level_ - 1];
    } else if (opensBlock(line)) {
        openLevel();
        skip_[level_] = true;
    }
}

void SectionRun::openLevel() {
    if (level_ >= MaxLevel) ThrowTemplateError("Too many nested #IF blocks: at most 128 may be open");
    ++level_;
    skip_[level_] = true;
}

bool SectionRun::askDebugger(std::string_view line) {
    DetachedScope detached;
    return templateDebugger().ShowFor(section_.variables_, std::string(line));
}

void SectionRun::appendOutput(std::string_view text) {
    outputSize_ += text.size() + 2;
    if (outputSize_ > TemplateLimits::MaxOutputSize)
        ThrowTemplateLimit("MaxOutputSize = " + std::to_string(TemplateLimits::MaxOutputSize),
                           "the generated text grows too large");
    if (!output_.empty() && output_.back().room() >= text.size() + 2) {
        output_.back().append(text);
        output_.back().append(CrLf);
        return;
    }
    // Small blocks for the many short runs; past them, blocks of whole huge pages (LargeText).
    constexpr size_t FirstBlock = size_t(64) << 10, SecondBlock = size_t(256) << 10,
                     HugeBlock = size_t(2) << 20, LargestBlock = size_t(64) << 20;
    for (std::string_view part : {text, CrLf}) {
        while (!part.empty()) {
            if (output_.empty()) {
                output_.emplace_back(FirstBlock);
            } else if (output_.back().room() == 0 && !(output_.back().capacity() >= SecondBlock && spillBlocks())) {
                size_t last = output_.back().capacity();
                output_.emplace_back(last < SecondBlock ? SecondBlock : std::clamp(2 * last, HugeBlock, LargestBlock));
            }
            LargeText& block = output_.back();
            size_t taken = std::min(part.size(), block.room());
            block.append(part.substr(0, taken));
            part.remove_prefix(taken);
        }
    }
}

// Moves the full blocks to the spill and empties the last one for reuse. False when spilling is
// not allowed or the file cannot be made or take them: the blocks not moved stay, and so does
// whatever follows, in memory.
bool SectionRun::spillBlocks() {
    if (!spillable_) return false;
    if (!spill_ && !(spill_ = OutputSpill::Create())) {
        spillable_ = false;
        return false;
    }
    size_t moved = 0;
    while (moved < output_.size() && spill_->append(output_[moved].view())) ++moved;
    if (moved < output_.size()) {
        output_.erase(output_.begin(), output_.begin() + long(moved));
        spillable_ = false;
        return false;
    }
    output_.erase(output_.begin(), output_.end() - 1);
    output_.back().setSize(0);
    return true;
}

void SectionRun::handleActive(std::string_view line, std::string_view d, int depth) {
    Dictionary& vars = *section_.variables_;
    if (d.empty()) {
        if (stepping_) stepping_ = askDebugger(line);
        // Without "(" a line has nothing to expand and goes out as it stands.
        if (line.find('(') == std::string_view::npos)
            appendOutput(line);
        else
            appendOutput(section_.expand(line));
    } else if (startsWith(d, "#HALT")) {
        if (argumentAfter(d, "#HALT") == "VB")
            stepping_ = false;
        else
            stepping_ = askDebugger(d);
    } else if (startsWith(d, "#INCLUDE ")) {
        std::string text = section_.expand(argumentAfter(d, "#INCLUDE "));
        std::string sectionName = text, fileName = section_.fileName_;
        if (auto parts = SplitFrom(text)) {  // SECTION FROM FILE
            sectionName = parts->left;
            fileName = parts->right;
        }
        buffer_.insert(ReadSectionForRun(fileName, sectionName), depth + 1);
    } else if (startsWith(d, "#DEFINE ")) {
        NameValue nv = split(section_.expand(argumentAfter(d, "#DEFINE ")), "#DEFINE");
        vars.atPut(nv.name, removeEnclosingQuotes(std::move(nv.value)), true);
    } else if (startsWith(d, "#MACRO ")) {
        NameValue nv = split(argumentAfter(d, "#MACRO "), "#MACRO");
        vars.atPut(nv.name, removeEnclosingQuotes(std::move(nv.value)), false);
    } else if (startsWith(d, "#UNDEF ")) {
        vars.removeKey(section_.expand(argumentAfter(d, "#UNDEF ")));
    } else if (startsWith(d, "#IFINSIDE")) {
        NameValue nv = split(section_.expand(argumentAfter(d, "#IFINSIDE")), "#IFINSIDE");
        std::string_view list = nv.value;
        if (startsWith(list, "(")) list.remove_prefix(1);
        if (!list.empty() && list.back() == ')') list.remove_suffix(1);
        openLevel();
        std::string value = section_.lookup(nv.name);
        // The items are the pieces between commas, spaces included; an empty list has none.
        bool inside = false;
        for (size_t start = 0; !list.empty() && start <= list.size();) {
            size_t comma = list.find(',', start);
            if (comma == std::string_view::npos) comma = list.size();
            inside = inside || list.substr(start, comma - start) == value;
            start = comma + 1;
        }
        skip_[level_] = !inside;
    } else if (startsWith(d, "#IFEQUAL ") || startsWith(d, "#IFNEQUAL")) {
        bool equal = startsWith(d, "#IFEQUAL ");
        std::string_view prefix = equal ? "#IFEQUAL " : "#IFNEQUAL";
        NameValue nv = split(section_.expand(argumentAfter(d, prefix)), TrimSpaces(prefix));
        openLevel();
        skip_[level_] = (section_.lookup(nv.name) == nv.value) != equal;
    } else if (startsWith(d, "#IFDEF ") || startsWith(d, "#IFUNDEF ")) {
        bool ifdef = startsWith(d, "#IFDEF ");
        size_t prefixSize = ifdef ? 7 : 9;
        openLevel();
        std::string expanded = section_.expand(d);
        std::string reference(TrimSpaces(std::string_view(expanded).substr(std::min(prefixSize, expanded.size()))));
        skip_[level_] = section_.absent(reference) == ifdef;
    } else if (startsWith(d, "#ELSE")) {
        skip_[level_] = true;
    } else if (startsWith(d, "#ENDIF")) {
        if (level_ > 0) --level_;
    } else {
        if (stepping_) stepping_ = askDebugger(d);
        std::string result = section_.call(d.substr(1));
        if (!result.empty()) {
            result += CrLf;
            buffer_.insert(std::move(result), depth + 1);
        }
    }
}

} // namespace pv
