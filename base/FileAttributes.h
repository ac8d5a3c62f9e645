#pragma once
// What a file carries besides its bytes, owner and mode: its extended attributes, its access
// control list among them (system.posix_acl_access). A file replaced by a new one (an
// all-or-nothing write) keeps them by having them copied onto the new file before the rename.

#include <string>

namespace pv {

// Copies every extended attribute of the file at `from` (through its links) onto the open file
// `to`, and takes from `to` an access ACL that `from` lacks (one inherited from the folder's
// default ACL). An attribute the file system cannot keep, or the process may not set, is
// skipped. Returns 0, or the errno of a failure that would lose an attribute otherwise.
int CopyExtendedAttributes(const std::string& from, int to);

// Takes from the open file `fd` the access ACL it was given by its folder's default ACL, so that
// only its mode says who may read it (a private file).
void DropAccessAcl(int fd);

} // namespace pv
