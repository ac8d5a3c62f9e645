/*
 * Turns one section of the file list into paired lists of local files and target URLs, plus the
 * web folders they need. Find must first move the reader to the section's header; Parse then takes
 * the lines from there, and handleEntry adds either one file or what a pattern finds.
 * ErrorDescription is the stop signal for the whole chain: a failing step sets it, and the loops
 * above check it and unwind. What was gathered before a failure stays in the members.
 */
#include "wizard/FileParser.h"

#include "base/TextUtil.h"
#include "wizard/WizardPaths.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pv::wizard {

namespace {

// A file that can be opened for reading; a folder cannot, as on the platform the list was made for.
bool canRead(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool isFile = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return isFile;
}

struct FolderListing {
    std::vector<std::string> files;
    std::vector<std::string> folders; // real folders only: a link to a folder is never descended
};

FolderListing listMatching(const std::string& folder, const std::string& pattern) {
    FolderListing listing;
    std::error_code ec;
    // A folder that cannot be opened gives an empty listing, not an error.
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Folders are held to the pattern too, so with "*.js" only folders named that way are
        // descended.
        if (!MatchesPattern(name, pattern)) continue;
        std::error_code typeError;
        // is_regular_file follows links, so a link to a file is listed, while a link to a folder
        // fits neither list; a link back up the tree therefore cannot cause a loop.
        if (it->is_symlink(typeError)) {
            if (it->is_regular_file(typeError)) listing.files.push_back(name);
        } else if (it->is_regular_file(typeError)) {
            listing.files.push_back(name);
        } else if (it->is_directory(typeError)) {
            listing.folders.push_back(name);
        }
    }
    // Directory order is unspecified; sorting keeps the result the same from run to run.
    std::sort(listing.files.begin(), listing.files.end());
    std::sort(listing.folders.begin(), listing.folders.end());
    return listing;
}

} // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy matching with one point to return to after the last "*": linear in practice and
    // never worse than the product of the lengths.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the last "*" takes one more character and matching resumes after it.
            // For "a.b.js" against "*.js" the star first grows to "a", fails at "b", grows on to
            // "a.b", and ".js" then fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // A "*" left over matches the empty run, so "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string FileListHeader(int typeCount, int selectedType) {
    return typeCount > 0 ? "[FileList" + std::to_string(selectedType) + "]" : "[FileList]";
}

bool FileParser::Find(FileListFile& file, int typeCount, int selectedType) {
    std::string header = FileListHeader(typeCount, selectedType);
    std::string line;
    while (file.ReadLine(line))
        if (line == header) return true;
    return false;
}

void FileParser::Parse(FileListFile& file) {
    // Only the error is reset: the lists and the document count carry on over a second Parse of
    // the same object.
    ErrorDescription.clear();
    std::string line;
    while (ErrorDescription.empty() && file.ReadLine(line)) {
        if (!line.empty() && line[0] == '[') break;
        if (!line.empty() && line[0] == ';') continue;
        handleEntry(line);
    }
}

void FileParser::handleEntry(const std::string& line) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return; // empty lines and stray text
    std::string source(TrimSpaces(std::string_view(line).substr(0, equals)));
    std::string target(TrimSpaces(std::string_view(line).substr(equals + 1)));

    bool recursive = target.find(" /recursive") != std::string::npos;
    if (recursive) target = std::string(TrimSpaces(std::string_view(target).substr(0, target.find(" /"))));

    // Replaced after the trimming and the cut, so spaces or " /" inside the folder or base text
    // survive.
    source = ReplaceAll(source, "$(ROOT)", installFolder_);
    target = ReplaceAll(target, "$(BASE)", baseText_);

    if (source.find_first_of("*?") != std::string::npos) {
        expandPattern(NativePath(source), target, recursive, 0);
    } else if (!canRead(NativePath(source))) {
        ErrorDescription = "Cannot locate " + source + ".\r\nYou might need to reinstall Plotvane .";
        return;
    } else {
        addDocument(NativePath(source), target);
    }
    if (!ErrorDescription.empty()) return;

    size_t slash = target.rfind('/');
    if (slash != std::string::npos) folders.push_back(target.substr(0, slash));
}

void FileParser::addDocument(const std::string& source, const std::string& target) {
    if (++documents_ > MaxDocuments) {
        ErrorDescription = "The file list names more than " + std::to_string(MaxDocuments) +
                           " documents (MaxDocuments); the last one read was " + source + ".";
        return;
    }
    filestr += source + "\n";
    urlstr += target + "\n";
}

void FileParser::expandPattern(const std::string& source, const std::string& target, bool recursive,
                               int depth) {
    // The entry's own folder is depth 0, so 32 levels below it are still read.
    if (depth > MaxFolderDepth) {
        ErrorDescription = "The folders below " + source + " lie deeper than " +
                           std::to_string(MaxFolderDepth) + " levels (MaxFolderDepth).";
        return;
    }
    // Only the last segments are the patterns: a folder whose name looks like the pattern stays.
    size_t sourceSlash = source.rfind('/');
    std::string folderPrefix =
        sourceSlash == std::string::npos ? std::string() : source.substr(0, sourceSlash + 1);
    std::string namePattern = source.substr(folderPrefix.size());
    size_t targetSlash = target.rfind('/');
    std::string urlPrefix =
        targetSlash == std::string::npos ? std::string() : target.substr(0, targetSlash + 1);

    FolderListing listing = listMatching(folderPrefix, namePattern);
    for (const std::string& name : listing.files) {
        addDocument(folderPrefix + name, urlPrefix + name);
        if (!ErrorDescription.empty()) return;
    }
    if (!recursive) return;
    std::string urlPattern = target.substr(urlPrefix.size());
    for (const std::string& sub : listing.folders) {
        expandPattern(folderPrefix + sub + "/" + namePattern, urlPrefix + sub + "/" + urlPattern, true,
                      depth + 1);
        if (!ErrorDescription.empty()) return;
        // Added after the call that descends, so "site/js/lib/a" stands before "site/js/lib":
        // parents do not come first in this list.
        folders.push_back(urlPrefix + sub);
    }
}

} // namespace pv::wizard
