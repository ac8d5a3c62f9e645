#pragma once
// The temporary files that all-or-nothing writes (WriteFileAtomically) make beside their target:
// ".NAME.tmp-XXXXXX", locked by the writer (flock) from creation until it is renamed over the
// target. A write killed before its rename leaves one behind; the next write of the same file
// removes those left for a minute that nobody holds locked.
// Also the unnamed files that hold text too large to keep in memory for a while.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace pv {

// How long a temporary file must have been left untouched before it counts as left behind.
constexpr std::chrono::seconds StaleTemporaryAge{60};

// The mkstemp pattern of a temporary file for `target`, in the target's folder.
std::string TemporaryFilePattern(const std::string& target);

// Creates a new temporary file for `target` in the target's folder, open for reading and writing,
// with `mode` as open(2) applies it (less the umask, or as the folder's default ACL says), and
// sets `name` to its path; -1 (errno set) when none can be made.
int CreateTemporaryFile(const std::string& target, unsigned mode, std::string& name);

// Whether a folder entry's name is that of a temporary file for a target named `targetName`
// (the target's file name, without its folder).
bool IsTemporaryFileOf(std::string_view entry, std::string_view targetName);

// The temporary folder: TMPDIR, or /tmp when that is unset or empty.
std::string TemporaryFolder();

// An unnamed file in the temporary folder, gone when closed, open for reading and for writing at
// its end; -1 (errno set) when none can be made. Where the file system has no unnamed files, a
// file named `stem`-XXXXXX is made and removed at once.
int OpenUnnamedTemporary(std::string_view stem);

// Removes the left-behind temporary files of `target`. Never fails: a file that cannot be
// removed stays for a later write. A folder is listed at most once a minute per process, so that
// writing every page of a large folder does not list the folder for every page.
void RemoveStaleTemporaries(const std::string& target);

// The same for every target in `folder` whose file name `isTarget` accepts, whether that target
// still exists or not (the pictures of a chart that has gone from its page).
void RemoveStaleTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& isTarget);

} // namespace pv
