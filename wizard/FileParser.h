#pragma once
// One Finish's reading of a file list section: the local documents to import, their target URLs
// in the web and the web folders they need.

#include "wizard/FileList.h"

#include <string>
#include <vector>

namespace pv::wizard {

// Bounds on what a file list may ask for: pattern entries read folders the list names, and a
// recursive one descends as deep as the folders go.
inline constexpr size_t MaxDocuments = 100000;
inline constexpr int MaxFolderDepth = 32;

// The header of the list Finish reads: "[FileList" n "]" for the selected type when the file
// defines site types, else "[FileList]".
std::string FileListHeader(int typeCount, int selectedType);

class FileParser {
  public:
    // installFolder replaces "$(ROOT)" in sources, baseText "$(BASE)" in targets.
    FileParser(std::string installFolder, std::string baseText)
        : installFolder_(std::move(installFolder)), baseText_(std::move(baseText)) {}

    // Reads the file up to the header of the list to use (FileListHeader). False when the file has
    // no such header.
    bool Find(FileListFile& file, int typeCount, int selectedType);
    // Reads the entries up to the next header into the members below; stops at the first failure.
    void Parse(FileListFile& file);

    std::string filestr;              // local paths, each followed by a line feed
    std::string urlstr;               // their target URLs, in the same order
    std::vector<std::string> folders; // web folders to create, in order of discovery
    std::string ErrorDescription;     // the first failure, or empty

  private:
    void handleEntry(const std::string& line);
    void addDocument(const std::string& source, const std::string& target);
    void expandPattern(const std::string& source, const std::string& target, bool recursive, int depth);

    std::string installFolder_;
    std::string baseText_;
    size_t documents_ = 0;
};

// Whether a file name matches a pattern of "*" (any run) and "?" (any one character), without
// regard to ASCII case.
bool MatchesPattern(std::string_view name, std::string_view pattern);

} // namespace pv::wizard
