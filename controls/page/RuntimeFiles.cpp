/*
 * Finds the folders from which a page's script tags load the run-time, and copies the installed
 * files there. PlaceRuntimeBeside joins the two steps: it takes the folders from the page's text,
 * resolves them against the page's own folder and fills those that lack the script.
 */
#include "controls/page/RuntimeFiles.h"

#include "base/FileIo.h"
#include "base/TextUtil.h"
#include "engine/IniModule.h"

#include <algorithm>
#include <filesystem>

namespace pv::page {

namespace fs = std::filesystem;

namespace {

const std::string RuntimeFile = "/plotvane.js";

bool isPlainRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find_first_of(":?#\\\"'<>") != std::string::npos) return false;
    for (const fs::path& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

} // namespace

std::vector<std::string> RuntimeFoldersOf(const std::string& pageText) {
    std::vector<std::string> folders;
    std::string lower = AsciiLower(pageText);
    // The search runs on the lowered copy, but the address is cut from the original at the same
    // offsets, so lowering must keep the length. For "plotvane/plotvane.js" the 12 characters of
    // the file part are dropped and the folder "plotvane" remains.
    for (size_t at = lower.find("<script"); at != std::string::npos; at = lower.find("<script", at + 1)) {
        size_t end = lower.find('>', at);
        size_t src = lower.find("src=\"", at);
        if (end == std::string::npos || src == std::string::npos || src > end) continue;
        size_t close = lower.find('"', src + 5);
        if (close == std::string::npos || close > end) continue;
        std::string address = pageText.substr(src + 5, close - src - 5);
        if (address.size() <= RuntimeFile.size() || address.compare(address.size() - RuntimeFile.size(), RuntimeFile.size(), RuntimeFile) != 0)
            continue;
        std::string folder = address.substr(0, address.size() - RuntimeFile.size());
        if (isPlainRelativePath(folder) && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

std::vector<std::string> PlaceRuntime(const std::string& folder, bool replace) {
    std::vector<std::string> written;
    std::string runtime = IniModule::LocateRuntimeFolder();
    if (runtime.empty()) return written;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        std::string target = (fs::path(folder) / entry.path().filename()).string();
        // symlink_status looks at the link itself, so even a link whose target is gone counts as
        // present and is not replaced.
        if (!replace && fs::exists(fs::symlink_status(target, ec))) continue;
        fs::create_directories(folder, ec);
        WriteFileAtomically(target, ReadFileOrThrow(entry.path().string(), "page"), "page", Durability::Unflushed);
        written.push_back(target);
    }
    return written;
}

std::vector<std::string> PlaceRuntimeBeside(const std::string& pagePath, const std::string& pageText) {
    std::vector<std::string> written;
    fs::path pageFolder = fs::path(pagePath).parent_path();
    for (const std::string& folder : RuntimeFoldersOf(pageText)) {
        // The script alone decides: where it exists, the folder is skipped even if other run-time
        // files are missing.
        if (fs::exists(pageFolder / (folder + RuntimeFile))) continue;
        for (std::string& file : PlaceRuntime((pageFolder / folder).string(), false)) written.push_back(std::move(file));
    }
    return written;
}

} // namespace pv::page
