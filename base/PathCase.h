#pragma once
// Template files are named in upper, lower and mixed case by different callers, and written
// with "\" as the separator; on this platform they are found without regard to case.

#include <string>

namespace pv {

// The path with every "\" turned into the platform's separator.
std::string NativePath(const std::string& path);

// The existing path that matches `path` with every component compared without regard to ASCII
// case (an exact match is preferred; among case variants the first in byte order wins), or the
// empty text when nothing matches.
std::string ResolvePathNoCase(const std::string& path);

} // namespace pv
