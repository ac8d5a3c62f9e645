/*
 * Stores cells under one combined key for row and column, and serves their texts, loading them on
 * first use if the worksheet was given a reader.
 */
#include "platform/workbook/SheetCells.h"

#include "base/DtcError.h"

namespace pv::workbook {

std::uint64_t CellKey(int row, int column) {
    // Casting to 32 bits first keeps a negative column from spilling into the row's half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(column);
}

std::string CellName(int row, int column) {
    std::string letters;
    // Letters have no zero, hence the c - 1: column 28 gives B, then A, so "AB".
    for (int c = column; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

std::string CellsWorksheet::cellText(int row, int column) {
    if (row < 1 || column < 1)
        throw DtcError(ErrInvalidArgument,
                       "Cannot read the cell at row " + std::to_string(row) + ", column " + std::to_string(column) +
                           ": rows and columns count from 1",
                       "Workbook");
    // If the reader throws, nothing is stored and the next call reads again.
    if (!cells_) cells_ = read_();
    auto found = cells_->find(CellKey(row, column));
    if (found == cells_->end()) return {};
    const CellValue& cell = found->second;
    if (cell.kind == CellValue::Error)
        throw DtcError(ErrTypeMismatch,
                       "Type mismatch: cell " + CellName(row, column) + " of sheet \"" + name_ + "\" holds the error value " +
                           cell.text,
                       "Workbook");
    return cell.text;
}

} // namespace pv::workbook
