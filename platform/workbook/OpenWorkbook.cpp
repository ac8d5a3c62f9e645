/*
 * Picks the workbook reader from the file's first bytes, whatever its extension says. The stream
 * serves this check alone; the chosen reader gets the path.
 */
#include "platform/Workbook.h"

#include "base/DtcError.h"
#include "platform/workbook/WorkbookFormats.h"

#include <cstring>
#include <fstream>

namespace pv {

std::unique_ptr<Workbook> OpenWorkbook(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw DtcError(ErrFileNotFound, "File not found: " + path, "Workbook");
    char magic[8] = {};
    file.read(magic, sizeof magic);
    static const char compoundFile[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    // The count read matters: a file shorter than a signature cannot match it. Four bytes suffice
    // for the ZIP signature that starts an .xlsx.
    if (file.gcount() == 8 && std::memcmp(magic, compoundFile, 8) == 0) return workbook::OpenXlsWorkbook(path);
    if (file.gcount() >= 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0) return workbook::OpenXlsxWorkbook(path);
    workbook::ThrowUnreadable(path, "it is neither an .xls nor an .xlsx workbook");
}

} // namespace pv

// The reader library's one entry point, for LoadWorkbook: the workbook, owned by the caller.
extern "C" pv::Workbook* PlotvaneOpenWorkbook(const std::string& path) { return pv::OpenWorkbook(path).release(); }
