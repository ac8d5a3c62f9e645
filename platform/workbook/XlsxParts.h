#pragma once
// The XML parts of an .xlsx workbook: which sheets it has and where, its shared strings and
// date styles, and one sheet's cells. Works on parts handed over by name, so it knows nothing of
// the archive around them. Texts come out in the system's code page.

#include "platform/workbook/SheetCells.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pv::workbook {

// A part's bytes by its name in the archive; nothing when the archive has no such part.
using PartReader = std::function<std::optional<std::string>(const std::string& name)>;

// What is wrong with a part, in words for the author.
struct PartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SheetEntry {
    std::string name;
    std::string part;
};

struct WorkbookParts {
    std::vector<SheetEntry> sheets;
    std::vector<std::string> sharedStrings;
    std::vector<bool> dateStyles;            // by cell style index: the style shows a date or time
    bool date1904 = false;
};

// Throws PartError.
WorkbookParts ReadWorkbookParts(const PartReader& read);
SheetCells ReadSheetCells(const PartReader& read, const std::string& part, const WorkbookParts& book);

// Whether a number format shows dates or times: the built-in date formats, or a format code
// with day, month, year, hour or second fields outside quoted text.
bool IsDateFormat(int id, const std::string& code);

} // namespace pv::workbook
