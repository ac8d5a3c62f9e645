#include "engine/OutputSpill.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace pv {

namespace {

std::string temporaryFolder() {
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

} // namespace

std::unique_ptr<OutputSpill> OutputSpill::Create() {
    std::string folder = temporaryFolder();
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without unnamed files: a named one, removed at once.
        std::string pattern = folder + "/plotvane-output-XXXXXX";
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return nullptr;
        ::unlink(pattern.c_str());
    }
    return std::unique_ptr<OutputSpill>(new OutputSpill(fd));
}

OutputSpill::~OutputSpill() { ::close(fd_); }

bool OutputSpill::append(std::string_view text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done, off_t(size_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The part written is dropped; should that fail too, only size_ bytes are read back.
            [[maybe_unused]] int dropped = ::ftruncate(fd_, off_t(size_));
            return false;
        }
        done += size_t(n);
    }
    size_ += done;
    return true;
}

void OutputSpill::writeTo(const std::function<void(std::string_view piece)>& write) const {
    constexpr size_t Piece = size_t(64) << 10;
    auto buffer = std::make_unique<char[]>(Piece);
    for (size_t at = 0; at < size_;) {
        ssize_t n = ::pread(fd_, buffer.get(), std::min(Piece, size_ - at), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ThrowFileError(n < 0 ? errno : EIO, "read back the generated text from", temporaryFolder(), "IniSection");
        write({buffer.get(), size_t(n)});
        at += size_t(n);
    }
}

} // namespace pv
