/*
 * Resolves a path named by a page and returns it only if it lies within a permitted folder.
 */
#include "base/ConfinedFiles.h"

#include <algorithm>

namespace pv {

namespace {

bool within(const std::filesystem::path& file, const std::string& folder) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error || base.empty()) return false;
    // Compares part by part, not as text, so "/srv/pages2" is not within "/srv/pages".
    auto [end, _] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    return end == base.end();
}

} // namespace

std::string FileWithinFolders(const std::filesystem::path& named, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    if (named.empty() || folders.empty()) return {};
    // This must look at the path as given, because weakly_canonical would resolve the ".." parts
    // away.
    for (const fs::path& part : named)
        if (part == "..") return {};
    fs::path path = named.is_relative() ? fs::path(folders.front()) / named : named;
    std::error_code error;
    fs::path file = fs::weakly_canonical(path, error);
    if (error) return {};
    for (const std::string& folder : folders)
        if (within(file, folder)) return file.string();
    return {};
}

} // namespace pv
