#include "base/TemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pv {

namespace {

constexpr std::string_view Infix = ".tmp-";
constexpr size_t UniqueLetters = 6; // mkstemp's XXXXXX

struct Split {
    std::string folder, name;
};

Split split(const std::string& target) {
    size_t slash = target.rfind('/');
    if (slash == std::string::npos) return {".", target};
    return {slash == 0 ? "/" : target.substr(0, slash), target.substr(slash + 1)};
}

// The temporary files found in a folder when it was last listed, by the name of their target.
struct FolderListing {
    std::chrono::steady_clock::time_point listed;
    std::map<std::string, std::vector<std::string>, std::less<>> byTarget;
};

std::mutex listingsMutex;
std::map<std::string, FolderListing> listings;

FolderListing list(const std::string& folder) {
    FolderListing listing;
    listing.listed = std::chrono::steady_clock::now();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return listing;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.size() < 1 + Infix.size() + UniqueLetters + 1 || name[0] != '.') continue;
        std::string_view target = name.substr(1, name.size() - 1 - Infix.size() - UniqueLetters);
        if (IsTemporaryFileOf(name, target)) listing.byTarget[std::string(target)].emplace_back(name);
    }
    ::closedir(dir);
    return listing;
}

// Removes one temporary file when it is old enough and no writer holds it; whether it is gone.
bool removeIfLeft(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    struct stat named {};
    bool left = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_mtime + StaleTemporaryAge.count() < std::time(nullptr) &&
                ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                // Still the file of that name: not replaced between opening and locking.
                ::lstat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino;
    bool gone = left && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return gone;
}

} // namespace

std::string TemporaryFilePattern(const std::string& target) {
    Split parts = split(target);
    return parts.folder + "/." + parts.name + std::string(Infix) + std::string(UniqueLetters, 'X');
}

int CreateTemporaryFile(const std::string& target, unsigned mode, std::string& name) {
    // Not mkstemp: it makes every file 0600, and a new file is to have the mode the umask and the
    // folder's default ACL give it, as any program's new file has.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    name = TemporaryFilePattern(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = name.size() - UniqueLetters; i < name.size(); ++i)
            name[i] = letters[pick(random)];
        int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool IsTemporaryFileOf(std::string_view entry, std::string_view targetName) {
    if (entry.size() != 1 + targetName.size() + Infix.size() + UniqueLetters || entry[0] != '.' ||
        entry.substr(1, targetName.size()) != targetName ||
        entry.substr(1 + targetName.size(), Infix.size()) != Infix)
        return false;
    for (char c : entry.substr(entry.size() - UniqueLetters))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void RemoveStaleTemporaries(const std::string& target) {
    Split parts = split(target);
    RemoveStaleTemporaries(parts.folder, [&](std::string_view name) { return name == parts.name; });
}

void RemoveStaleTemporaries(const std::string& folder,
                            const std::function<bool(std::string_view)>& isTarget) {
    // A temporary file missing from a listing less than a minute old was made after it, so it is
    // not old enough to be removed yet: listing once a minute finds every one that is.
    std::lock_guard lock(listingsMutex);
    auto now = std::chrono::steady_clock::now();
    auto it = listings.find(folder);
    if (it == listings.end() || now - it->second.listed >= StaleTemporaryAge)
        it = listings.insert_or_assign(folder, list(folder)).first;
    auto& byTarget = it->second.byTarget;
    for (auto found = byTarget.begin(); found != byTarget.end();) {
        // Those still written, or not old enough yet, are kept for a later write.
        if (isTarget(found->first))
            std::erase_if(found->second,
                          [&](const std::string& name) { return removeIfLeft(folder + "/" + name); });
        found = found->second.empty() ? byTarget.erase(found) : std::next(found);
    }
}

std::string TemporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

int OpenUnnamedTemporary(std::string_view stem) {
    std::string folder = TemporaryFolder();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = folder + "/" + std::string(stem) + "-XXXXXX";
    fd = ::mkostemp(name.data(), O_APPEND | O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
    return fd;
}

} // namespace pv
