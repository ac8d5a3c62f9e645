#pragma once
// A rectangular range of a worksheet to a content document. The cells' texts go in as the
// workbook gives them, without escapes, and no titles are written.

#include "platform/Workbook.h"

#include <string>
#include <string_view>

namespace pv::content {

struct SheetImportOptions {
    std::string origin = "A1";    // top-left cell of the range
    std::string corner = "A1";    // bottom-right cell
    bool firstRowLabels = false;  // the range's first row holds column labels
    bool firstColLabels = false;  // its first column holds row labels
};

// Cell addresses: column letters then a row number ("AA10"); "$" signs are ignored.
// Where the row number starts: the first position from 1 on from which the rest reads as a
// number, else the text's length.
std::size_t pvxlsGFD(std::string_view address);
// The letters before the split as a base-26 number, A = 1 … Z = 26, AA = 27. Throws DtcError
// ErrOverflow beyond 16 bits.
int pvxlsGetColIndex(std::string_view address);
// The text from the split on as a 16-bit number. Throws DtcError (type mismatch, overflow).
int pvxlsGetRowIndex(std::string_view address);

// The document. Throws DtcError for an address that cannot be read or a cell that cannot.
std::string GetXML(Worksheet& sheet, const SheetImportOptions& options);

// What the import dialog gives: the document, or on failure the error's description in a
// message box and the empty text. Closes the workbook either way.
std::string ImportSheet(Workbook& book, Worksheet& sheet, const SheetImportOptions& options);

} // namespace pv::content
