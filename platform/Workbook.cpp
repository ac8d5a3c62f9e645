#include "platform/Workbook.h"

#include "engine/DtcError.h"
#include "engine/TextUtil.h"
#include "platform/workbook/WorkbookFormats.h"

#include <cstring>
#include <fstream>

namespace pv {

Worksheet& Workbook::worksheet(int index) {
    if (index < 1 || index > worksheetCount())
        throw DtcError(ErrIndexOutOfRange, "Subscript out of range: the workbook has no sheet " + std::to_string(index),
                       "Workbook");
    return sheetAt(index - 1);
}

Worksheet& Workbook::worksheet(std::string_view name) {
    for (int i = 1; i <= worksheetCount(); ++i)
        if (EqualsNoCase(worksheet(i).name(), name)) return worksheet(i);
    std::string names;
    for (int i = 1; i <= worksheetCount(); ++i) names += (i > 1 ? ", " : "") + worksheet(i).name();
    throw DtcError(ErrIndexOutOfRange,
                   "Subscript out of range: the workbook has no sheet named \"" + std::string(name) + "\" (its sheets: " +
                       names + ")",
                   "Workbook");
}

std::unique_ptr<Workbook> OpenWorkbook(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw DtcError(ErrFileNotFound, "File not found: " + path, "Workbook");
    char magic[8] = {};
    file.read(magic, sizeof magic);
    static const char compoundFile[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    if (file.gcount() == 8 && std::memcmp(magic, compoundFile, 8) == 0) return workbook::OpenXlsWorkbook(path);
    if (file.gcount() >= 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0) return workbook::OpenXlsxWorkbook(path);
    workbook::ThrowUnreadable(path, "it is neither an .xls nor an .xlsx workbook");
}

namespace workbook {

void ThrowUnreadable(const std::string& path, const std::string& why) {
    throw DtcError(ErrBadFileFormat, path + " is not a readable workbook: " + why, "Workbook");
}

} // namespace workbook

} // namespace pv
