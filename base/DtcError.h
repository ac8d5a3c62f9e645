#pragma once
// The library's one error type: a number, a description and the source that raised it,
// in the manner of the host platform's run-time errors.

#include <stdexcept>
#include <string>
#include <utility>

namespace pv {

// Numbers follow the platform's run-time error numbering, so messages read as authors expect.
enum ErrorNumber : int {
    ErrInvalidArgument = 5,   // invalid procedure call or argument
    ErrOverflow = 6,
    ErrIndexOutOfRange = 9,   // subscript out of range
    ErrTypeMismatch = 13,
    ErrFileNotFound = 53,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrBadFileFormat = 321,   // the file is not of the expected kind, or damaged
    ErrInvalidPropertyValue = 380,  // a value the property does not take
    ErrNoSuchProperty = 438,  // object doesn't support this property or method
    ErrTemplate = 1001,       // a template could not be processed
    ErrTemplateLimit = 1002,  // a template run hit one of the bounds on runaway expansion
};

class DtcError : public std::runtime_error {
public:
    DtcError(int number, std::string description, std::string source)
        : std::runtime_error(description), number_(number), description_(std::move(description)),
          source_(std::move(source)) {}

    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& source() const noexcept { return source_; }

private:
    int number_;
    std::string description_;
    std::string source_;
};

} // namespace pv
