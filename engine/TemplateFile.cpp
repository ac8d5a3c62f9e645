#include "engine/TemplateFile.h"

namespace pv {

std::vector<std::string_view> SplitTemplateLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    ForEachTemplateLine(bytes, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

std::string_view SectionName(std::string_view header) { return header.substr(1, header.size() - 2); }

} // namespace pv
