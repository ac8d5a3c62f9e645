#pragma once
// An advisory lock held for the whole of a read-modify-write of a file (a page, the settings
// file), so that two programs changing the same file one after the other each keep the other's
// change. Every writer of this system that reads a file before writing it takes the lock; other
// programs are not kept out.
//
// The lock is on the file itself (flock), found through symbolic links, and on its folder while
// the file does not exist yet. Writes replace a file by renaming a new one over it, so a lock
// won on a file that has meanwhile been replaced is let go and taken again on the new one.

#include <chrono>
#include <string>

namespace pv {

class FileLock {
  public:
    // How long a lock is waited for before giving up.
    static constexpr std::chrono::milliseconds DefaultWait{30000};

    // Waits for the lock; throws DtcError naming the file when it cannot be had within `wait`
    // or the file cannot be opened. A file whose folder does not exist is not locked: its
    // write will fail.
    FileLock(const std::string& path, const std::string& source,
             std::chrono::milliseconds wait = DefaultWait);
    ~FileLock();
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

} // namespace pv
