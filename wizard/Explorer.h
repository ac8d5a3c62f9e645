#pragma once
// The site-management object the wizard hands its lists to: the five operations it relies on.

#include <string>

namespace pv::wizard {

class Explorer {
  public:
    virtual ~Explorer() = default;
    // The URL of the open web; the empty text when no web is open.
    virtual std::string vtiGetWebURL() = 0;
    // Folder URLs are relative to the web, "/" between folders.
    virtual bool vtiIsFolderInWeb(const std::string& folderUrl) = 0;
    // 1 on success; the parent must exist.
    virtual int vtiCreateFolder(const std::string& folderUrl) = 0;
    // Imports each local file (line-feed separated list) under the URL in the same place of the
    // other list; 1 when every document arrived.
    virtual int vtiPutDocuments(const std::string& files, const std::string& urls) = 0;
    virtual void vtiRefreshWebFromServer() = 0;

    // Why the object would refuse to create the folder and the folders above it that are missing;
    // empty when it would not, or cannot tell beforehand. Asked for every folder before any is
    // created, so a refused one leaves no half-made folders behind.
    virtual std::string folderRefusal(const std::string&) { return {}; }

    // Why the last call failed, where the object can say; for the record and the author's messages.
    virtual std::string lastError() const { return {}; }
};

} // namespace pv::wizard
