#pragma once
// The page a new file starts as: HTML5 in the code page the pages keep, a viewport for phones, a
// small stylesheet that reads well in light and dark, the chart run-time's script tag, and the
// title as heading. Controls go before </body>.

#include <string>

namespace pv::page {

// The page for a file at `path`, titled `title` (page text, escaped for the markup), or when that
// is empty by the file's name up to its first dot.
std::string NewPageText(const std::string& path, const std::string& title = {});

} // namespace pv::page
