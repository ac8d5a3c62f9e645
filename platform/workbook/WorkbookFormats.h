#pragma once
// The two workbook formats behind OpenWorkbook.

#include "platform/Workbook.h"

namespace pv::workbook {

std::unique_ptr<Workbook> OpenXlsWorkbook(const std::string& path);
std::unique_ptr<Workbook> OpenXlsxWorkbook(const std::string& path);

// The error for a file that is not a workbook or is damaged: "PATH is not a readable workbook: WHY".
[[noreturn]] void ThrowUnreadable(const std::string& path, const std::string& why);

} // namespace pv::workbook
