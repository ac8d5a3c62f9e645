/*
 * Loads a whole file list into memory and hands it out line by line from one moving position,
 * next_. Open and FromText both make such a reader, and a call of ReadLine moves it on for whoever
 * reads next. ReadSiteTypes gathers one section first and then looks up its numbered keys.
 */
#include "wizard/FileList.h"

#include "base/FileIo.h"
#include "wizard/WizardPaths.h"

#include <fcntl.h>
#include <unistd.h>

namespace pv::wizard {

namespace {

bool canOpen(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace

std::string LocateFileList() {
    std::string beside = NativePath(JoinPath(ModuleFolder(), FileListName));
    return canOpen(beside) ? beside : std::string(FileListName);
}

std::optional<FileListFile> FileListFile::Open(const std::string& path, int& errorNumber) {
    std::string text;
    if (!TryReadFile(NativePath(path), text, errorNumber, MaxFileListSize)) return std::nullopt;
    return FromText(text);
}

FileListFile FileListFile::FromText(const std::string& text) {
    FileListFile file;
    file.text_ = text;
    return file;
}

bool FileListFile::ReadLine(std::string& line) {
    if (next_ >= text_.size()) return false;
    size_t end = text_.find_first_of("\r\n", next_);
    if (end == std::string::npos) end = text_.size();
    line.assign(text_, next_, end - next_);
    // On a last line without a line end, end is the size, so next_ passes it and the next call
    // returns false. For "a\r\nb" end is 1 and next_ 2, then 3 once the LF is skipped.
    next_ = end + 1;
    if (end < text_.size() && text_[end] == '\r' && next_ < text_.size() && text_[next_] == '\n') ++next_;
    return true;
}

// Takes a copy, so the caller's own reading position does not move.
std::vector<SiteType> ReadSiteTypes(FileListFile file) {
    // The "[info]" lines, read once; each type's value is the last line that gives it.
    std::vector<std::string> info;
    std::string line;
    while (file.ReadLine(line) && line != "[info]") {
    }
    while (file.ReadLine(line) && !(!line.empty() && line[0] == '['))
        info.push_back(line);

    std::vector<SiteType> types;
    for (int n = 0; n < MaxSiteTypes; ++n) {
        // With the "=" in the prefix, "WEB1=" cannot match a "WEB10=" line.
        std::string prefix = "WEB" + std::to_string(n) + "=";
        std::string value;
        for (const std::string& entry : info)
            if (entry.compare(0, prefix.size(), prefix) == 0) value = entry.substr(prefix.size());
        // An empty last value ends the list even when an earlier line gave one.
        if (value.empty()) break;
        size_t semicolon = value.find(';');
        if (semicolon == std::string::npos)
            types.push_back({value, {}});
        else
            types.push_back({value.substr(0, semicolon), value.substr(semicolon + 1)});
    }
    return types;
}

} // namespace pv::wizard
