#pragma once
// The web open in the site manager, stood in for by a local folder: folders are created below it
// and documents copied into it. Nothing is ever written outside it: a URL segment that is empty,
// "." or "..", or holds "\", a control character or a drive letter is refused, and so is any
// target whose real path, links followed, leaves the folder.

#include "wizard/Explorer.h"

#include <optional>
#include <string>

namespace pv::wizard {

class LocalWeb : public Explorer {
  public:
    // An empty folder, or one that does not exist, is no open web.
    explicit LocalWeb(const std::string& folder);

    std::string vtiGetWebURL() override;
    bool vtiIsFolderInWeb(const std::string& folderUrl) override;
    int vtiCreateFolder(const std::string& folderUrl) override;
    int vtiPutDocuments(const std::string& files, const std::string& urls) override;
    void vtiRefreshWebFromServer() override {}

    // Refused: an unacceptable or overlong segment, a file or a link leading out where a folder
    // goes, or a folder that the missing ones would go into and that cannot be written.
    std::string folderRefusal(const std::string& folderUrl) override;

    std::string lastError() const override { return lastError_; }

  private:
    // The local path of a URL below the web when every segment is acceptable.
    std::optional<std::string> pathOf(const std::string& url);
    // Whether an existing path's real location lies inside the web.
    bool insideWeb(const std::string& existingPath);
    bool putDocument(const std::string& file, const std::string& url);

    std::string root_; // the web folder's real path; empty when no web is open
    std::string lastError_;
};

// A segment of a URL inside the web that names a file or folder of its own.
bool IsSafeUrlSegment(const std::string& segment);

} // namespace pv::wizard
