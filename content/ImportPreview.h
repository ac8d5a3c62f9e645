#pragma once
// What an import would make of the first rows of its source, for the import dialogs to show
// before anything is imported: the column labels over the columns, the row labels beside the
// rows and the values in the cells, as the content document will hold them.

#include "content/SheetImport.h"
#include "content/TextImport.h"

#include <string>
#include <vector>

class QTableWidget;

namespace pv::content {

struct ImportPreview {
    // Whether the document will have labels of each kind (when not, the labels are empty).
    bool columnLabels = false, rowLabels = false;
    std::vector<std::string> cols, rows;
    std::vector<std::vector<std::string>> values; // one list per row, as the author reads them
    // More rows (or columns) follow than are shown.
    bool moreRows = false, moreColumns = false;
};

// At most this many rows and columns are shown; the text preview reads no more than PreviewBytes.
inline constexpr int PreviewRows = 50;
inline constexpr int PreviewColumns = 50;
inline constexpr size_t PreviewBytes = size_t(64) << 10;

// The first lines of a delimited text file, split and arranged as the import does it. Throws
// DtcError when the file cannot be read, or when a line that must give a label has no fields
// (the import fails on it too).
ImportPreview PreviewTextFile(const std::string& path, const TextImportOptions& options);

// The first rows and columns of a worksheet range. Throws DtcError as GetXML does.
ImportPreview PreviewSheetRange(Worksheet& sheet, const SheetImportOptions& options);

// Shows the preview in a table; the headers show the labels, and are hidden when there are none.
void ShowPreview(QTableWidget* table, const ImportPreview& preview);

// The caption over the table: "Preview:", or what is left out.
std::string PreviewCaption(const ImportPreview& preview);

} // namespace pv::content
