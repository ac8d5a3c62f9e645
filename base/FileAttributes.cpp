#include "base/FileAttributes.h"

#include <cerrno>
#include <string_view>
#include <sys/xattr.h>
#include <vector>

namespace pv {

namespace {

constexpr const char* AccessAcl = "system.posix_acl_access";

// Errors that mean "not here": the file system keeps no such attributes, or the process may not
// set this one (another user's security attributes); the write goes on without it.
bool skippable(int err) {
    return err == ENOTSUP || err == EPERM || err == EACCES;
}

// A list or value that may grow between asking its size and reading it: asked again.
template <class Read> int readSized(std::vector<char>& into, Read read) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = read(nullptr, 0);
        if (size < 0) return errno;
        into.resize(static_cast<size_t>(size));
        ssize_t got = size == 0 ? 0 : read(into.data(), into.size());
        if (got >= 0) {
            into.resize(static_cast<size_t>(got));
            return 0;
        }
        if (errno != ERANGE) return errno;
    }
    return ERANGE;
}

} // namespace

int CopyExtendedAttributes(const std::string& from, int to) {
    std::vector<char> names;
    if (int err = readSized(
            names, [&](char* buffer, size_t size) { return ::listxattr(from.c_str(), buffer, size); }))
        return skippable(err) ? 0 : err;
    bool hasAccessAcl = false;
    std::vector<char> value;
    for (size_t at = 0; at < names.size();) {
        std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        int err = readSized(value, [&](char* buffer, size_t size) {
            return ::getxattr(from.c_str(), name.c_str(), buffer, size);
        });
        if (err == ENODATA) continue; // removed meanwhile
        if (err) {
            if (skippable(err)) continue;
            return err;
        }
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 && !skippable(errno))
            return errno;
        hasAccessAcl = hasAccessAcl || name == AccessAcl;
    }
    if (!hasAccessAcl) DropAccessAcl(to);
    return 0;
}

void DropAccessAcl(int fd) {
    // None to drop (ENODATA), or none kept here at all: the mode alone rules either way.
    ::fremovexattr(fd, AccessAcl);
}

} // namespace pv
