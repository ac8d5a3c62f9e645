#pragma once
// The wizard's file list "Plotvane3D.inf": site types in section "[info]" ("WEB" n "=" caption
// ";" explanation) and the files of each type in "[FileList" n "]" (or "[FileList]" when the
// file defines no type).

#include <optional>
#include <string>
#include <vector>

namespace pv::wizard {

inline constexpr const char* FileListName = "Plotvane3D.inf";
// The window offers at most this many site types.
inline constexpr int MaxSiteTypes = 6;
// A file list is a few hundred lines; a far larger file is refused rather than read.
inline constexpr size_t MaxFileListSize = size_t(16) << 20;

// The file list beside the program when it can be read there, else by its bare name.
std::string LocateFileList();

// An open file list, read line by line. Lines end at CR LF, LF or a lone CR.
class FileListFile {
  public:
    // Empty when the file cannot be read, with errorNumber the reason (errno; EFBIG when the file
    // exceeds MaxFileListSize).
    static std::optional<FileListFile> Open(const std::string& path, int& errorNumber);
    static FileListFile FromText(const std::string& text);

    // The next line without its end; false at the end of the file.
    bool ReadLine(std::string& line);

  private:
    std::string text_;
    size_t next_ = 0;
};

struct SiteType {
    std::string caption;     // before the first ";"
    std::string explanation; // after it
};

// The site types numbered from 0 up to the first missing or empty "WEB" n (the last value of a
// key given twice counts), at most MaxSiteTypes.
std::vector<SiteType> ReadSiteTypes(FileListFile file);

} // namespace pv::wizard
