#include "base/FileLock.h"

#include "base/DtcError.h"
#include "base/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pv {

namespace {

using namespace std::chrono_literals;

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string duration(std::chrono::milliseconds wait) {
    if (wait.count() % 1000 == 0) return std::to_string(wait.count() / 1000) + " seconds";
    return std::to_string(wait.count()) + " ms";
}

// Whether what was locked is still what the path names: the same file, or still no file when
// its folder was locked.
bool stillNamed(int fd, const std::string& target, bool folderLocked) {
    struct stat named {};
    if (folderLocked) return ::lstat(target.c_str(), &named) != 0 && errno == ENOENT;
    struct stat locked {};
    return ::fstat(fd, &locked) == 0 && ::stat(target.c_str(), &named) == 0 &&
           named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
}

} // namespace

FileLock::FileLock(const std::string& path, const std::string& source, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto timedOut = [&] {
        return DtcError(ErrPathFileAccess,
                        "Cannot change \"" + path + "\": another program has been changing it for " +
                            duration(wait) + " and still holds its lock; try again when it has finished",
                        source);
    };
    auto pause = 1ms;
    for (;;) {
        std::string target = FollowLinks(path, source);
        bool folderLocked = false;
        // Not blocking: a page name may stand for a pipe.
        int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return; // nothing to lock: the write fails
            folderLocked = true;
        }
        if (fd < 0) ThrowFileError(errno, "lock", target, source);

        for (;;) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
            int err = errno;
            if (err == EINTR) continue;
            if (err != EWOULDBLOCK) {
                // A file system without locks: the file is changed as it was before locks.
                ::close(fd);
                return;
            }
            auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                ::close(fd);
                throw timedOut();
            }
            std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(pause, deadline - now));
            pause = std::min(pause * 2, 20ms);
        }
        if (stillNamed(fd, target, folderLocked)) {
            fd_ = fd;
            return;
        }
        // Replaced while waiting (or made, when its folder was locked): lock the file it is now.
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) throw timedOut();
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

} // namespace pv
