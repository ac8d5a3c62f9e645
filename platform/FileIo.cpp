#include "platform/FileIo.h"

#include "engine/DtcError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace pv {

namespace {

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
    int number = ErrPathFileAccess;
    if (errorNumber == ENOENT || errorNumber == ENOTDIR) number = ErrFileNotFound;
    if (errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS) number = ErrPermissionDenied;
    throw DtcError(number, "Cannot " + what + " \"" + path + "\": " + std::strerror(errorNumber), source);
}

bool TryReadFile(const std::string& path, std::string& bytes, int& errorNumber, size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    bytes.clear();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errorNumber = EISDIR;
        return false;
    }
    if (st.st_size > 0) bytes.reserve(std::min(static_cast<size_t>(st.st_size), maxBytes));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            errorNumber = errno;
            ::close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > maxBytes) {
            ::close(fd);
            errorNumber = EFBIG;
            return false;
        }
    }
    ::close(fd);
    return true;
}

std::string ReadFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes) {
    std::string bytes;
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
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) ThrowFileError(errno, "create a temporary file beside", path, source);

    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        ThrowFileError(err, what, path, source);
    };
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
    if (::fchmod(fd, mode) != 0) fail("set permissions for");
    if (!writeAll(fd, bytes)) fail("write");
    if (durability == Durability::Flushed && ::fsync(fd) != 0) fail("write");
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
