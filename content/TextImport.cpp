#include "content/TextImport.h"

#include "engine/DtcError.h"
#include "platform/FileIo.h"
#include "platform/MessageBoxes.h"
#include "platform/chart/ContentDocument.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace pv::content {

namespace {

// Reads a file line by line; a terminator at the very end opens no further line.
class LineReader {
public:
    explicit LineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb"), &std::fclose) {
        if (!file_) ThrowFileError(errno, "open", path, "TextImport");
        path_ = path;
    }

    bool next(std::string& line) {
        line.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !fill()) return any;
            char c = buffer_[pos_++];
            if (c == '\n') return true;
            if (c == '\r') {
                if (pos_ == end_) fill();
                if (pos_ < end_ && buffer_[pos_] == '\n') ++pos_;
                return true;
            }
            line += c;
            any = true;
        }
    }

    bool emptyFile() {
        if (pos_ == end_) fill();
        return pos_ == end_;
    }

private:
    bool fill() {
        end_ = std::fread(buffer_, 1, sizeof buffer_, file_.get());
        pos_ = 0;
        if (end_ == 0 && std::ferror(file_.get())) ThrowFileError(errno ? errno : EIO, "read", path_, "TextImport");
        return end_ > 0;
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::string path_;
    char buffer_[1 << 16];
    size_t pos_ = 0, end_ = 0;
};

[[noreturn]] void missingLabel(const char* what) {
    throw DtcError(ErrIndexOutOfRange, std::string("Subscript out of range: ") + what + " has no fields", "TextImport");
}

} // namespace

std::vector<std::string> SplitImportLine(std::string_view line, const TextImportOptions& options) {
    std::vector<std::string> fields;
    size_t p = 0;
    while (p < line.size()) {
        std::string_view field;
        if (options.qualifier && line[p] == *options.qualifier) {
            size_t q = line.find(*options.qualifier, p + 1);
            if (q == std::string_view::npos) {
                field = line.substr(p + 1);
                p = line.size();
            } else {
                field = line.substr(p + 1, q - p - 1);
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

std::string ConvertTextFile(const std::string& path, const TextImportOptions& options) {
    LineReader reader(path);
    if (reader.emptyFile()) return "<xml><cols/><rows/><data/></>";
    const size_t k = options.firstColLabels ? 1 : 0;  // fields before the values

    std::string line, rowTitle, rows, cols, values;
    if (options.firstRowLabels && reader.next(line)) {
        std::vector<std::string> header = SplitImportLine(line, options);
        for (size_t i = k; i < header.size(); ++i) cols += "<col>" + header[i] + "</>";
        if (options.firstColLabels) {
            if (header.empty()) missingLabel("the header line");
            rowTitle = header[0];
        }
    }
    // A line is handled when the next is known, so that a last line without fields can be skipped.
    std::optional<std::vector<std::string>> pending;
    auto emit = [&](const std::vector<std::string>& fields) {
        if (options.firstColLabels) {
            if (fields.empty()) missingLabel("a data line");
            rows += "<row>" + fields[0] + "</>";
        } else {
            rows += "<row/>";
        }
        for (size_t j = k; j < fields.size(); ++j) values += "<value>" + fields[j] + "</>";
    };
    while (reader.next(line)) {
        if (pending) emit(*pending);
        pending = SplitImportLine(line, options);
    }
    if (pending && !pending->empty()) emit(*pending);

    std::string document = "<xml><rows>";
    document.reserve(rowTitle.size() + rows.size() + cols.size() + values.size() + 40);  // one allocation
    document += rowTitle;
    document += rows;
    std::string().swap(rows);
    document += "</><cols>";
    document += cols;
    document += "</><data>";
    document += values;
    std::string().swap(values);
    document += "</></xml>";
    return document;
}

std::string ImportTextFile(const std::string& path, const TextImportOptions& options) {
    try {
        return ConvertTextFile(path, options);
    } catch (const DtcError& e) {
        messageBoxes().show("", "Cannot Import File: " + e.description(), MsgIcon::None, MsgButtons::OK);
    } catch (const std::exception& e) {
        messageBoxes().show("", std::string("Cannot Import File: ") + e.what(), MsgIcon::None, MsgButtons::OK);
    }
    return {};
}

} // namespace pv::content
