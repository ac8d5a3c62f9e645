#include "base/FileIo.h"

#include "base/DtcError.h"
#include "base/FileAttributes.h"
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
// A file that is not a regular file, when only a regular file is read, is refused with EINVAL and
// its mode in `refusedMode`. It is looked at before it is opened (opening a device may do
// something; opening a FIFO to read waits for a writer), and opened without waiting, then looked
// at again, in case it was replaced meanwhile.
template <class Bytes>
bool readWhole(const std::string& path, Bytes& bytes, int& errorNumber, size_t maxBytes, FileKinds kinds,
               unsigned* refusedMode = nullptr) {
    const bool regularOnly = kinds == FileKinds::RegularOnly;
    auto refused = [&](const struct stat& st) {
        if (!regularOnly || S_ISREG(st.st_mode)) return false;
        if (refusedMode) *refusedMode = st.st_mode;
        errorNumber = EINVAL;
        return true;
    };
    struct stat st {};
    if (regularOnly && ::stat(path.c_str(), &st) == 0 && refused(st)) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errorNumber = EISDIR;
        return false;
    }
    if (refused(st)) {
        ::close(fd);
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

bool TryReadFile(const std::string& path, std::string& bytes, int& errorNumber, size_t maxBytes,
                 FileKinds kinds) {
    bytes.clear();
    StringBytes target{bytes};
    return readWhole(path, target, errorNumber, maxBytes, kinds);
}

bool TryReadFile(const std::string& path, LargeText& bytes, int& errorNumber, size_t maxBytes) {
    bytes = LargeText();
    LargeBytes target{bytes};
    return readWhole(path, target, errorNumber, maxBytes, FileKinds::Any);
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

bool ReadDocumentIfPresent(const std::string& path, std::string& bytes, const std::string& source,
                           size_t maxBytes) {
    bytes.clear();
    StringBytes target{bytes};
    int err = 0;
    unsigned refusedMode = 0;
    if (readWhole(path, target, err, maxBytes, FileKinds::RegularOnly, &refusedMode)) return true;
    if (err == ENOENT) return false;
    if (refusedMode)
        throw DtcError(ErrPathFileAccess,
                       "Cannot read \"" + path + "\": it is " + FileKindName(refusedMode) +
                           ", not a regular file",
                       source);
    ThrowFileError(err, "read", path, source);
}

std::string FileKindName(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFIFO:
        return "a FIFO (named pipe)";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    case S_IFDIR:
        return "a folder";
    case S_IFLNK:
        return "a symbolic link";
    case S_IFREG:
        return "a regular file";
    default:
        return "no file of a known kind";
    }
}

namespace {

// FollowLinks, telling whether a link on the way lies in /proc: such a link (/dev/stdout leads
// to /proc/self/fd/1) stands for a file some program holds open, which its text may not name
// (a pipe, a file since removed).
std::string followLinks(const std::string& path, const std::string& source, bool& throughProc) {
    std::string current = path;
    for (int depth = 0;; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        throughProc = throughProc || current.starts_with("/proc/");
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

} // namespace

std::string FollowLinks(const std::string& path, const std::string& source) {
    bool throughProc = false;
    return followLinks(path, source, throughProc);
}

namespace {

// What stands at a path that is to be written.
struct Standing {
    std::string target; // the file to replace: the path, or where its links lead
    std::string named;  // the path as messages name it, with where it leads
    bool exists = false;
    struct stat st {};        // of what the path names, through its links
    bool throughProc = false; // the links pass through /proc: a file a program holds open
};

Standing standingAt(const std::string& path, Replacing replacing, const std::string& source) {
    Standing at;
    const bool throughLinks =
        replacing == Replacing::Document || replacing == Replacing::Output || replacing == Replacing::Private;
    at.target = throughLinks ? followLinks(path, source, at.throughProc) : path;
    at.exists = ::stat(path.c_str(), &at.st) == 0;
    if (at.exists && at.target != path && !at.throughProc) {
        // The name the links spell out must be the file the system finds, or it is no name of it.
        struct stat real {};
        at.throughProc = ::stat(at.target.c_str(), &real) != 0 || real.st_dev != at.st.st_dev ||
                         real.st_ino != at.st.st_ino;
    }
    at.named = at.target == path || at.throughProc ? "\"" + path + "\""
                                                   : "\"" + path + "\" (a link to \"" + at.target + "\")";
    return at;
}

// What a write may not rename over: anything but a regular file, and a file reached through /proc.
bool streamedOrRefused(const Standing& at) {
    return at.exists && (!S_ISREG(at.st.st_mode) || at.throughProc);
}

[[noreturn]] void refuseKind(const Standing& at, const std::string& source) {
    if (S_ISREG(at.st.st_mode))
        throw DtcError(ErrPathFileAccess,
                       "Cannot write " + at.named +
                           ": it leads through /proc to a file that a program holds "
                           "open, and that file is not replaced by another",
                       source);
    throw DtcError(ErrPathFileAccess,
                   "Cannot write " + at.named + ": it is " + FileKindName(at.st.st_mode) +
                       ", not a regular file, and is left as it is",
                   source);
}

void requireWritable(const Standing& at, const std::string& source) {
    if (streamedOrRefused(at)) refuseKind(at, source);
    if (!at.exists) return;
    // Only the owner's permission is asked: root may write anything, but a file that its
    // owner made read-only is meant to stay as it is.
    if (!(at.st.st_mode & S_IWUSR)) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(at.st.st_mode & 07777));
        throw DtcError(ErrPermissionDenied,
                       "Cannot write " + at.named + ": the file is read-only (mode " + mode +
                           "); make it writable to change it",
                       source);
    }
    if (at.st.st_nlink > 1)
        throw DtcError(ErrPathFileAccess,
                       "Cannot write " + at.named + ": the file has " + std::to_string(at.st.st_nlink) +
                           " hard links, and a new file in its place would part it from the others; "
                           "write to a copy, or remove the other links",
                       source);
}

// Writes into a device, a FIFO or a file a program holds open, as any program writing to it
// would: not whole or not at all, since it cannot be replaced. Opened without waiting, so that a
// FIFO nobody reads is an error rather than a wait without end; a file open in a program is
// appended to, as its holder's own writes are when the shell made it standard output.
void streamInto(const std::string& path, const Standing& at, const std::string& bytes,
                const std::string& source) {
    if (!S_ISCHR(at.st.st_mode) && !S_ISFIFO(at.st.st_mode) && !S_ISREG(at.st.st_mode))
        refuseKind(at, source);
    int fd = ::open(path.c_str(),
                    O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (S_ISREG(at.st.st_mode) ? O_APPEND : 0));
    if (fd < 0) {
        if (errno == ENXIO && S_ISFIFO(at.st.st_mode))
            throw DtcError(ErrPathFileAccess,
                           "Cannot write " + at.named + ": it is a FIFO (named pipe) that no program reads",
                           source);
        ThrowFileError(errno, "write", path, source);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 ||
        (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode) && !S_ISREG(opened.st_mode))) {
        ::close(fd);
        Standing now = at;
        now.st = opened;
        refuseKind(now, source);
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!WriteAll(fd, bytes)) {
        int err = errno;
        ::close(fd);
        ThrowFileError(err, "write", path, source);
    }
    if (::close(fd) != 0) ThrowFileError(errno, "write", path, source);
}

} // namespace

void RequireWritableDocument(const std::string& path, const std::string& source) {
    requireWritable(standingAt(path, Replacing::Document, source), source);
}

void WriteFileAtomically(const std::string& path, const std::string& bytes, const std::string& source,
                         Durability durability, Replacing replacing) {
    const Standing at = standingAt(path, replacing, source);
    if (replacing == Replacing::Output && streamedOrRefused(at)) return streamInto(path, at, bytes, source);
    if (replacing == Replacing::Document) requireWritable(at, source);
    if (streamedOrRefused(at)) refuseKind(at, source);
    const std::string& target = at.target;
    const struct stat& st = at.st;
    RemoveStaleTemporaries(target);

    // A new file is made as any new file is, with what the umask and the folder allow.
    std::string temporary;
    int fd = CreateTemporaryFile(target, replacing == Replacing::Private ? 0600 : 0666, temporary);
    if (fd < 0) ThrowFileError(errno, "create a temporary file beside", target, source);
    // Held while it is written, so that no other write takes it for one left behind.
    ::flock(fd, LOCK_EX | LOCK_NB);

    auto fail = [&](const char* what, int err) {
        ::close(fd);
        ::unlink(temporary.c_str());
        ThrowFileError(err, what, target, source);
    };
    if (replacing == Replacing::Private) {
        DropAccessAcl(fd);
        if (::fchmod(fd, 0600) != 0) fail("set permissions for", errno);
    } else if (at.exists) {
        if (replacing == Replacing::Document && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Another user's file stays theirs (as root), or at least keeps its group. Neither may
            // be set: the new file is the writer's, as any file it makes.
        }
        // After the owner, which clears set-id bits and capabilities; the mode last, which
        // agrees with the ACL copied (its group bits are the ACL's mask).
        if (int err = CopyExtendedAttributes(target, fd)) fail("keep the extended attributes of", err);
        if (::fchmod(fd, st.st_mode & 07777) != 0) fail("set permissions for", errno);
    }
    if (!WriteAll(fd, bytes)) fail("write", errno);
    if (durability == Durability::Flushed && ::fsync(fd) != 0) fail("write", errno);
    // Closing lets go of the temporary file's lock; its time stamp, just set, keeps it from
    // being taken for one left behind until the rename.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        ThrowFileError(err, "write", target, source);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temporary.c_str());
        ThrowFileError(err, "replace", target, source);
    }
}

} // namespace pv
