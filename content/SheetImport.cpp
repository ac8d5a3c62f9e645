/*
 * Reads a rectangle given by two cell addresses and writes it as one document string, with the
 * labels ahead of the values. An address is split into column and row by pvxlsGFD, and both index
 * functions rely on that split. GetXML lets errors out as exceptions, whereas ImportSheet turns
 * them into a message box and an empty result, then closes the workbook.
 */
#include "content/SheetImport.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "platform/MessageBoxes.h"
#include "platform/ServiceSlot.h"

#include <algorithm>

namespace pv::content {

namespace {

constexpr const char* Source = "frmXlsParser";

// More cells than this would make a document of hundreds of megabytes; such a range is a typo.
constexpr long long MaxRangeCells = 1LL << 24;

std::string WithoutDollars(std::string_view address) {
    std::string text;
    for (char c : address)
        if (c != '$') text += c;
    return text;
}

} // namespace

std::size_t pvxlsGFD(std::string_view address) {
    std::string text = WithoutDollars(address);
    // Starts at 1, so the first character belongs to the column whatever it is. For "AA10" the
    // rest "A10" is no number but "10" is, so the split is 2.
    for (std::size_t p = 1; p < text.size(); ++p)
        if (MiscModule::ParseDecimal(std::string_view(text).substr(p))) return p;
    return text.size();
}

int pvxlsGetColIndex(std::string_view address) {
    std::string text = WithoutDollars(address);
    // The position counts in the text without "$", so it must index `text` and not `address`:
    // "$AA$10" splits at 2.
    std::size_t split = pvxlsGFD(address);
    int column = 0;
    for (std::size_t i = 0; i < split; ++i) {
        char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        // Each letter shifts the total by a factor of 26, so AB is 1 * 26 + 2 = 28. The bounds are
        // tested per letter, which keeps the next product small; the lower one is there because
        // characters below 'A' add negative amounts.
        long long next = static_cast<long long>(column) * 26 + (static_cast<unsigned char>(c) - 'A' + 1);
        if (next > 32767 || next < -32768)
            throw DtcError(ErrOverflow, "Overflow: the column of cell address \"" + std::string(address) + "\" is too large",
                           Source);
        column = static_cast<int>(next);
    }
    return column;
}

int pvxlsGetRowIndex(std::string_view address) {
    std::string text = WithoutDollars(address);
    std::optional<double> row = MiscModule::ParseDecimal(std::string_view(text).substr(pvxlsGFD(address)));
    if (!row)
        throw DtcError(ErrTypeMismatch, "Type mismatch: cell address \"" + std::string(address) + "\" has no row number",
                       Source);
    double value = MiscModule::RoundHalfEven(*row);
    // Written as a negated range so that NaN is refused too, and tested before the cast, which is
    // undefined for a value outside int.
    if (!(value >= -32768 && value <= 32767))
        throw DtcError(ErrOverflow, "Overflow: the row of cell address \"" + std::string(address) + "\" is too large",
                       Source);
    return static_cast<int>(value);
}

namespace {

// A cell's text as it stands, but for the characters the code page lacks: numeric references.
std::string cell(Worksheet& sheet, int row, int column) { return chart::WithReferences(sheet.cellText(row, column)); }

} // namespace

std::string GetXML(Worksheet& sheet, const SheetImportOptions& options) {
    int originColumn = pvxlsGetColIndex(options.origin), originRow = pvxlsGetRowIndex(options.origin);
    int cornerColumn = pvxlsGetColIndex(options.corner), cornerRow = pvxlsGetRowIndex(options.corner);
    int h = options.firstRowLabels ? 1 : 0, v = options.firstColLabels ? 1 : 0;
    // Held as long long, since the 16-bit bounds allow two spans of 65536, whose product 2^32 does
    // not fit an int. The limit is tested before a cell is read.
    long long rows = std::max(0, cornerRow - originRow - h + 1), columns = std::max(0, cornerColumn - originColumn - v + 1);
    if (rows * columns > MaxRangeCells)
        throw DtcError(ErrOverflow,
                       "The range " + options.origin + ":" + options.corner + " holds " + std::to_string(rows * columns) +
                           " cells; at most " + std::to_string(MaxRangeCells) + " can be imported",
                       Source);

    std::string colLabels, rowLabels, values;
    for (int c = originColumn + v; c <= cornerColumn; ++c)
        colLabels += "<col>" + (h ? cell(sheet, originRow, c) : std::string()) + "</>";
    for (int r = originRow + h; r <= cornerRow; ++r)
        rowLabels += "<row>" + (v ? cell(sheet, r, originColumn) : std::string()) + "</>";
    // Values run row by row with no mark between rows, so a cell's place follows from counting:
    // with 3 columns, the fourth value starts the second row. Swapping the loops would scramble
    // the table.
    for (int r = originRow + h; r <= cornerRow; ++r)
        for (int c = originColumn + v; c <= cornerColumn; ++c) values += "<value>" + cell(sheet, r, c) + "</>";
    return "<xml><rows>" + rowLabels + "</><cols>" + colLabels + "</><data>" + values + "</></>";
}

std::string ImportSheet(Workbook& book, Worksheet& sheet, const SheetImportOptions& options) {
    std::string document;
    try {
        // Assigned only when GetXML returns, so a failure leaves the empty text.
        document = GetXML(sheet, options);
    } catch (const DtcError& e) {
        messageBoxes().show("", e.description(), MsgIcon::None, MsgButtons::OK);
    } catch (const std::exception& e) {
        messageBoxes().show("", e.what(), MsgIcon::None, MsgButtons::OK);
    }
    // Placed after the handlers, so the workbook is closed after a reported failure as well.
    book.close();
    return document;
}

} // namespace pv::content
