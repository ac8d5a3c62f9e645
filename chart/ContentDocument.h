#pragma once
// The chart's data as one abbreviated-XML text: R rows and C columns of values with a label for
// every row and column and three titles.
//
//   <xml><rows>Row title<row>A</><row>B</></><cols>Column title<col>1</><col>2</></>
//        <data>Value title<value>2</><value>4</><value>5</><value>10</></></>
//
// Element names compare without regard to case; "</>" closes the element opened last, "</name>"
// closes it by name, "<name/>" is an empty element; the three sections come in any order; white
// space between elements is allowed. Texts carry six escapes: &apos; &quot; &amp; &lt; &gt; &tab;.
// A label or value runs to its closing tag whatever "<" it holds ("<row><East></>" is the label
// "<East>"): the spreadsheet import writes cell texts as they stand. A text that holds its own
// closing tag ("</>", "</row>") cannot be told from the tag, so no document carries one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::chart {

struct ContentDocument {
    std::string rowTitle, colTitle, dataTitle;
    std::vector<std::string> rowLabels;
    std::vector<std::string> colLabels;  // empty when the columns are unlabelled
    std::vector<std::string> values;     // row by row

    int rowCount() const { return static_cast<int>(rowLabels.size()); }
    // The labelled columns, or for unlabelled ones the values of a row.
    int colCount() const;
    // The cell's text; the empty text for a cell the document does not hold.
    const std::string& value(int row, int col) const;
    std::string colLabel(int col) const;
};

// Reads a document; on failure gives nothing and, when asked, a description of the fault and
// the byte offset where it was found.
std::optional<ContentDocument> ParseContentDocument(std::string_view text, std::string* error = nullptr);

// Whether the text is a document a reader can use. Never throws.
bool IsValidContentDocument(std::string_view text) noexcept;

// The document in the form this system writes: lower-case names, "</>" closings, no white space.
std::string WriteContentDocument(const ContentDocument& document);

std::string EscapeContentText(std::string_view text);
std::string UnescapeContentText(std::string_view text);

} // namespace pv::chart
