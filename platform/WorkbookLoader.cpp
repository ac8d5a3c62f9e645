/*
 * Opens workbooks through a reader library that is loaded on first use.
 */
#include "platform/Workbook.h"

#include "platform/LoadedLibrary.h"

namespace pv {

std::unique_ptr<Workbook> LoadWorkbook(const std::string& path) {
    using OpenEntry = Workbook* (*)(const std::string&);
    // Looked up once per process; if the lookup throws, the next call tries again.
    static OpenEntry open = reinterpret_cast<OpenEntry>(
        LoadEntryBesideModule("libPlotvaneWorkbook.so", "PlotvaneOpenWorkbook", "workbook reader library", "Workbook"));
    return std::unique_ptr<Workbook>(open(path));
}

} // namespace pv
