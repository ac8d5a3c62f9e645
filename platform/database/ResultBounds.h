#pragma once
// A query's result counted against its limits (platform/Database.h) as it arrives, so that a
// result past one is refused at once, before more of it is held.

#include "platform/Database.h"

#include <string>
#include <string_view>
#include <utility>

namespace pv {

// Where the user sets a limit, as a message names it: " (MaxRows in the settings' section [Database])".
std::string WhereLimitIsSet(const char* key);

class ResultBounds {
public:
    // `source` is the driver's name, as its errors give it.
    ResultBounds(const DatabaseLimits& limits, std::string source) : limits_(limits), source_(std::move(source)) {}

    // Each throws DtcError naming the limit and its setting once the result is past it.
    void columns(size_t count);  // the result's columns, before any arrives
    void name(const std::string& name);
    void row(size_t rowsHeld);   // before a row past `rowsHeld` is taken
    void value(size_t bytes);    // a value's bytes as the result keeps them (0 for NULL)

    // A text value of the row being taken as the result keeps it (in the code page), counted.
    // A NUL byte is refused naming the row and the column: no page can hold it, and the text
    // is never cut short at it.
    std::string text(std::string_view utf8, const QueryResult& result, size_t column);

private:
    void count(size_t bytes);

    const DatabaseLimits& limits_;
    std::string source_;
    size_t bytes_ = 0;
};

} // namespace pv
