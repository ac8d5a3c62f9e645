/*
 * Splits references to sections of other files and recognises section headers, using stateless
 * string tests.
 */
#include "engine/TemplateFile.h"

#include "base/TextUtil.h"

namespace pv {

std::optional<FromParts> SplitFrom(std::string_view text) {
    // The first match counts: "A FROM B FROM C" gives "A" and "B FROM C".
    size_t from = text.find("FROM ");
    if (from == std::string_view::npos) return std::nullopt;
    return FromParts{std::string(TrimSpaces(text.substr(0, from))), std::string(TrimSpaces(text.substr(from + 5)))};
}

bool IsSectionHeader(std::string_view line) {
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Needs a line that passed IsSectionHeader; with a shorter one the size would wrap.
std::string_view SectionName(std::string_view header) { return header.substr(1, header.size() - 2); }

} // namespace pv
