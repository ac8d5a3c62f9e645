#include "platform/database/SqliteFile.h"

#include "base/DtcError.h"
#include "base/FileIo.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace pv {

namespace {

using OpenCall = int (*)(const char*, int, int);
OpenCall systemOpen = nullptr;

// SQLite's "open" call, made non-blocking for the open alone.
int OpenWithoutWaiting(const char* path, int flags, int mode) {
    int fd = systemOpen(path, flags | O_NONBLOCK, mode);
    if (fd < 0) return fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    // Reads and writes then behave as SQLite expects.
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0 && (flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

} // namespace

void RequireSqliteFileKind(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return;
    throw DtcError(ErrPathFileAccess,
                   "Cannot open the SQLite database " + file + ": it is " + FileKindName(st.st_mode) + ", not a regular file",
                   "SQLite");
}

void OpenSqliteFilesWithoutWaiting() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The Unix file layer of SQLite lets its system calls be replaced; every connection of the
        // process shares them, and this library is the one that opens databases.
        sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
        if (!files || files->iVersion < 3 || !files->xGetSystemCall || !files->xSetSystemCall)
            throw DtcError(ErrInvalidArgument, "This SQLite library cannot open files without waiting", "SQLite");
        systemOpen = reinterpret_cast<OpenCall>(files->xGetSystemCall(files, "open"));
        if (!systemOpen ||
            files->xSetSystemCall(files, "open", reinterpret_cast<sqlite3_syscall_ptr>(&OpenWithoutWaiting)) != SQLITE_OK)
            throw DtcError(ErrInvalidArgument, "This SQLite library cannot open files without waiting", "SQLite");
    });
}

} // namespace pv
