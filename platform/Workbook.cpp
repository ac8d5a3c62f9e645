/*
 * Finds worksheets by number or name on top of the reader's sheetAt and worksheetCount, and words
 * the errors for what cannot be found or read.
 */
#include "platform/Workbook.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "platform/workbook/WorkbookFormats.h"

namespace pv {

Worksheet& Workbook::worksheet(int index) {
    // Callers count from 1 and sheetAt from 0: with three sheets, 3 becomes sheetAt(2), while 0
    // and 4 throw.
    if (index < 1 || index > worksheetCount())
        throw DtcError(ErrIndexOutOfRange, "Subscript out of range: the workbook has no sheet " + std::to_string(index),
                       "Workbook");
    return sheetAt(index - 1);
}

Worksheet& Workbook::worksheet(std::string_view name) {
    // The first match in workbook order wins.
    for (int i = 1; i <= worksheetCount(); ++i)
        if (EqualsNoCase(worksheet(i).name(), name)) return worksheet(i);
    // Reached only without a match; the names are gathered for the message.
    std::string names;
    for (int i = 1; i <= worksheetCount(); ++i) names += (i > 1 ? ", " : "") + worksheet(i).name();
    throw DtcError(ErrIndexOutOfRange,
                   "Subscript out of range: the workbook has no sheet named \"" + std::string(name) + "\" (its sheets: " +
                       names + ")",
                   "Workbook");
}

namespace workbook {

void ThrowUnreadable(const std::string& path, const std::string& why) {
    throw DtcError(ErrBadFileFormat, path + " is not a readable workbook: " + why, "Workbook");
}

} // namespace workbook

} // namespace pv
