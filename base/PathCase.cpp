/*
 * Finds files on a case-sensitive file system by walking the path one component at a time;
 * backslashes must be converted first, as the walk splits only at "/".
 */
#include "base/PathCase.h"

#include "base/TextUtil.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pv {

std::string NativePath(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string ResolvePathNoCase(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return {};
    if (fs::exists(path, ec)) return path;

    fs::path wanted(path);
    fs::path resolved = wanted.root_path();
    for (const fs::path& part : wanted.relative_path()) {
        fs::path exact = resolved / part;
        std::string name = part.string();
        // Directory listings leave out "." and "..", so the search below could never match them.
        if (name == "." || name == ".." || fs::exists(exact, ec)) {
            resolved = exact;
            continue;
        }
        // A relative path starts with nothing resolved; "." is only listed, not added to the
        // result.
        fs::path folder = resolved.empty() ? fs::path(".") : resolved;
        std::string best;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string candidate = it->path().filename().string();
            // Listing order is unspecified, so the smallest name is kept: README over Readme.
            if (EqualsNoCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
        }
        if (best.empty()) return {};
        resolved /= best;
    }
    return resolved.string();
}

} // namespace pv
