#include "engine/SectionRun.h"

#include "engine/DtcError.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "engine/TemplateDebugger.h"
#include "engine/TemplateFile.h"
#include "engine/TemplateLimits.h"
#include "engine/TextUtil.h"

namespace pv {

namespace {

const std::string CrLf = "\r\n";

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
    return line.starts_with("#IFEQUAL ") || line.starts_with("#IFNEQUAL") || line.starts_with("#IFINSIDE") ||
           line.starts_with("#IFDEF ") || line.starts_with("#IFUNDEF ");
}

} // namespace

SectionRun::SectionRun(IniSection& section, std::shared_ptr<const std::string> source)
    : section_(section), buffer_(std::move(source)) {}

std::string SectionRun::execute() {
    while (!buffer_.atEnd()) {
        int depth = 0;
        std::string line = buffer_.readLogicalLine(depth);
        handleLine(line, depth);
    }
    if (outputPieces_.empty()) return std::move(output_);
    std::string joined;
    joined.reserve(outputSize_);
    for (std::string& piece : outputPieces_) {
        joined += piece;
        std::string().swap(piece);
    }
    joined += output_;
    return joined;
}

void SectionRun::handleLine(const std::string& line, int depth) {
    // A line that starts with "#" after leading spaces is a directive and loses those spaces.
    std::string_view directive = TrimLeftSpaces(line);
    if (directive.empty() || directive[0] != '#') directive = {};
    if (skip_[level_])
        handleSkipped(directive);
    else
        handleActive(line, directive, depth);
}

void SectionRun::handleSkipped(std::string_view line) {
    if (line.starts_with("#ENDIF")) {
        if (level_ > 0) --level_;
    } else if (line.starts_with("#ELSE")) {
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

void SectionRun::appendOutput(const std::string& text) {
    constexpr size_t PieceSize = size_t(1) << 20;
    outputSize_ += text.size() + 2;
    if (outputSize_ > TemplateLimits::MaxOutputSize)
        ThrowTemplateLimit("MaxOutputSize = " + std::to_string(TemplateLimits::MaxOutputSize),
                           "the generated text grows too large");
    if (output_.size() + text.size() + 2 > PieceSize && !output_.empty()) {
        outputPieces_.push_back(std::move(output_));
        output_ = std::string();
        output_.reserve(PieceSize);
    }
    output_ += text;
    output_ += CrLf;
}

void SectionRun::handleActive(const std::string& line, std::string_view d, int depth) {
    Dictionary& vars = *section_.variables_;
    if (d.empty()) {
        if (stepping_) stepping_ = askDebugger(line);
        appendOutput(section_.expand(line));
    } else if (d.starts_with("#HALT")) {
        if (argumentAfter(d, "#HALT") == "VB")
            stepping_ = false;
        else
            stepping_ = askDebugger(d);
    } else if (d.starts_with("#INCLUDE ")) {
        std::string text = section_.expand(argumentAfter(d, "#INCLUDE "));
        std::string sectionName = text, fileName = section_.fileName_;
        if (auto parts = SplitFrom(text)) {  // SECTION FROM FILE
            sectionName = parts->left;
            fileName = parts->right;
        }
        buffer_.insert(ReadSectionForRun(fileName, sectionName), depth + 1);
    } else if (d.starts_with("#DEFINE ")) {
        NameValue nv = split(section_.expand(argumentAfter(d, "#DEFINE ")), "#DEFINE");
        vars.atPut(nv.name, removeEnclosingQuotes(nv.value), true);
    } else if (d.starts_with("#MACRO ")) {
        NameValue nv = split(argumentAfter(d, "#MACRO "), "#MACRO");
        vars.atPut(nv.name, removeEnclosingQuotes(nv.value), false);
    } else if (d.starts_with("#UNDEF ")) {
        vars.removeKey(section_.expand(argumentAfter(d, "#UNDEF ")));
    } else if (d.starts_with("#IFINSIDE")) {
        NameValue nv = split(section_.expand(argumentAfter(d, "#IFINSIDE")), "#IFINSIDE");
        std::string_view list = nv.value;
        if (list.starts_with("(")) list.remove_prefix(1);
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
    } else if (d.starts_with("#IFEQUAL ") || d.starts_with("#IFNEQUAL")) {
        bool equal = d.starts_with("#IFEQUAL ");
        std::string_view prefix = equal ? "#IFEQUAL " : "#IFNEQUAL";
        NameValue nv = split(section_.expand(argumentAfter(d, prefix)), TrimSpaces(prefix));
        openLevel();
        skip_[level_] = (section_.lookup(nv.name) == nv.value) != equal;
    } else if (d.starts_with("#IFDEF ") || d.starts_with("#IFUNDEF ")) {
        bool ifdef = d.starts_with("#IFDEF ");
        size_t prefixSize = ifdef ? 7 : 9;
        openLevel();
        std::string expanded = section_.expand(d);
        std::string reference(TrimSpaces(std::string_view(expanded).substr(std::min(prefixSize, expanded.size()))));
        skip_[level_] = section_.absent(reference) == ifdef;
    } else if (d.starts_with("#ELSE")) {
        skip_[level_] = true;
    } else if (d.starts_with("#ENDIF")) {
        if (level_ > 0) --level_;
    } else {
        if (stepping_) stepping_ = askDebugger(d);
        std::string result = section_.call(d.substr(1));
        if (!result.empty()) buffer_.insert(result + CrLf, depth + 1);
    }
}

} // namespace pv
