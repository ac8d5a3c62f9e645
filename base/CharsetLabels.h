#pragma once
// The labels by which pages name their character sets, and the converter's name for each set.

#include <string>

namespace pv {

// The name the system's converter (iconv) knows the set by; empty for sets converted here by hand
// (UTF-8, windows-1252) and for those that are not writable.
std::string ConverterNameOf(const std::string& charset);

} // namespace pv
