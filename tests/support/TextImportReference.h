#pragma once
// The text import's document built the plain way, straight from the import rules: the text split
// into lines, each line into fields, the parts assembled in memory. The block-wise writer must
// give exactly this; nullopt where the import fails (a line the labels need lacks fields).

#include "content/TextImport.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pvtest {

inline std::string ReferenceEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\t': out += "&tab;"; break;
        default: out += c;
        }
    }
    return out;
}

// The fields of one line without its line break, escaped.
inline std::vector<std::string> ReferenceFields(std::string_view line, const pv::content::TextImportOptions& options) {
    std::vector<std::string> fields;
    size_t p = 0;
    while (p < line.size()) {
        size_t from = p, to;
        if (options.qualifier && line[p] == *options.qualifier) {
            from = p + 1;
            to = line.find(*options.qualifier, from);
            if (to == std::string_view::npos) {
                to = p = line.size();
            } else {  // what follows the closing qualifier up to the separator is dropped
                size_t s = line.find(options.separator, to + 1);
                p = s == std::string_view::npos ? line.size() : s + 1;
            }
        } else {
            to = std::min(line.find(options.separator, p), line.size());
            p = to + 1;
        }
        fields.push_back(ReferenceEscape(line.substr(from, to - from)));
    }
    return fields;
}

// The lines of a text: a line ends at CR, LF or CR LF; a line break at the very end opens no line.
inline std::vector<std::string_view> ReferenceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

inline std::optional<std::string> ReferenceTextDocument(std::string_view text, const pv::content::TextImportOptions& options) {
    if (text.empty()) return "<xml><cols/><rows/><data/></>";
    std::vector<std::string_view> lines = ReferenceLines(text);
    const size_t k = options.firstColLabels ? 1 : 0;
    std::string title, rows, cols, values;
    size_t first = 0;
    if (options.firstRowLabels) {
        std::vector<std::string> header = ReferenceFields(lines[0], options);
        for (size_t i = k; i < header.size(); ++i) cols += "<col>" + header[i] + "</>";
        if (options.firstColLabels) {
            if (header.empty()) return std::nullopt;
            title = header[0];
        }
        first = 1;
    }
    for (size_t l = first; l < lines.size(); ++l) {
        std::vector<std::string> fields = ReferenceFields(lines[l], options);
        if (fields.empty() && l + 1 == lines.size()) break;  // a last line without fields
        if (options.firstColLabels) {
            if (fields.empty()) return std::nullopt;
            rows += "<row>" + fields[0] + "</>";
        } else {
            rows += "<row/>";
        }
        for (size_t j = k; j < fields.size(); ++j) values += "<value>" + fields[j] + "</>";
    }
    return "<xml><rows>" + title + rows + "</><cols>" + cols + "</><data>" + values + "</></xml>";
}

} // namespace pvtest
