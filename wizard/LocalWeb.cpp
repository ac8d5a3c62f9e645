/*
 * Carries out the wizard's folder and document operations on a local directory. A URL passes two
 * gates: pathOf checks its segments as text and joins them to root_, then insideWeb resolves links
 * on disk and compares the real place with root_. As only an existing path can be resolved, the
 * writing methods test the parent first. The helpers and the operations share lastError_, so the
 * operations that take URLs clear it before they start.
 */
#include "wizard/LocalWeb.h"

#include "base/DtcError.h"
#include "base/FileIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pv::wizard {

namespace {

// Documents are run-time files and pages; one far larger is refused rather than held in memory.
constexpr size_t MaxDocumentSize = size_t(256) << 20;

std::optional<std::string> realPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string fileUrl(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    for (char ch : path) {
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::strchr("/-._~!$&'()*+,;=:@", ch)) {
            url += ch;
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url + "/";
}

std::vector<std::string> splitLines(const std::string& list) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final line feed adds no empty entry, but an empty line in between does, so entries keep
    // their places in both lists.
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        if (end == std::string::npos) end = list.size();
        lines.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Why IsSafeUrlSegment refuses the segment, in the author's terms.
std::string segmentFault(const std::string& segment) {
    if (segment.empty()) return "it has an empty segment (a \"/\" at its start or end, or two together)";
    if (segment == "." || segment == "..")
        return "its segment \"" + segment + "\" names no place of its own in the web";
    // Relies on being asked only about refused segments: whatever is not empty, "." or ".." lands
    // here, so a new rule in IsSafeUrlSegment needs its reason added.
    return "its segment \"" + segment + "\" holds a \"\\\", a control character or a drive letter";
}

} // namespace

bool IsSafeUrlSegment(const std::string& segment) {
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char ch : segment) {
        // As plain char, bytes from 0x80 up may be negative and would count as control characters.
        auto c = static_cast<unsigned char>(ch);
        if (ch == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    // "C:" and the like would name another drive where the web's URLs came from.
    bool letter = (segment[0] >= 'A' && segment[0] <= 'Z') || (segment[0] >= 'a' && segment[0] <= 'z');
    // "C:" and "c:x" are refused, "1:x" and "ab:c" pass.
    return !(segment.size() >= 2 && letter && segment[1] == ':');
}

LocalWeb::LocalWeb(const std::string& folder) {
    if (folder.empty()) return;
    auto real = realPath(folder);
    // The resolved path is stored because insideWeb compares resolved paths with it; a root kept
    // as a link would not match them.
    if (real && isDirectory(*real)) root_ = *real;
}

std::string LocalWeb::vtiGetWebURL() {
    return root_.empty() ? std::string() : fileUrl(root_);
}

std::optional<std::string> LocalWeb::pathOf(const std::string& url) {
    if (root_.empty()) {
        lastError_ = "no web is open";
        return std::nullopt;
    }
    std::string path = root_;
    size_t start = 0;
    for (;;) {
        size_t end = url.find('/', start);
        // With root_ "/srv/web", "a/b" gives "/srv/web/a/b"; "a//b", "a/" and the empty URL are
        // refused for their empty segment. Nothing is looked up on disk here.
        std::string segment = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!IsSafeUrlSegment(segment)) {
            lastError_ = "\"" + url + "\" is refused: " + segmentFault(segment);
            return std::nullopt;
        }
        path += "/" + segment;
        if (end == std::string::npos) return path;
        start = end + 1;
    }
}

bool LocalWeb::insideWeb(const std::string& existingPath) {
    auto real = realPath(existingPath);
    // A path that cannot be resolved fails without a message, so the callers that report failures
    // supply their own when lastError_ is empty.
    if (!real) return false;
    // The slash in the comparison keeps "/srv/web2" from passing for "/srv/web".
    if (*real == root_ || real->compare(0, root_.size() + 1, root_ + "/") == 0) return true;
    lastError_ = "refused \"" + existingPath + "\": it leads outside the web";
    return false;
}

bool LocalWeb::vtiIsFolderInWeb(const std::string& folderUrl) {
    lastError_.clear();
    auto path = pathOf(folderUrl);
    return path && isDirectory(*path) && insideWeb(*path);
}

std::string LocalWeb::folderRefusal(const std::string& folderUrl) {
    lastError_.clear();
    auto path = pathOf(folderUrl);
    if (!path) return lastError_;
    // The folders that exist are walked down while they do; the missing ones below the last of
    // them will all be made by the wizard, so that one must take new entries.
    std::string deepest = root_;
    bool missing = false;
    // Begins after root_ and its slash. For "a/b/c" with only "a" present, "a" gets all the
    // checks, "b" and "c" only the length check, and the write test below falls on "a".
    for (size_t start = root_.size() + 1; start <= path->size();) {
        size_t end = path->find('/', start);
        if (end == std::string::npos) end = path->size();
        if (end - start > NAME_MAX)
            return "the name \"" + path->substr(start, end - start) + "\" is longer than " +
                   std::to_string(NAME_MAX) + " bytes";
        std::string prefix = path->substr(0, end);
        struct stat st {};
        // lstat sees a dangling link as present, so the stat below can report it; taken as
        // missing, it would only fail later in mkdir.
        if (!missing && ::lstat(prefix.c_str(), &st) != 0) missing = true;
        if (!missing) {
            if (::stat(prefix.c_str(), &st) != 0) return "\"" + prefix + "\" is a link that leads nowhere";
            if (!S_ISDIR(st.st_mode)) return "\"" + prefix + "\" is a file, not a folder";
            if (!insideWeb(prefix)) return lastError_;
            deepest = prefix;
        }
        start = end + 1;
    }
    if (missing && ::access(deepest.c_str(), W_OK | X_OK) != 0)
        return "cannot create folders in \"" + deepest + "\": " + std::strerror(errno);
    return {};
}

int LocalWeb::vtiCreateFolder(const std::string& folderUrl) {
    lastError_.clear();
    auto path = pathOf(folderUrl);
    if (!path) return 0;
    // pathOf puts at least a slash and one segment after root_, so rfind finds a slash and the
    // parent is root_ or below it.
    std::string parent = path->substr(0, path->rfind('/'));
    if (!isDirectory(parent) || !insideWeb(parent)) {
        if (lastError_.empty()) lastError_ = "the parent of \"" + folderUrl + "\" does not exist";
        return 0;
    }
    if (::mkdir(path->c_str(), 0777) == 0) return 1;
    // Saved at once, as the checks below make system calls that may change errno.
    int err = errno;
    // Present already (made meanwhile): fine when it is a folder inside the web.
    if (err == EEXIST && isDirectory(*path) && insideWeb(*path)) return 1;
    lastError_ = "cannot create \"" + *path + "\": " + std::strerror(err);
    return 0;
}

bool LocalWeb::putDocument(const std::string& file, const std::string& url) {
    auto path = pathOf(url);
    if (!path) return false;
    std::string parent = path->substr(0, path->rfind('/'));
    if (!isDirectory(parent) || !insideWeb(parent)) {
        if (lastError_.empty()) lastError_ = "the folder of \"" + url + "\" does not exist";
        return false;
    }
    struct stat st {};
    // lstat finds the target's own entry, so a link leading nowhere is caught too: it cannot be
    // resolved and is refused.
    if (::lstat(path->c_str(), &st) == 0 && !insideWeb(*path)) {
        if (lastError_.empty()) lastError_ = "refused \"" + url + "\": it leads outside the web";
        return false;
    }
    try {
        // A temporary beside the target renamed over it: the document arrives whole or not at
        // all, and a link standing at the target (into the web) is replaced, never written through.
        WriteFileAtomically(*path, ReadFileOrThrow(file, "vtiPutDocuments", MaxDocumentSize),
                            "vtiPutDocuments");
    } catch (const DtcError& e) {
        lastError_ = e.description();
        return false;
    }
    return true;
}

int LocalWeb::vtiPutDocuments(const std::string& files, const std::string& urls) {
    lastError_.clear();
    std::vector<std::string> fileList = splitLines(files), urlList = splitLines(urls);
    if (fileList.size() != urlList.size()) {
        lastError_ = "the lists of documents and URLs differ in length";
        return 0;
    }
    // Every document is tried; the first failure is the one kept.
    std::string firstError;
    bool all = true;
    for (size_t i = 0; i < fileList.size(); ++i) {
        // Cleared for each document, or an earlier failure's text would keep putDocument from
        // setting its own.
        lastError_.clear();
        if (putDocument(fileList[i], urlList[i])) continue;
        if (all) firstError = lastError_;
        all = false;
    }
    lastError_ = firstError;
    // A result of 0 does not undo the documents that did arrive.
    return all ? 1 : 0;
}

} // namespace pv::wizard
