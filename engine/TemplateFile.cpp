#include "engine/TemplateFile.h"

namespace pv {

std::vector<std::string_view> SplitTemplateLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    const bool linuxFile = bytes.find('\r') == std::string_view::npos;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (linuxFile ? c == '\n' : c == '\r') {
            lines.push_back(bytes.substr(start, i - start));
            if (!linuxFile && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

std::string_view SectionName(std::string_view header) { return header.substr(1, header.size() - 2); }

} // namespace pv
