#pragma once
// The line structure of template (.DAT) files.

#include <optional>
#include <string>
#include <string_view>

namespace pv {

// Lines of a template file, one call each. CR LF or a lone CR ends a line and a lone LF is an
// ordinary character; but a file with no CR at all and some LF (saved on Linux) is split at LF,
// since it would otherwise be a single line. A terminator at the very end opens no further line.
template <class Visit> void ForEachTemplateLine(std::string_view bytes, Visit&& visit);

// "LEFT FROM RIGHT", as inclusions and bracket lookups name a section of another file: its two
// trimmed sides; nothing when there is no "FROM ".
struct FromParts {
    std::string left, right;
};
std::optional<FromParts> SplitFrom(std::string_view text);

// "[" first and "]" last, tested exactly as read (no trimming).
bool IsSectionHeader(std::string_view line);
// The text between the brackets of a header line.
std::string_view SectionName(std::string_view header);

template <class Visit> void ForEachTemplateLine(std::string_view bytes, Visit&& visit) {
    const char ending = bytes.find('\r') == std::string_view::npos ? '\n' : '\r';
    size_t start = 0;
    while (start < bytes.size()) {
        size_t at = bytes.find(ending, start);
        if (at == std::string_view::npos) {
            visit(bytes.substr(start));
            return;
        }
        visit(bytes.substr(start, at - start));
        start = at + 1;
        if (ending == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
    }
}

} // namespace pv
