#pragma once
// Files a page may make the system read: those in given folders or below them. A page comes from
// anyone, so a path it names is followed only where its author put files for it.

#include <filesystem>
#include <string>
#include <vector>

namespace pv {

// The file a path names when it lies in one of the folders or below them, its links followed
// first so that none leads out; a relative path starts at the first folder, and a path with a
// ".." part is never taken. Empty otherwise.
std::string FileWithinFolders(const std::filesystem::path& path, const std::vector<std::string>& folders);

} // namespace pv
