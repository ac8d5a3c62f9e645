#pragma once
// The system's text is in a single-byte code page (Windows-1252); drawing libraries want UTF-8.

#include <string>
#include <string_view>

namespace pv::chart {

std::string Cp1252ToUtf8(std::string_view text);

} // namespace pv::chart
