#pragma once
// Delimited text files (comma-separated, tab-separated and the like) to content documents.
//
// Lines end at CR, CR LF or LF (files from Linux and the web use LF alone). A field that starts
// with the qualifier runs to the next qualifier (a doubled qualifier is no escape) and whatever
// follows it up to the separator is dropped; a separator at the end of a line gives no trailing
// field; a last line without fields is skipped, an empty line elsewhere is a data line.

#include "content/DocumentSink.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::content {

struct TextImportOptions {
    char separator = ',';
    std::optional<char> qualifier;
    bool firstRowLabels = false;  // the first line holds column labels
    bool firstColLabels = false;  // the first field of each line is its row label
    // "windows-1252" (bytes as they stand), "auto", "utf-8" or any name iconv knows (TextEncoding.h).
    std::string encoding = "windows-1252";
};

// The fields of one line (without its line break), each escaped for the content document.
std::vector<std::string> SplitImportLine(std::string_view line, const TextImportOptions& options);

// The file's document written to `sink` as it is produced, holding a block of the file and a block
// of the document at a time (see TextDocumentWriter.h). Throws DtcError for a file that cannot be
// read and for lines the labels need but lack, before anything is written.
void WriteTextFile(const std::string& path, const TextImportOptions& options, DocumentSink& sink);

// The file as a content document: what WriteTextFile writes, whole.
std::string ConvertTextFile(const std::string& path, const TextImportOptions& options);

// What the import dialog gives: the document, or on failure "Cannot Import File: " and the
// description in a message box and the empty text.
std::string ImportTextFile(const std::string& path, const TextImportOptions& options);

// The same written to `sink` as it is produced; false after the message on failure.
bool ImportTextFile(const std::string& path, const TextImportOptions& options, DocumentSink& sink);

} // namespace pv::content
