/*
 * Counts a query's result as the driver takes it in and throws at the first limit passed. Columns
 * and rows are checked against their own limits; names, rows and values add to one running byte
 * total, each with a fixed overhead besides its text. One object serves one result.
 */
#include "platform/database/ResultBounds.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"

namespace pv {

std::string WhereLimitIsSet(const char* key) { return std::string(" (") + key + " in the settings' section [Database])"; }

void ResultBounds::columns(size_t count) {
    if (count > limits_.maxColumns)
        throw DtcError(ErrInvalidArgument,
                       "The query gives " + std::to_string(count) + " columns; at most " +
                           std::to_string(limits_.maxColumns) + " are read" + WhereLimitIsSet("MaxColumns"),
                       source_);
}

void ResultBounds::name(const std::string& name) { count(name.size() + ResultItemBytes); }

void ResultBounds::row(size_t rowsHeld) {
    if (rowsHeld >= limits_.maxRows)
        throw DtcError(ErrInvalidArgument,
                       "The query gives more than " + std::to_string(limits_.maxRows) + " rows, the most a chart reads" +
                           WhereLimitIsSet("MaxRows"),
                       source_);
    count(ResultItemBytes);
}

void ResultBounds::value(size_t bytes) { count(bytes + ResultItemBytes); }

// The driver must have added the current row to `result` already: its size is then the row's
// number, counted from 1, in the message. The converted size is counted, not the UTF-8 one: "é"
// arrives as two bytes and counts as one.
std::string ResultBounds::text(std::string_view utf8, const QueryResult& result, size_t column) {
    if (utf8.find('\0') != std::string_view::npos)
        throw DtcError(ErrInvalidArgument,
                       "The value of row " + std::to_string(result.rows.size()) + ", column \"" + result.columns.at(column) +
                           "\" holds a NUL byte, which no page can hold",
                       source_);
    std::string kept = chart::Utf8ToCp1252(utf8, true);
    value(kept.size());
    return kept;
}

void ResultBounds::count(size_t bytes) {
    // Compared before adding (bytes_ never passes maxBytes): one value's size may be anything.
    if (bytes > limits_.maxBytes - bytes_)
        throw DtcError(ErrInvalidArgument,
                       "The query's result is larger than " + std::to_string(limits_.maxBytes) +
                           " bytes, the most a chart reads" + WhereLimitIsSet("MaxBytes"),
                       source_);
    bytes_ += bytes;
}

} // namespace pv
