#include "base/FileIo.h"

#include "base/DtcError.h"
#include "base/TemporaryFiles.h"
#include "base/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pv {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void ThrowFileError(int errorNumber, const std::string& what, const std::string& path,
                    const std::string& source) {
    int number = ErrPathFileAccess;
    if (errorNumber == ENOENT || errorNumber == ENOTDIR) number = ErrFileNotFound;
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS) number = ErrPermissionDenied;
    // strerror may share one buffer among threads; pages are read and written by several at once.
    char buffer[256];
    const char* reason = ::strerror_r(errorNumber, buffer, sizeof buffer);
    throw DtcError(number, "Cannot " + what + " \"" + path + "\": " + reason, source);
}

namespace {

// Reads the whole file straight into the memory it ends in. `Bytes` offers data(), capacity()
// and grow(newCapacity) (which keeps the bytes read so far), and takes the final size with
// finish(size). Room for one byte more than the size the file states lets the end show without
// growing; a file that grows meanwhile (or states no size, as devices and /proc files do) grows
// the room.
template <class Bytes> bool readWhole(const std::string& path, Bytes& bytes, int& errorNumber, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errorNumber = EISDIR;
        return false;
    }
    auto fail = [&](int err) {
        ::close(fd);
        bytes.finish(0);
        errorNumber = err;
        return false;
    };
    size_t stated = st.st_size > 0 ? static_cast<size_t>(st.st_size) : size_t(65535);
    size_t mostRoom = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;  // one byte past the limit shows it is passed
    try {
        bytes.grow(std::min(stated, mostRoom - 1) + 1);
    } catch (const std::bad_alloc&) {
        return fail(ENOMEM);
    }
    size_t done = 0;
    for (;;) {
        if (done == bytes.capacity()) {
            if (done > maxBytes) return fail(EFBIG);
            try {
                bytes.grow(std::min(2 * done, mostRoom));
            } catch (const std::bad_alloc&) {
                return fail(ENOMEM);
            }
        }
        ssize_t n = ::read(fd, bytes.data() + done, bytes.capacity() - done);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) {
        bytes.finish(0);
        errorNumber = EFBIG;
        return false;
    }
    bytes.finish(done);
    return true;
}

struct StringBytes {
    std::string& text;
    char* data() { return text.data(); }
    size_t capacity() const { return text.size(); }
    void grow(size_t capacity) { text.resize(capacity); }
    void finish(size_t size) { text.resize(size); }
};

struct LargeBytes {
    LargeText& text;
    char* data() { return text.data(); }
    size_t capacity() const { return text.capacity(); }
    void grow(size_t capacity) {
        // Only a full room grows: the bytes read so far are all of it.
        LargeText larger(capacity);
        larger.append(std::string_view(text.data(), text.capacity()));
        text = std::move(larger);
    }
    void finish(size_t size) { text.setSize(size); }
};

} // namespace

bool TryReadFile(const std::string& path, std::string& bytes, int& errorNumber, size_t maxBytes) {
    bytes.clear();
    StringBytes target{bytes};
    return readWhole(path, target, errorNumber, maxBytes);
}

bool TryReadFile(const std::string& path, LargeText& bytes, int& errorNumber, size_t maxBytes) {
    bytes = LargeText();
    LargeBytes target{bytes};
    return readWhole(path, target, errorNumber, maxBytes);
}

std::string ReadFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes) {
    std::string bytes;
    int err = 0;
    if (!TryReadFile(path, bytes, err, maxBytes)) ThrowFileError(err, "read", path, source);
    return bytes;
}

LargeText ReadLargeFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes) {
    LargeText bytes;
    int err = 0;
    if (!TryReadFile(path, bytes, err, maxBytes)) ThrowFileError(err, "read", path, source);
    return bytes;
}

std::string FollowLinks(const std::string& path, const std::string& source) {
    std::string current = path;
    for (int depth = 0;; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (depth == MaxLinkDepth) ThrowFileError(ELOOP, "follow the symbolic links of", path, source);
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n;
        while ((n = ::readlink(current.c_str(), link.data(), link.size())) == static_cast<ssize_t>(link.size()))
            link.resize(link.size() * 2);
        if (n < 0) ThrowFileError(errno, "follow the symbolic link", current, source);
        link.resize(static_cast<size_t>(n));
        // A relative link counts from the folder the link lies in.
        size_t slash = current.rfind('/');
        current = link.starts_with('/') || slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
    }
}

void WriteFileAtomically(const std::string& path, const std::string& bytes, const std::string& source,
                         Durability durability, Replacing replacing) {
    const bool document = replacing == Replacing::Document;
    const std::string target = document ? FollowLinks(path, source) : path;
    const std::string named = target == path ? "\"" + path + "\"" : "\"" + path + "\" (a link to \"" + target + "\")";
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (document && exists && S_ISREG(st.st_mode)) {
        // Only the owner's permission is asked: root may write anything, but a file that its
        // owner made read-only is meant to stay as it is.
        if (!(st.st_mode & S_IWUSR)) {
            char mode[8];
            std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
            throw DtcError(ErrPermissionDenied,
                           "Cannot write " + named + ": the file is read-only (mode " + mode +
                               "); make it writable to change it",
                           source);
        }
        if (st.st_nlink > 1)
            throw DtcError(ErrPathFileAccess,
                           "Cannot write " + named + ": the file has " + std::to_string(st.st_nlink) +
                               " hard links, and a new file in its place would part it from the others; "
                               "write to a copy, or remove the other links",
                           source);
    }
    RemoveStaleTemporaries(target);

    std::string pattern = TemporaryFilePattern(target);
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) ThrowFileError(errno, "create a temporary file beside", target, source);
    // Held while it is written, so that no other write takes it for one left behind.
    ::flock(fd, LOCK_EX | LOCK_NB);

    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        ThrowFileError(err, what, target, source);
    };
    mode_t mode = replacing == Replacing::Private ? 0600 : exists ? st.st_mode & 07777 : 0644;
    if (document && exists) {
        // Another user's file stays theirs (as root), or at least keeps its group; changing the
        // owner clears set-id bits, so the mode is set after.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd, st.st_uid, st.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Neither may be set: the new file is the writer's, as any file it makes.
        }
    }
    if (::fchmod(fd, mode) != 0) fail("set permissions for");
    if (!WriteAll(fd, bytes)) fail("write");
    if (durability == Durability::Flushed && ::fsync(fd) != 0) fail("write");
    // Closing lets go of the temporary file's lock; its time stamp, just set, keeps it from
    // being taken for one left behind until the rename.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        ThrowFileError(err, "write", target, source);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        ThrowFileError(err, "replace", target, source);
    }
}

} // namespace pv
