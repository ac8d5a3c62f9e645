#pragma once
// Whole-file reading and all-or-nothing writing.

#include <string>

namespace pv {

class LargeText;

// Reads a whole file; returns false and sets `errorNumber` (errno) when it cannot be read, EFBIG
// when it holds more than `maxBytes` (devices and /proc files may never end).
bool TryReadFile(const std::string& path, std::string& bytes, int& errorNumber, size_t maxBytes = size_t(1) << 30);

// The same into memory for large texts (engine/TextUtil.h), for files of megabytes.
bool TryReadFile(const std::string& path, LargeText& bytes, int& errorNumber, size_t maxBytes = size_t(1) << 30);

// Reads a whole file or throws DtcError naming the file and the reason.
std::string ReadFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes = size_t(1) << 30);
LargeText ReadLargeFileOrThrow(const std::string& path, const std::string& source, size_t maxBytes = size_t(1) << 30);

// Writes the bytes to a uniquely named temporary file beside `path`, then renames it over `path`.
// On any failure the target is unchanged, no temporary file remains, and DtcError is thrown.
// An existing target's permission bits are kept. A durable write also waits until the bytes are
// on disk before the rename; files that can be made again (images) skip that wait.
enum class Durability { Flushed, Unflushed };
void WriteFileAtomically(const std::string& path, const std::string& bytes, const std::string& source,
                         Durability durability = Durability::Flushed);

// A DtcError for a failed file operation, numbered after the platform's file errors.
[[noreturn]] void ThrowFileError(int errorNumber, const std::string& what, const std::string& path,
                                 const std::string& source);

} // namespace pv
