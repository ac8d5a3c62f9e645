#pragma once
// Whole-file reading and all-or-nothing writing.

#include <string>
#include <string_view>

namespace pv {

class LargeText;

// Reads a whole file; returns false and sets `errorNumber` (errno) when it cannot be read, EFBIG
// when it holds more than `maxBytes` (devices and /proc files may never end).
bool TryReadFile(const std::string& path, std::string& bytes, int& errorNumber, size_t maxBytes = size_t(1) << 30);

// The same into memory for large texts (base/TextUtil.h), for files of megabytes.
bool TryReadFile(const std::string& path, LargeText& bytes, int& errorNumber, size_t maxBytes = size_t(1) << 30);

// Reads a whole file or throws DtcError naming the file and the reason.
std::string ReadFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes = size_t(1) << 30);
LargeText ReadLargeFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes = size_t(1) << 30);

// The file a path names once the symbolic links that its last part is are followed (a chain of at
// most MaxLinkDepth): the path itself when it is no link, the file a link would make when its
// target is missing. Throws DtcError naming the path for a longer chain or a loop.
constexpr int MaxLinkDepth = 40;
std::string FollowLinks(const std::string& path, const std::string& source);

// Writes the bytes to a uniquely named temporary file beside `path`, then renames it over `path`.
// On any failure the target is unchanged, no temporary file remains, and DtcError is thrown.
// An existing target's permission bits are kept. Temporary files that earlier writes of the
// target left behind are removed (base/TemporaryFiles.h). A durable write also waits until
// the bytes are on disk before the rename; files that can be made again (images) skip that wait.
enum class Durability { Flushed, Unflushed };
// What the write does with what stands at the path. A document (a page, the settings file) stays
// the file it is: a symbolic link is written through (the file it leads to is replaced, with the
// temporary file beside that file), its owner and group are kept where the process may set them,
// and the write is refused with DtcError, the file unchanged, when its owner may not write it
// (read-only) or it has other hard links (a new file would part it from them). Any other file is
// simply replaced by the new one, a symbolic link included (files made for a web, images). A
// private file (secrets) is replaced likewise and is readable and writable by its owner alone,
// whatever it was before.
enum class Replacing { AnyFile, Document, Private };
void WriteFileAtomically(const std::string& path, const std::string& bytes, const std::string& source,
                         Durability durability = Durability::Flushed, Replacing replacing = Replacing::AnyFile);

// Writes all the bytes, going on after interruptions; false (errno set) when the file takes no more.
bool WriteAll(int fd, std::string_view bytes);

// A DtcError for a failed file operation, numbered after the platform's file errors.
[[noreturn]] void ThrowFileError(int errorNumber, const std::string& what, const std::string& path,
                                 const std::string& source);

} // namespace pv
