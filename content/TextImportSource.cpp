/*
 * Serves a file's bytes from one descriptor and an offset kept in the object, so going back to the
 * start only resets a number. The constructor either fixes the size from fstat or, where that is
 * no use, copies the input to a temporary file and swaps the descriptor. From then on read()
 * treats both alike.
 */
#include "content/TextImportSource.h"

#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pv::content {

namespace {
const char* const Source = "TextImport";
}

TextFileSource::TextFileSource(const std::string& path, size_t maxSize) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowFileError(errno, "open", path, Source);
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // Saved first, because close may change errno.
        int err = errno;
        ::close(fd_);
        ThrowFileError(err, "read", path, Source);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd_);
        ThrowFileError(EISDIR, "read", path, Source);
    }
    // An empty regular file also takes the copying path and ends up with size 0.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        size_ = size_t(st.st_size);
        return;
    }
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    try {
        spillToTemporary(maxSize);
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

TextFileSource::~TextFileSource() { ::close(fd_); }

void TextFileSource::spillToTemporary(size_t maxSize) {
    int copy = OpenUnnamedTemporary("plotvane-import");
    if (copy < 0) ThrowFileError(errno, "create a temporary copy of", path_, Source);
    try {
        std::string block(size_t(1) << 16, '\0');
        size_t used = 0;
        for (;;) {
            ssize_t n = ::read(fd_, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ThrowFileError(errno, "read", path_, Source);
            if (n == 0) break;
            used += size_t(n);
            // Checked before the block is written, so the copy does not grow beyond maxSize.
            if (used > maxSize) ThrowFileError(EFBIG, "read", path_, Source);
            if (!WriteAll(copy, {block.data(), size_t(n)}))
                ThrowFileError(errno, "write a temporary copy of", path_, Source);
        }
        ::close(fd_);
        // The swap comes after everything that can throw; on failure fd_ is still the original,
        // which the constructor closes, while the copy is closed below.
        fd_ = copy;
        size_ = used;
    } catch (...) {
        ::close(copy);
        throw;
    }
}

void TextFileSource::rewind() { offset_ = 0; }

size_t TextFileSource::read(char* buffer, size_t capacity) {
    // offset_ never passes size_, so the subtraction cannot wrap.
    size_t want = std::min(capacity, size_ - offset_);
    if (want == 0) return 0;
    ssize_t n;
    // pread ignores the descriptor's own position, which copying left at the end of the temporary
    // file.
    do n = ::pread(fd_, buffer, want, off_t(offset_));
    while (n < 0 && errno == EINTR);
    if (n < 0) ThrowFileError(errno, "read", path_, Source);
    // Each part of the document reads the same bytes; a file cut short meanwhile would make
    // them disagree.
    if (n == 0)
        throw DtcError(ErrPathFileAccess, "Cannot read \"" + path_ + "\": the file became shorter while it was read",
                       Source);
    offset_ += size_t(n);
    return size_t(n);
}

} // namespace pv::content
