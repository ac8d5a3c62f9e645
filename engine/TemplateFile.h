#pragma once
// The line structure of template (.DAT) files.

#include <string_view>
#include <vector>

namespace pv {

// Lines of a template file. CR LF or a lone CR ends a line and a lone LF is an ordinary
// character; but a file with no CR at all and some LF (saved on Linux) is split at LF, since it
// would otherwise be a single line. A terminator at the very end opens no further line.
std::vector<std::string_view> SplitTemplateLines(std::string_view bytes);

// "[" first and "]" last, tested exactly as read (no trimming).
bool IsSectionHeader(std::string_view line);
// The text between the brackets of a header line.
std::string_view SectionName(std::string_view header);

} // namespace pv
