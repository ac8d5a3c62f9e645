/*
 * Holds a page as pieces of its own text alternating with live controls, and joins them into one
 * text again on demand. The constructor cuts the text at the control spans; insert and remove keep
 * one more text piece than there are controls, which render relies on. Edits end in setModified,
 * which tells the listener. Both save and renderPreview render first, then write the pictures,
 * then the page; save also checks the file against the stamp of what was last read or written and
 * takes over the new path.
 */
#include "controls/page/DesignedPage.h"

#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/FileLock.h"
#include "base/PathCase.h"
#include "base/TextUtil.h"
#include "controls/ChartDTC.h"
#include "controls/SnippetDTC.h"
#include "controls/page/NewPage.h"
#include "controls/page/PageCharset.h"
#include "controls/page/PageMarkup.h"
#include "controls/page/RuntimeFiles.h"

#include <algorithm>
#include <cerrno>
#include <functional>

namespace pv::page {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "page"); }

// The host's names for new controls: "Chart1", "Button1", "Snippet1".
std::string HostBaseName(const std::string& className) {
    // Expects a lower-case ASCII first letter, as the class table has: 'c' - 'a' + 'A' gives 'C'.
    // insert looks the class up before a name is made from it.
    std::string base = className;
    if (!base.empty()) base[0] = static_cast<char>(base[0] - 'a' + 'A');
    return base;
}

} // namespace

// The stamp goes by contents, not by time: a file rewritten with the same bytes counts as
// unchanged. The hash is only comparable within one run, so stamps must not be stored.
DesignedPage::FileStamp DesignedPage::stampOfText(const std::string& text) {
    return {true, text.size(), std::hash<std::string>{}(text)};
}

DesignedPage::FileStamp DesignedPage::stampOf(const std::string& path) {
    std::string text;
    if (ReadDocumentIfPresent(path, text, "page")) return stampOfText(text);
    return {};
}

DesignedPage::DesignedPage(std::string path) : path_(std::move(path)) {
    std::string text;
    // For a missing file onDisk_ keeps exists == false, so a file that turns up at this path later
    // differs from it and save refuses to replace it.
    if (ReadDocumentIfPresent(path_, text, "page"))
        onDisk_ = stampOfText(text);
    else
        text = NewPageText(path_);
    charset_ = DeclaredCharset(text).charset;
    size_t at = 0;
    // With one span from 10 to 50, texts_[0] gets characters 0 to 9 and texts_[1] everything from
    // 50. Adjacent spans leave an empty piece between them, so the alternation holds.
    for (const Span& span : FindSpans(text, path_)) {
        texts_.push_back(text.substr(at, span.begin - at));
        at = span.end;
        // The names are checked once the page holds its controls (watch).
        controls_.push_back(LoadSpan(span, path_, {}, true));
    }
    texts_.push_back(text.substr(at));
    for (LoadedControl& loaded : controls_) watch(loaded);
}

// `except` is compared by site, not by name, so a control never clashes with itself; null leaves
// no control out.
bool DesignedPage::taken(const std::string& name, const PageSite* except) const {
    for (const LoadedControl& loaded : controls_)
        if (loaded.site.get() != except && loaded.site->name() == name) return true;
    return false;
}

void DesignedPage::watch(LoadedControl& loaded) {
    // The callbacks hold the site's address, not that of the LoadedControl, because the vector
    // moves its elements when it grows, erases or swaps.
    PageSite* site = loaded.site.get();
    site->setTakenCheck([this, site](const std::string& name) { return taken(name, site); });
    site->onPropertyChanged([this](const std::string&) { setModified(true); });
}

size_t DesignedPage::indexOf(const std::string& name) const {
    for (size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].site->name() == name) return i;
    return controls_.size();
}

std::string DesignedPage::newName(const std::string& className) const {
    std::string base = HostBaseName(className);
    // Gaps are filled: beside Chart1 and Chart3 the next chart is Chart2.
    for (int n = 1;; ++n) {
        std::string name = base + std::to_string(n);
        if (!taken(name, nullptr)) return name;
    }
}

LoadedControl& DesignedPage::insert(const std::string& className, const std::string& snippet) {
    const ControlClass* info = ControlClassNamed(className);
    if (!info) fail("Unknown control class \"" + className + "\"");
    LoadedControl loaded = MakeControl(className, newName(className), info->width, info->height, {}, true);
    loaded.control->InitNew();
    if (!snippet.empty()) {
        auto* chosen = dynamic_cast<SnippetDTC*>(loaded.control.get());
        if (!chosen) fail("A snippet goes with a snippet control only");
        chosen->SetVars(chosen->variablesForSnippet(snippet));
        chosen->Snippet(snippet);
    }

    // The new control is complete by now, so a refused class or snippet has left the page
    // untouched. Splitting piece i puts the control at index i: "A</main>B" becomes "A", control
    // 0, "\n</main>B".
    auto [piece, at] = ControlInsertionPoint(texts_);
    std::string rest = texts_[piece].substr(at);
    texts_[piece].resize(at);
    texts_.insert(texts_.begin() + static_cast<std::ptrdiff_t>(piece) + 1, "\n" + rest);
    auto placed = controls_.insert(controls_.begin() + static_cast<std::ptrdiff_t>(piece), std::move(loaded));
    watch(*placed);
    setModified(true);
    // The reference points into controls_, so the next insert or remove may invalidate it.
    return *placed;
}

void DesignedPage::remove(size_t index) {
    if (index >= controls_.size()) fail("No control at place " + std::to_string(index + 1));
    // The texts on both sides of the control become one piece; texts_[index + 1] exists because
    // there is one piece more than controls.
    texts_[index] += texts_[index + 1];
    texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    controls_.erase(controls_.begin() + static_cast<std::ptrdiff_t>(index));
    setModified(true);
}

void DesignedPage::swap(size_t first, size_t second) {
    if (first >= controls_.size() || second >= controls_.size()) fail("No control at that place");
    if (first == second) return;
    // Only the controls change places, the text between them stays; their callbacks go with their
    // sites and need no new watch.
    std::swap(controls_[first], controls_[second]);
    setModified(true);
}

void DesignedPage::resize(size_t index, int width, int height) {
    LoadedControl& loaded = at(index);
    // An unchanged size does not mark the page modified.
    if (loaded.site->width() == width && loaded.site->height() == height) return;
    loaded.site->resize(width, height);
    if (auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get())) chart->Resize();
    setModified(true);
}

void DesignedPage::rename(size_t index, const std::string& name) {
    LoadedControl& loaded = at(index);
    if (loaded.site->name() == name) return;
    loaded.site->setName(name);
    setModified(true);
}

std::string DesignedPage::render(PageImages& images) {
    // Must come before the loop, which draws the pictures and makes their data tables. Each piece
    // is searched by itself.
    images.setPageHidesData(std::any_of(texts_.begin(), texts_.end(), [](const std::string& piece) { return HidesDataTables(piece); }));
    std::string text = texts_[0];
    for (size_t i = 0; i < controls_.size(); ++i) text += RegenerateSpan(controls_[i], images, charset_) + texts_[i + 1];
    return text;
}

void DesignedPage::save(const std::string& path) {
    std::string target = path.empty() ? path_ : path;
    if (target.empty()) fail("The page has no file name yet");
    // Taken before the file is compared and held until it is written, so another holder of this
    // lock cannot change it in between.
    FileLock lock(target, "page");
    // A page saved under another name replaces that file as the author chose; a page whose file
    // has gone is written again.
    FileStamp now = stampOf(target);
    if (target == path_ && now.exists && now != onDisk_)
        fail(target + " was changed by another program since it was opened here, and saving would undo that "
                      "change; save the page under another name, or open it again");
    PageImages images(target);
    std::string text = render(images);
    // A page that cannot be written leaves its pictures as they were too.
    RequireWritableDocument(target, "page");
    // If a picture fails, this throws before the page is replaced, and path_, onDisk_ and the
    // modified flag stay as they were.
    images.write(target, true);
    WriteFileAtomically(target, text, "page", Durability::Flushed, Replacing::Document);
    path_ = target;
    onDisk_ = stampOfText(text);
    setModified(false);
}

std::string DesignedPage::renderPreview(const std::string& folder) {
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is the name.
    std::string name = path_.substr(path_.find_last_of('/') + 1);
    std::string page = folder + "/" + (name.empty() ? "page.html" : name);
    PageImages images(page, path_);
    std::string text = render(images);
    images.write(page, true);
    WriteFileAtomically(page, text, "page", Durability::Unflushed);
    // The charts load their run-time from the folder "plotvane" beside the page.
    PlaceRuntime(folder + "/plotvane", true);
    return page;
}

void DesignedPage::setModified(bool modified) {
    // The listener is called even when the flag keeps its value, so each property change reaches
    // it.
    modified_ = modified;
    if (listener_) listener_();
}

} // namespace pv::page
