/*
 * Reads whole files into a string or a LargeText through one shared loop, and replaces files by
 * way of a temporary file. Two small adapters give the loop the same view of both kinds of memory.
 * The loop reports failure as an errno value; the throwing readers and the writer hand such values
 * to ThrowFileError, which makes a DtcError of them. The writer sets the mode, writes, flushes if
 * asked, closes and renames in that order, so the path gets the new content only once it is
 * complete.
 */
#include "platform/FileIo.h"

#include "engine/DtcError.h"
#include "engine/TextUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace pv {

namespace {

// write() may take fewer bytes than offered, so the loop goes on from where it stopped; a signal
// that interrupts it is no failure. On false, errno still holds the reason.
bool writeAll(int fd, const std::string& bytes) {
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

} // namespace

void ThrowFileError(int errorNumber, const std::string& what, const std::string& path,
                    const std::string& source) {
    // Path/file access is the fallback: a full disk (ENOSPC) or a directory (EISDIR) keeps it,
    // while the two tests below pick out missing paths and refused access.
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
    // Opening a directory for reading succeeds, so it has to be turned away here. If fstat fails,
    // the zeroed st states no size and reading goes on with the default room.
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
    // With a limit of 1000, a stated size of 100 gives room for 101 bytes and a stated size of
    // 5000 gives 1001. No stated size gives 65536, if the limit allows it.
    size_t stated = st.st_size > 0 ? static_cast<size_t>(st.st_size) : size_t(65535);
    size_t mostRoom = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;  // one byte past the limit shows it is passed
    try {
        bytes.grow(std::min(stated, mostRoom - 1) + 1);
    } catch (const std::bad_alloc&) {
        return fail(ENOMEM);
    }
    size_t done = 0;
    for (;;) {
        // A full room must grow before the next read: a read of zero bytes returns 0 and would
        // pass for the end of the file. Since mostRoom is one past the limit, a full room within
        // the limit can still grow.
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

// Room is the string's size, not its own capacity(), because bytes past size() may not be written.
// finish() cuts off the unused tail.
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
        // The larger text is filled before it replaces the old one, so a failed allocation leaves
        // the old one in place for finish(0).
        larger.append(std::string_view(text.data(), text.capacity()));
        text = std::move(larger);
    }
    void finish(size_t size) { text.setSize(size); }
};

} // namespace

bool TryReadFile(const std::string& path, std::string& bytes, int& errorNumber, size_t maxBytes) {
    // Emptied before the file is opened, so that a failed open does not leave the caller with
    // earlier content.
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

void WriteFileAtomically(const std::string& path, const std::string& bytes, const std::string& source,
                         Durability durability) {
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    std::string pattern = (folder.empty() ? std::string(".") : folder.string()) + "/." +
                          target.filename().string() + ".tmp-XXXXXX";
    // mkstemp replaces the X's in place, so from here on pattern holds the real name, which unlink
    // and rename use. The same folder means the same file system, which rename needs.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) ThrowFileError(errno, "create a temporary file beside", path, source);

    auto fail = [&](const char* what) {
        // Saved first, because close and unlink may change errno. ThrowFileError does not return,
        // so a failed step below ends the write.
        int err = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        ThrowFileError(err, what, path, source);
    };
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    // mkstemp creates the file readable and writable by its owner alone; without this the replaced
    // file would lose its wider permissions. A new file gets 0644.
    if (::fchmod(fd, mode) != 0) fail("set permissions for");
    if (!writeAll(fd, bytes)) fail("write");
    if (durability == Durability::Flushed && ::fsync(fd) != 0) fail("write");
    // Delayed write errors can show up only at close, so it is checked before the rename. fail()
    // is not used, as it would close the descriptor a second time.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        ThrowFileError(err, "write", path, source);
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(pattern.c_str());
        ThrowFileError(err, "replace", path, source);
    }
}

} // namespace pv
