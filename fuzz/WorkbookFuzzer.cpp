// Fuzzes the workbook reader. The first byte chooses what the rest is:
//   'F'  a whole file, opened as the importer opens it (.xls through FreeXL, .xlsx through libzip)
//   else the XML parts of an .xlsx, separated by 0x01: workbook, its relationships, shared
//        strings, styles, the first sheet (zip checksums would stop most mutations of a whole file
//        before the XML is reached)
// Every sheet's first cells are read; errors are expected, crashes and hangs are findings.

#include "base/DtcError.h"
#include "platform/Workbook.h"
#include "platform/workbook/XlsxParts.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

const std::string& ScratchFile() {
    static std::string path = [] {
        char name[] = "/tmp/workbook-fuzz-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    return path;
}

void ReadSomeCells(pv::Worksheet& sheet) {
    for (int row = 1; row <= 12; ++row)
        for (int column = 1; column <= 6; ++column) try {
                sheet.cellText(row, column);
            } catch (const pv::DtcError&) {
            }
}

void FuzzFile(const std::string& bytes) {
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        std::unique_ptr<pv::Workbook> book = pv::OpenWorkbook(ScratchFile());
        for (int i = 1; i <= book->worksheetCount() && i <= 8; ++i) ReadSomeCells(book->worksheet(i));
        book->close();
    } catch (const pv::DtcError&) {
    }
}

void FuzzParts(const std::string& bytes) {
    static const char* names[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                  "xl/styles.xml", "xl/worksheets/sheet1.xml"};
    std::map<std::string, std::string> parts;
    std::size_t start = 0;
    for (const char* name : names) {
        std::size_t end = bytes.find('\x01', start);
        parts[name] = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    pv::workbook::PartReader read = [&](const std::string& name) -> std::optional<std::string> {
        auto found = parts.find(name);
        if (found == parts.end()) return std::nullopt;
        return found->second;
    };
    try {
        pv::workbook::WorkbookParts book = pv::workbook::ReadWorkbookParts(read);
        for (const auto& sheet : book.sheets) pv::workbook::ReadSheetCells(read, sheet.part, book);
    } catch (const pv::workbook::PartError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] == 'F')
        FuzzFile(rest);
    else
        FuzzParts(rest);
    return 0;
}
