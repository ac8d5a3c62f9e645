#pragma once
// A page open in the designer: its controls live for the whole session, in design mode, and are
// inserted, removed, reordered, resized and renamed there; saving regenerates every control and
// writes the page whole or not at all. The page's own text outside the controls is kept as read.

#include "controls/page/PageControls.h"

#include <functional>
#include <string>
#include <vector>

namespace pv::page {

class DesignedPage {
public:
    // Reads the page; a missing file is a new, empty page. Damaged spans throw DtcError.
    explicit DesignedPage(std::string path);
    // Its controls' sites refer to the page.
    DesignedPage(const DesignedPage&) = delete;
    DesignedPage& operator=(const DesignedPage&) = delete;

    const std::string& path() const { return path_; }
    size_t count() const { return controls_.size(); }
    LoadedControl& at(size_t index) { return controls_.at(index); }
    const LoadedControl& at(size_t index) const { return controls_.at(index); }
    // The index of the control with that name, or count() when none has it.
    size_t indexOf(const std::string& name) const;

    // A new control at the end of the page's <main> (else before its closing body tag), named by the host: the class's name with
    // the first free number ("Chart1", "Button2"). A snippet control takes `snippet` when given.
    LoadedControl& insert(const std::string& className, const std::string& snippet = {});
    void remove(size_t index);
    // Swaps the places of two controls in the page.
    void swap(size_t first, size_t second);
    void resize(size_t index, int width, int height);
    // The host's naming rule: letters, digits and "_", not taken by another control. Throws when refused.
    void rename(size_t index, const std::string& name);

    // The page with every control regenerated, its charts shown as pictures drawn into `images`;
    // throws DtcError when a control fails, naming it.
    std::string render(PageImages& images);
    // Renders and writes to `path` (the page's own file when empty), which becomes the page's file,
    // under the file's lock. Its own file is not written when another program has changed it since
    // it was read or last saved here (DtcError): that change would be lost.
    void save(const std::string& path = {});
    // Renders into `folder` under the page's file name, with the chart run-time files beside it; returns the page's path.
    std::string renderPreview(const std::string& folder);

    bool modified() const { return modified_; }
    void setModified(bool modified);
    // Told whenever the page becomes modified or saved, and of every property a control reports.
    void onChanged(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    bool taken(const std::string& name, const PageSite* except) const;
    void watch(LoadedControl& loaded);
    std::string newName(const std::string& className) const;

    // What the page's own file held when it was read or last saved (nothing: no file).
    struct FileStamp {
        bool exists = false;
        size_t size = 0, hash = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const std::string& path);
    static FileStamp stampOfText(const std::string& text);

    std::string path_;
    FileStamp onDisk_;
    std::string charset_;  // the page's, which its controls are written in
    // The page's text is texts_[0], control 0, texts_[1], control 1, ..., texts_[n].
    std::vector<std::string> texts_;
    std::vector<LoadedControl> controls_;
    bool modified_ = false;
    std::function<void()> listener_;
};

} // namespace pv::page
