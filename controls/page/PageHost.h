#pragma once
// A page as the host editor keeps it: ordinary HTML with controls in marked spans. Controls are
// made from their persisted properties, changed, saved and asked for their run-time text, as the
// editor does on save; the page is written whole or not at all.

#include "base/FileLock.h"
#include "controls/DesignTimeControl.h"
#include "controls/page/PageCharset.h"
#include "controls/page/PageControls.h"
#include "controls/page/PageMarkup.h"
#include "controls/page/PageSite.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pv {
class ChartDTC;
}

namespace pv::page {

using Assignments = std::vector<std::pair<std::string, std::string>>;

struct NewControl {
    std::string className, id;
    std::optional<int> width, height;
    std::string snippet;  // for a snippet control: the snippet to choose
    Assignments values;
    std::string contents = {};    // for a chart: its content document
    std::string chartClass = {};  // for a chart: its class
    Assignments styles = {};      // for a chart: style members by path (controls/ChartStyleSettings.h)
};

// A page read to be looked at, or to be changed and saved: then its lock (base/FileLock.h)
// is held from before reading until the host is destroyed, so that commands changing the same
// page at once each keep the others' changes.
enum class PageAccess { Read, Edit };

class PageHost {
public:
    // Reads the page; a missing file is an empty page. Damaged spans throw, as does a lock that
    // cannot be had.
    explicit PageHost(std::string path, PageAccess access = PageAccess::Read);

    const std::vector<Span>& controls() const { return spans_; }
    // Adds the control at the end of the page's <main>, else before </body>; an empty page first
    // becomes a new page (NewPage.h).
    void insert(const NewControl& control);
    // Makes a missing or empty page a new page with this title (its file name's when empty) and
    // language (the locale's when empty); any other page is refused.
    void startNew(const std::string& title = {}, const std::string& language = {});
    // The character set the page is written in, and how it says so (PageCharset.h).
    const CharsetDeclaration& declaration() const { return declaration_; }
    // Writes the page in another set: its own text read in its set and written in the other (a
    // character the other lacks as a reference; in a script or style, refused), its declaration
    // changed or added, and every control regenerated. False when it is in that set already.
    bool convertTo(const std::string& charset);
    // Controls whose text does not read in the page's set, as an earlier version wrote windows-1252
    // into UTF-8 pages: regenerating them mends the page.
    std::vector<std::string> controlsInOtherCharset() const;
    // The controls renderAll found in another set and wrote in the page's.
    const std::vector<std::string>& mended() const { return mended_; }
    // Whether the page is a new one: its file was missing, or held nothing but white space.
    bool isNew() const { return isNew_; }
    // Sets values through the control; a chart also takes a new content document and style
    // members when given. Keys the control does not define are refused (DtcError ErrNoSuchProperty).
    void set(const std::string& id, const Assignments& values, const std::string& contents = {},
             const Assignments& styles = {});
    // The control's custom properties as a listing, or one key's value and a line break.
    std::string get(const std::string& id, const std::optional<std::string>& key);
    // A chart's style members that differ from their initial values, "PATH=value" lines.
    std::string styles(const std::string& id);
    // Reads, saves and regenerates every control, in the page's set.
    void renderAll();
    // Writes the page to `path` (its own file when empty) through a temporary file, after the
    // pictures of its charts shown as pictures (beside it). A `path` that is a character device or
    // a FIFO (or a link to one) is written into as a stream, the pictures beside the page's own
    // file. A page read for PageAccess::Read may be written elsewhere only.
    void save(const std::string& path = {}) const;
    // For a page shown elsewhere (printed): writes the pictures of its charts beside its own
    // file, where the page's addresses find them, and removes none (the file is not changed).
    void writePictures() const;
    // The pictures made so far, to be written beside the page.
    const PageImages& images() const { return images_; }
    // Whether every control has been regenerated (then every stale picture goes).
    bool renderedWhole() const { return renderedWhole_; }
    const std::string& text() const { return text_; }

    static std::vector<std::string> ClassNames();
    // The chart control of a span, restored from its properties without a window.
    std::unique_ptr<ChartDTC> chart(const std::string& id);

private:
    using Loaded = LoadedControl;
    // Whether a control other than `id` has a name.
    std::function<bool(const std::string&)> takenBesides(const std::string& id) const;
    Loaded load(const Span& span);
    // RegenerateSpan, its failures said of this page.
    std::string regenerate(Loaded& loaded);
    void setContents(Loaded& loaded, const std::string& contents);
    void setStyles(Loaded& loaded, const Assignments& styles);
    // Refuses values for keys the control's template does not define (they would be lost).
    void checkValues(const Loaded& loaded, const Assignments& values);
    // Puts a span's new text in place of the old span (or at `at` for a new one) and reads the spans again.
    void replace(size_t begin, size_t end, const std::string& spanText);
    const Span& find(const std::string& id) const;
    size_t indexOf(const std::string& id) const;

    std::string path_;
    std::optional<FileLock> lock_;  // taken before the page is read
    std::string text_;
    CharsetDeclaration declaration_;
    std::vector<Span> spans_;
    std::vector<std::string> mended_;
    PageImages images_;
    bool renderedWhole_ = false;
    bool isNew_ = false;
};

} // namespace pv::page
