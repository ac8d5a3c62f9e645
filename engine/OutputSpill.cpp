/*
 * Keeps generated text in an unnamed temporary file, appended to during a run and read back in
 * order afterwards. The recorded size, not the file's length, decides how much is read.
 */
#include "engine/OutputSpill.h"

#include "base/FileIo.h"
#include "base/TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace pv {

std::unique_ptr<OutputSpill> OutputSpill::Create() {
    int fd = OpenUnnamedTemporary("plotvane-output");
    return fd < 0 ? nullptr : std::unique_ptr<OutputSpill>(new OutputSpill(fd));
}

OutputSpill::~OutputSpill() { ::close(fd_); }

bool OutputSpill::append(std::string_view text) {
    if (WriteAll(fd_, text)) {
        size_ += text.size();
        return true;
    }
    // The part written is dropped; should that fail too, only size_ bytes are read back.
    [[maybe_unused]] int dropped = ::ftruncate(fd_, off_t(size_));
    return false;
}

void OutputSpill::writeTo(const std::function<void(std::string_view piece)>& write) const {
    constexpr size_t Piece = size_t(64) << 10;
    auto buffer = std::make_unique<char[]>(Piece);
    for (size_t at = 0; at < size_;) {
        // Reading by offset leaves the file position alone. With full reads, 150 KiB goes out as
        // 64, 64 and 22.
        ssize_t n = ::pread(fd_, buffer.get(), std::min(Piece, size_ - at), off_t(at));
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes before the recorded size means the file is too short; errno is not set then,
        // so EIO stands in.
        if (n <= 0) ThrowFileError(n < 0 ? errno : EIO, "read back the generated text from", TemporaryFolder(), "IniSection");
        write({buffer.get(), size_t(n)});
        at += size_t(n);
    }
}

} // namespace pv
