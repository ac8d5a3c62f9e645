#pragma once
// Whole-file reading and all-or-nothing writing.

#include <string>
#include <string_view>

namespace pv {

class LargeText;

// What a read takes: any file, or a regular file only (through its links), as a document (a page,
// the settings file) is read. Anything else is then refused at once, without waiting on it:
// opening a FIFO to read waits until some program opens it to write.
enum class FileKinds { Any, RegularOnly };

// Reads a whole file; returns false and sets `errorNumber` (errno) when it cannot be read, EFBIG
// when it holds more than `maxBytes` (devices and /proc files may never end), EINVAL when it is
// not a regular file and `kinds` asks for one.
bool TryReadFile(const std::string& path, std::string& bytes, int& errorNumber,
                 size_t maxBytes = size_t(1) << 30, FileKinds kinds = FileKinds::Any);

// The same into memory for large texts (base/TextUtil.h), for files of megabytes.
bool TryReadFile(const std::string& path, LargeText& bytes, int& errorNumber, size_t maxBytes = size_t(1) << 30);

// Reads a whole file or throws DtcError naming the file and the reason.
std::string ReadFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes = size_t(1) << 30);
LargeText ReadLargeFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes = size_t(1) << 30);

// Reads a document (a page, the settings file) whole: false when there is no such file. Anything
// but a regular file is refused with DtcError naming the path and what it is; other failures
// throw as ReadFileOrThrow does.
bool ReadDocumentIfPresent(const std::string& path, std::string& bytes, const std::string& source,
                           size_t maxBytes = size_t(1) << 30);

// What a file that is not a regular file is, as a message names it ("a FIFO (named pipe)").
std::string FileKindName(unsigned mode);

// The file a path names once the symbolic links that its last part is are followed (a chain of at
// most MaxLinkDepth): the path itself when it is no link, the file a link would make when its
// target is missing. Throws DtcError naming the path for a longer chain or a loop.
constexpr int MaxLinkDepth = 40;
std::string FollowLinks(const std::string& path, const std::string& source);

// Writes the bytes to a uniquely named temporary file beside `path`, then renames it over `path`.
// On any failure the target is unchanged, no temporary file remains, and DtcError is thrown.
// An existing target's permission bits, extended attributes and access ACL are kept; a new file
// has the mode the umask (or its folder's default ACL) gives it. Temporary files that earlier
// writes of the target left behind are removed (base/TemporaryFiles.h). A durable write also
// waits until the bytes are on disk before the rename; files that can be made again (images)
// skip that wait. Nothing is ever renamed over what is not a regular file (a device, a FIFO).
enum class Durability { Flushed, Unflushed };
// What the write does with what stands at the path.
// - A document (a page, the settings file) stays the file it is: a symbolic link is written
//   through (the file it leads to is replaced, with the temporary file beside that file), its
//   owner and group are kept where the process may set them, and the write is refused with
//   DtcError, the file unchanged, when its owner may not write it (read-only), it has other hard
//   links (a new file would part it from them), or it is not a regular file.
// - An output (a file the user named to receive an image) is written through its symbolic links
//   as well; a character device or a FIFO it leads to (/dev/null, a pipe, /dev/stdout) is written
//   straight into, as a stream, and the links stay as they are. Other kinds are refused.
// - Any other file is simply replaced by the new one, a symbolic link included (files made for
//   a web, images beside a page); the file a link led to is not touched, and a path that is, or
//   leads to, something other than a regular file is refused.
// - A private file (secrets) is written through its symbolic links as a document is, and the
//   file is readable and writable by its owner alone, whatever it was before.
enum class Replacing { AnyFile, Document, Private, Output };
void WriteFileAtomically(const std::string& path, const std::string& bytes, const std::string& source,
                         Durability durability = Durability::Flushed, Replacing replacing = Replacing::AnyFile);

// Throws the DtcError that WriteFileAtomically would throw for a document that may not be
// written (not a regular file, read-only, hard-linked), before anything else is written.
void RequireWritableDocument(const std::string& path, const std::string& source);

// Writes all the bytes, going on after interruptions; false (errno set) when the file takes no more.
bool WriteAll(int fd, std::string_view bytes);

// A DtcError for a failed file operation, numbered after the platform's file errors.
[[noreturn]] void ThrowFileError(int errorNumber, const std::string& what, const std::string& path,
                                 const std::string& source);

} // namespace pv
