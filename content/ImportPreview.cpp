/*
 * Turns the start of a text file or worksheet range into a small grid of strings and puts that
 * grid into a table widget. Both sources fill the same structure, with labels split off from the
 * values and flags for what was left out, so the display and the caption need not know where the
 * data came from. Text goes through a bounded read, transcoding, line splitting and field
 * splitting; a sheet is read cell by cell within the limits. Strings become Qt strings only when
 * they are shown.
 */
#include "content/ImportPreview.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/FileIo.h"
#include "chart/ContentDocument.h"
#include "content/TextEncoding.h"
#include "ui/Text.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace pv::content {

namespace {

const char* const Source = "ImportPreview";

struct Lines {
    std::vector<std::string> lines;
    bool more = false; // the file goes on past the last line read
};

// The first lines of the file, ended at CR, CR LF or LF as the import ends them. A line cut off
// by the byte bound is left out.
Lines firstLines(const std::string& path, size_t count, const std::string& encoding) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) ThrowFileError(errno, "open", path, Source);
    // One byte more than the limit is asked for, so a file of exactly 65536 bytes counts as whole
    // and one of 65537 as cut.
    std::string bytes(PreviewBytes + 1, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    // A failed read may leave errno at zero, hence the fallback to EIO.
    if (std::ferror(file.get())) ThrowFileError(errno ? errno : EIO, "read", path, Source);
    bool cut = bytes.size() > PreviewBytes;
    // A character cut off by the byte bound goes with the line it is in.
    bytes = TranscodeText(bytes, encoding, !cut);

    Lines read;
    size_t start = 0;
    while (start < bytes.size()) {
        // Tested only while bytes remain, so a file of exactly `count` lines with a final line
        // break does not report more.
        if (read.lines.size() == count) {
            read.more = true;
            break;
        }
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            // The rest without a line end is a full last line only when the whole file was read;
            // after a cut it may be a fragment.
            if (!cut) read.lines.push_back(bytes.substr(start));
            break;
        }
        read.lines.push_back(bytes.substr(start, end - start));
        // CR LF counts as one line end. compare() shortens its range at the end of the text, so a
        // final CR is stepped over alone.
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    read.more = read.more || cut;
    // Without this, a file whose first line exceeds the bound would look like an empty one.
    if (read.lines.empty() && cut)
        throw DtcError(ErrOverflow,
                       "The first line is longer than the " + std::to_string(PreviewBytes) +
                           " bytes the preview reads",
                       Source);
    return read;
}

std::string shown(const std::string& field) {
    return chart::UnescapeContentText(field);
}

} // namespace

ImportPreview PreviewTextFile(const std::string& path, const TextImportOptions& options) {
    ImportPreview preview;
    preview.columnLabels = options.firstRowLabels;
    preview.rowLabels = options.firstColLabels;
    // Index of the first value field, as field 0 is the row label when rows have labels.
    const size_t k = options.firstColLabels ? 1 : 0;
    // The label line comes on top of the 50 data rows, so up to 51 lines are read when there is
    // one.
    Lines read = firstLines(path, PreviewRows + (options.firstRowLabels ? 1 : 0), options.encoding);
    preview.moreRows = read.more;

    size_t first = 0;
    if (options.firstRowLabels && !read.lines.empty()) {
        std::vector<std::string> header = SplitImportLine(read.lines[0], options);
        if (options.firstColLabels && header.empty())
            throw DtcError(ErrIndexOutOfRange, "The first line has no fields, so there is no row title",
                           Source);
        for (size_t i = k; i < header.size(); ++i)
            preview.cols.push_back(shown(header[i]));
        first = 1;
    }
    for (size_t n = first; n < read.lines.size(); ++n) {
        std::vector<std::string> fields = SplitImportLine(read.lines[n], options);
        // A last line without fields at the end of the file is no row.
        if (fields.empty() && n + 1 == read.lines.size() && !read.more) break;
        if (options.firstColLabels) {
            if (fields.empty())
                throw DtcError(ErrIndexOutOfRange,
                               "Line " + std::to_string(n + 1) + " has no fields, so it has no row label",
                               Source);
            preview.rows.push_back(shown(fields[0]));
        } else {
            // An empty label keeps `rows` and `values` the same length.
            preview.rows.emplace_back();
        }
        std::vector<std::string> values;
        for (size_t j = k; j < fields.size() && values.size() < size_t(PreviewColumns); ++j)
            values.push_back(shown(fields[j]));
        // The min() keeps the unsigned subtraction from wrapping on a line without fields. With
        // row labels, 52 fields leave 51 values, which is over the limit of 50 and sets the flag.
        preview.moreColumns =
            preview.moreColumns || fields.size() - std::min(k, fields.size()) > size_t(PreviewColumns);
        preview.values.push_back(std::move(values));
    }
    // The header line can be wider than the data rows, so it can set the flag as well.
    if (preview.cols.size() > size_t(PreviewColumns)) {
        preview.cols.resize(PreviewColumns);
        preview.moreColumns = true;
    }
    return preview;
}

ImportPreview PreviewSheetRange(Worksheet& sheet, const SheetImportOptions& options) {
    int originColumn = pvxlsGetColIndex(options.origin), originRow = pvxlsGetRowIndex(options.origin);
    int cornerColumn = pvxlsGetColIndex(options.corner), cornerRow = pvxlsGetRowIndex(options.corner);
    int h = options.firstRowLabels ? 1 : 0, v = options.firstColLabels ? 1 : 0;
    int firstRow = originRow + h, firstColumn = originColumn + v;
    // For B2:D10 with both kinds of label, data starts at row 3 and column 3, which leaves 10 - 3
    // + 1 = 8 rows and 4 - 3 + 1 = 2 columns. A corner above or left of the data gives 0, not a
    // negative count.
    int rows = std::max(0, cornerRow - firstRow + 1), columns = std::max(0, cornerColumn - firstColumn + 1);

    ImportPreview preview;
    preview.columnLabels = options.firstRowLabels;
    preview.rowLabels = options.firstColLabels;
    // Both flags are taken before the counts are capped, as the capped counts no longer show the
    // excess.
    preview.moreRows = rows > PreviewRows;
    preview.moreColumns = columns > PreviewColumns;
    rows = std::min(rows, PreviewRows);
    columns = std::min(columns, PreviewColumns);
    for (int c = firstColumn; c < firstColumn + columns; ++c)
        preview.cols.push_back(h ? sheet.cellText(originRow, c) : std::string());
    for (int r = firstRow; r < firstRow + rows; ++r) {
        preview.rows.push_back(v ? sheet.cellText(r, originColumn) : std::string());
        std::vector<std::string> values;
        for (int c = firstColumn; c < firstColumn + columns; ++c)
            values.push_back(sheet.cellText(r, c));
        preview.values.push_back(std::move(values));
    }
    return preview;
}

namespace {

// The text as the author reads it: the code page's characters, and those the text import carries
// as references (TextEncoding.h).
QString displayed(const std::string& text) {
    QString shown;
    // Marks where the text not yet converted begins. Each carried character first flushes the
    // bytes before it, and what follows the last one is added on return.
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        std::optional<chart::CarriedCharacter> carried = chart::CarriedAt(text, i);
        if (!carried) continue;
        shown += ui::FromCp1252(text.substr(plain, i - plain));
        char32_t code = char32_t(carried->code);
        shown += QString::fromUcs4(&code, 1);
        plain = carried->end;
        // Stops one short of the end, as the loop's ++i then moves past the carried character.
        i = carried->end - 1;
    }
    return shown + ui::FromCp1252(text.substr(plain));
}

} // namespace

void ShowPreview(QTableWidget* table, const ImportPreview& preview) {
    // Rows of a text file may differ in length, so the table is as wide as the longest of them or
    // the labels: 2 labels and a row of 4 values give 4 columns, the last two with an empty
    // heading.
    int columns = static_cast<int>(preview.cols.size());
    for (const auto& row : preview.values)
        columns = std::max(columns, static_cast<int>(row.size()));
    table->clear();
    // The sizes come before the labels, since QTableWidget sets labels only for rows and columns
    // that exist.
    table->setRowCount(static_cast<int>(preview.values.size()));
    table->setColumnCount(columns);
    QStringList colLabels, rowLabels;
    for (int c = 0; c < columns; ++c)
        colLabels << (c < static_cast<int>(preview.cols.size()) ? displayed(preview.cols[c])
                                                                : QString());
    for (const std::string& label : preview.rows)
        rowLabels << displayed(label);
    table->setHorizontalHeaderLabels(colLabels);
    table->setVerticalHeaderLabels(rowLabels);
    table->horizontalHeader()->setVisible(preview.columnLabels);
    table->verticalHeader()->setVisible(preview.rowLabels);
    for (int r = 0; r < static_cast<int>(preview.values.size()); ++r)
        for (int c = 0; c < static_cast<int>(preview.values[r].size()); ++c)
            table->setItem(r, c, new QTableWidgetItem(displayed(preview.values[r][c])));
    table->resizeColumnsToContents();
    // A long text keeps its column from pushing the others out of view.
    const int widest = 200;
    for (int c = 0; c < columns; ++c)
        if (table->columnWidth(c) > widest) table->setColumnWidth(c, widest);
}

std::string PreviewCaption(const ImportPreview& preview) {
    // A label line without data rows still counts as a preview.
    if (preview.values.empty() && preview.cols.empty()) return "Preview: no rows";
    // What is shown, when more follows.
    std::string rows =
        std::to_string(preview.values.size()) + (preview.values.size() == 1 ? " row" : " rows");
    // The constant will do here, because moreColumns is set only when there are over 50. The row
    // count has to be the real one, as the byte limit can end a text preview before 50 rows.
    std::string columns = std::to_string(PreviewColumns) + " columns";
    if (preview.moreRows && preview.moreColumns)
        return "Preview (the first " + rows + " and " + columns + "):";
    if (preview.moreRows) return "Preview (the first " + rows + "):";
    if (preview.moreColumns) return "Preview (the first " + columns + "):";
    return "Preview:";
}

} // namespace pv::content
