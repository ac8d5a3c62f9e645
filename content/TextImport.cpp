/*
 * Opens a delimited text file, settles its encoding and has WriteTextDocument write the content
 * document to a sink. The functions that return a string collect the same output through a
 * StringSink, and the ImportTextFile pair turns exceptions into a message box. SplitImportLine
 * stands apart from that path and cuts a single line into escaped fields.
 */
#include "content/TextImport.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "chart/ContentDocument.h"
#include "content/TextDocumentWriter.h"
#include "content/TextEncoding.h"
#include "platform/MessageBoxes.h"

namespace pv::content {

std::vector<std::string> SplitImportLine(std::string_view line, const TextImportOptions& options) {
    std::vector<std::string> fields;
    size_t p = 0;
    // A separator at the very end moves p to the end of the line, so "a,b," gives two fields and
    // ",," two empty ones.
    while (p < line.size()) {
        std::string_view field;
        if (options.qualifier && line[p] == *options.qualifier) {
            size_t q = line.find(*options.qualifier, p + 1);
            if (q == std::string_view::npos) {
                // Without a closing qualifier the field takes the rest of the line, separators
                // included.
                field = line.substr(p + 1);
                p = line.size();
            } else {
                field = line.substr(p + 1, q - p - 1);
                // The search starts after the closing qualifier: "a,b"x,c gives a,b and c, and the
                // x is dropped.
                size_t s = line.find(options.separator, q + 1);
                p = s == std::string_view::npos ? line.size() : s + 1;
            }
        } else {
            size_t s = line.find(options.separator, p);
            field = line.substr(p, s == std::string_view::npos ? std::string_view::npos : s - p);
            p = s == std::string_view::npos ? line.size() : s + 1;
        }
        fields.push_back(chart::EscapeContentText(field));
    }
    return fields;
}

namespace {

// The document of a text in the options' encoding.
void writeEncoded(TextImportSource& source, const TextImportOptions& options, DocumentSink& sink) {
    const std::string& encoding = options.encoding;
    // Detection reads from the source, which is therefore no longer at its start when the document
    // is written.
    std::string chosen = AsciiLower(encoding) == AutomaticEncoding ? DetectEncoding(source) : encoding;
    if (IsWindows1252(chosen)) {
        WriteTextDocument(source, options, sink);
        return;
    }
    // Only transcoded text can hold carried references, hence the flag; windows-1252 bytes go
    // through as they stand.
    TranscodingSource text(source, chosen);
    WriteTextDocument(text, options, sink, true);
}

} // namespace

void WriteTextFile(const std::string& path, const TextImportOptions& options, DocumentSink& sink) {
    TextFileSource source(path);
    writeEncoded(source, options, sink);
}

std::string ConvertTextFile(const std::string& path, const TextImportOptions& options) {
    std::string document;
    StringSink sink(document);
    WriteTextFile(path, options, sink);
    return document;
}

bool ImportTextFile(const std::string& path, const TextImportOptions& options, DocumentSink& sink) {
    try {
        WriteTextFile(path, options, sink);
        return true;
    } catch (const DtcError& e) {
        messageBoxes().show("", "Cannot Import File: " + e.description(), MsgIcon::None, MsgButtons::OK);
    } catch (const std::exception& e) {
        messageBoxes().show("", std::string("Cannot Import File: ") + e.what(), MsgIcon::None, MsgButtons::OK);
    }
    return false;
}

std::string ImportTextFile(const std::string& path, const TextImportOptions& options) {
    std::string document;
    StringSink sink(document);
    // A failure part way may have left some output in `document`, so the empty text is returned
    // instead.
    if (!ImportTextFile(path, options, sink)) return {};
    return document;
}

} // namespace pv::content
