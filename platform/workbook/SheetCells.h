#pragma once
// A sheet's cells as both workbook formats hold them once read: final texts in the system's code
// page by row and column, and the worksheet that serves them.

#include "platform/Workbook.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace pv::workbook {

struct CellValue {
    enum Kind { Value, Error } kind = Value;
    std::string text;  // Value: what the cell gives as text; Error: the error value ("#DIV/0!")
};

using SheetCells = std::unordered_map<std::uint64_t, CellValue>;

std::uint64_t CellKey(int row, int column);
// "C3" for row 3, column 3.
std::string CellName(int row, int column);

// Cells missing from the map are empty. The cells are read at the first one asked for.
class CellsWorksheet : public Worksheet {
public:
    using Reader = std::function<SheetCells()>;
    CellsWorksheet(std::string name, Reader read) : name_(std::move(name)), read_(std::move(read)) {}
    CellsWorksheet(std::string name, SheetCells cells) : name_(std::move(name)), cells_(std::move(cells)) {}
    const std::string& name() const override { return name_; }
    // Throws DtcError for a row or column below 1, and type mismatch for an error value.
    std::string cellText(int row, int column) override;

private:
    std::string name_;
    Reader read_;
    std::optional<SheetCells> cells_;
};

} // namespace pv::workbook
