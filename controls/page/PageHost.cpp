/*
 * Holds one page in memory as its text, the character set it declares, the spans of its controls
 * and the pictures of its charts. An edit loads a control from its span, changes it, makes the
 * span anew and puts it back into the text. Span offsets fit only the text they were found in, so
 * each change of the text is followed by finding the spans again. Changes to the page stay in
 * memory until save writes the text and the pictures, and saving over the page itself needs the
 * lock taken when the object was made.
 */
#include "controls/page/PageHost.h"

#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/TextUtil.h"
#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/ChartStyleSettings.h"
#include "controls/SnippetDTC.h"
#include "controls/page/NewPage.h"

#include <algorithm>
#include <sys/stat.h>


namespace pv::page {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "page"); }

// An empty result marks a page opened only for reading, which save later refuses to write over.
// The lock is constructed in place inside the optional.
std::optional<FileLock> lockFor(const std::string& path, PageAccess access) {
    if (access == PageAccess::Read) return std::nullopt;
    return std::optional<FileLock>(std::in_place, path, "page");
}

// A file of nothing but white space is no page yet: a new page may be made in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

} // namespace

std::vector<std::string> PageHost::ClassNames() { return ControlClassNames(); }

// The lock is taken among the initialisers, before the body reads the page, so that the text read
// is still the current one when it is saved. Both the lock and the pictures are made from path_,
// so path_ must be declared before them in the class.
PageHost::PageHost(std::string path, PageAccess access)
    : path_(std::move(path)), lock_(lockFor(path_, access)), images_(path_) {
    bool missing = !ReadDocumentIfPresent(path_, text_, "page");
    if (missing) text_ = NewPageText(path_);
    // A blank file counts as new but keeps its blank text until insert or startNew fills it,
    // whereas a missing file has the new page's text already.
    isNew_ = missing || IsBlank(text_);
    declaration_ = DeclaredCharset(text_);
    images_.setPageHidesData(HidesDataTables(text_));
    spans_ = FindSpans(text_, path_);
}

// Names are compared exactly, case included. An unknown name throws, so callers can use the index
// without a test.
size_t PageHost::indexOf(const std::string& id) const {
    for (size_t i = 0; i < spans_.size(); ++i)
        if (spans_[i].id == id) return i;
    fail(path_ + ": no control named \"" + id + "\"");
}

// The reference points into spans_ and is good only until the spans are next found again.
const Span& PageHost::find(const std::string& id) const { return spans_[indexOf(id)]; }

// The function keeps a pointer to this PageHost and looks through spans_ at each call, so it must
// not be used after the host is gone. `id` is copied, and a control's own name does not count as
// taken.
std::function<bool(const std::string&)> PageHost::takenBesides(const std::string& id) const {
    return [this, id](const std::string& name) {
        for (const Span& span : spans_)
            if (span.id == name && span.id != id) return true;
        return false;
    };
}

// RegenerateSpan names the control in its errors; the page's path is put in front here, with the
// error's number and source kept.
std::string PageHost::regenerate(Loaded& loaded) {
    try {
        return RegenerateSpan(loaded, images_, declaration_.charset);
    } catch (const DtcError& e) {
        throw DtcError(e.number(), path_ + ": " + e.description(), e.source());
    }
}

PageHost::Loaded PageHost::load(const Span& span) { return LoadSpan(span, path_, takenBesides(span.id)); }

// Offsets refer to the text before the change. Equal `begin` and `end` insert without removing
// anything.
void PageHost::replace(size_t begin, size_t end, const std::string& spanText) {
    text_ = text_.substr(0, begin) + spanText + text_.substr(end);
    spans_ = FindSpans(text_, path_);
}

// Builds the control completely and checks what was asked for before the page's text is touched,
// so a refused request leaves the text as it was. Empty strings in the request mean that the
// option was not given.
void PageHost::insert(const NewControl& request) {
    const ControlClass* info = ControlClassNamed(request.className);
    if (!info) fail("Unknown control class \"" + request.className + "\"");
    if (std::string problem = ControlNameProblem(request.id); !problem.empty()) fail(problem);
    for (const Span& span : spans_)
        if (span.id == request.id) fail(path_ + ": a control named \"" + request.id + "\" is already there");
    int width = request.width.value_or(info->width), height = request.height.value_or(info->height);
    if (!IsControlSize(width) || !IsControlSize(height)) fail("A control's size is 1 to 32767 pixels");

    Loaded loaded = MakeControl(request.className, request.id, width, height, takenBesides(request.id));
    loaded.control->InitNew();
    if (!request.snippet.empty()) {
        auto* snippet = dynamic_cast<SnippetDTC*>(loaded.control.get());
        if (!snippet) fail("--snippet goes with a snippet control only");
        // The variables the snippet needs are set before the snippet itself.
        snippet->SetVars(snippet->variablesForSnippet(request.snippet));
        snippet->Snippet(request.snippet);
    }
    auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get());
    if (!request.chartClass.empty()) {
        if (!chart) fail("A chart class goes with a chart control only");
        const auto& classes = chart::ChartClasses();
        if (std::none_of(classes.begin(), classes.end(), [&](const std::string& c) { return EqualsNoCase(c, request.chartClass); })) {
            throw DtcError(ErrInvalidPropertyValue,
                           "\"" + request.chartClass + "\" is no chart class; the classes are " + JoinTexts(classes), "page");
        }
        chart->DiagramClass(request.chartClass);
    }
    if (!request.contents.empty()) setContents(loaded, request.contents);
    setStyles(loaded, request.styles);
    // All keys and values are checked before the first is set.
    checkValues(loaded, request.values);
    for (const auto& [key, value] : request.values) loaded.control->SetValue(key, value);
    // A blank page becomes a new one first: the control is written in its set.
    if (IsBlank(text_)) startNew();
    std::string span = regenerate(loaded);
    // Looked up only now, since startNew may have replaced the text.
    size_t at = ControlInsertionPoint(text_);
    replace(at, at, span + "\n");
}

// Replacing the text makes everything derived from it stale, so the declaration, the hidden-data
// flag and the spans are all read again, as in the constructor.
void PageHost::startNew(const std::string& title, const std::string& language) {
    if (!isNew_) fail(path_ + ": the page is there already");
    text_ = NewPageText(path_, title, language);
    declaration_ = DeclaredCharset(text_);
    images_.setPageHidesData(HidesDataTables(text_));
    spans_ = FindSpans(text_, path_);
}

// Tests only the text between each control's markers. For a set that cannot be written here the
// list is empty, whatever the controls hold.
std::vector<std::string> PageHost::controlsInOtherCharset() const {
    std::vector<std::string> ids;
    if (!IsWritableCharset(declaration_.charset)) return ids;
    for (const Span& span : spans_)
        if (!ReadsAsCharset(std::string_view(text_).substr(span.textBegin, span.textEnd - span.textBegin),
                            declaration_.charset))
            ids.push_back(span.id);
    return ids;
}

// Returns false, with nothing changed, when the page already declares the set. Otherwise the text
// between the controls is transcoded, the new set is declared, and every control is made again in
// it.
bool PageHost::convertTo(const std::string& charset) {
    if (!IsWritableCharset(charset)) fail("Pages cannot be written in " + charset + " here");
    if (charset == declaration_.charset) return false;
    CharsetEncoder target(charset);
    // A reference, not a copy: it names the old set only until declaration_ is read again below,
    // so all transcoding has to come before that.
    const std::string& from = declaration_.charset;
    // The page's own text between the controls; the controls are regenerated below.
    std::string text;
    // The offset in text_ up to which the page has been taken over. It starts behind a byte-order
    // mark, three bytes in UTF-8 and otherwise two, so the mark is dropped.
    size_t copied = 0;
    int line = 1;
    auto transcode = [&](size_t end) {
        std::string_view piece = std::string_view(text_).substr(copied, end - copied);
        text += TranscodeMarkup(piece, from, target, path_, line);
        line += static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
    };
    // A byte-order mark says the old set; the declaration says the new one.
    if (declaration_.by == CharsetDeclaration::By::ByteOrderMark) copied = from == Utf8Charset ? 3 : 2;
    for (const Span& span : spans_) {
        transcode(span.begin);
        std::string_view markup = std::string_view(text_).substr(span.begin, span.end - span.begin);
        // Copied in the old set's bytes for now; renderAll replaces the whole span. Its line feeds
        // still count towards `line`.
        text += markup;
        line += static_cast<int>(std::count(markup.begin(), markup.end(), '\n'));
        copied = span.end;
    }
    transcode(text_.size());
    text_ = DeclaringCharset(text, charset);
    // Must come before renderAll, because regenerate writes each control in the set that
    // declaration_ names.
    declaration_ = DeclaredCharset(text_);
    spans_ = FindSpans(text_, path_);
    renderAll();
    mended_.clear();  // every control was written anew, not only those in another set
    return true;
}

// Only checks and sets nothing; the first problem found is thrown. The keys are tested before the
// values, so an unknown key is reported as such.
void PageHost::checkValues(const Loaded& loaded, const Assignments& values) {
    // A missing template file first: without it the control defines no keys at all.
    RequireTemplateFile(loaded);
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    RequireDefinedKeys(loaded, keys);
    RequireListedValues(loaded, values);
    RequireUsableConnections(loaded, values);
}

void PageHost::setContents(Loaded& loaded, const std::string& contents) {
    auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get());
    if (!chart) fail("Contents go with a chart control only");
    // The chart must accept the document as its data before the same text is stored as its
    // Contents property.
    if (!chart->TryXmlContents(contents))
        fail("The contents are no content document (<xml><rows>...); make one from a text or CSV file with "
             "\"plotvane import text FILE\", or from a workbook with \"plotvane import sheet FILE\"");
    chart->SetProperty("Contents", contents);
}

void PageHost::setStyles(Loaded& loaded, const Assignments& styles) {
    // Tested before the kind of control, so that a button or snippet can be changed when no styles
    // are given.
    if (styles.empty()) return;
    auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get());
    if (!chart) fail("Style members go with a chart control only");
    SetChartStyles(*chart, styles);
}

// Contents, styles and values are applied to a loaded copy of the control, and the page's text
// changes only in the last step. A failure on the way therefore leaves the page as it was.
void PageHost::set(const std::string& id, const Assignments& values, const std::string& contents, const Assignments& styles) {
    size_t index = indexOf(id);
    Loaded loaded = load(spans_[index]);
    checkValues(loaded, values);
    if (!contents.empty()) setContents(loaded, contents);
    setStyles(loaded, styles);
    for (const auto& [key, value] : values) loaded.control->SetValue(key, value);
    std::string span = regenerate(loaded);
    // The offsets are passed by value, so they survive the reassignment of spans_ inside replace.
    replace(spans_[index].begin, spans_[index].end, span);
}

// Works on a loaded copy and leaves the page alone, so read access is enough. A single value gets
// a line feed after it; without a key, all the control's properties are listed in the form its
// class prints.
std::string PageHost::get(const std::string& id, const std::optional<std::string>& key) {
    Loaded loaded = load(find(id));
    auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get());
    if (key) return (chart ? chart->PrintableValue(*key) : loaded.control->GetValue(*key)) + "\n";
    if (auto* button = dynamic_cast<ButtonDTC*>(loaded.control.get())) return button->CustomProperties()->Dump();
    if (auto* snippet = dynamic_cast<SnippetDTC*>(loaded.control.get())) return snippet->variables()->Dump();
    if (chart) return chart->PrintableProperties();
    return {};
}

std::string PageHost::styles(const std::string& id) {
    Loaded loaded = load(find(id));
    auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get());
    if (!chart) fail(path_ + ": control \"" + id + "\" is no chart, and only charts have style members");
    return ChartStyleListing(*chart);
}

void PageHost::renderAll() {
    // The page is put together once, not once per control: a control's new span changes the
    // offsets of those after it, and reading the spans again after each would cost as much as
    // the controls themselves on a page of many.
    std::string text;
    text.reserve(text_.size());
    size_t copied = 0;
    // Has to be asked before rendering, since afterwards the controls are in the page's set.
    mended_ = controlsInOtherCharset();
    // text_ and spans_ stay unchanged during the loop, so the old offsets hold and an exception
    // leaves the old text in place. With spans at 100 to 200 and 300 to 350 in a text of 400, the
    // pieces 0 to 100, 200 to 300 and 350 to 400 are copied around the two new spans.
    for (const Span& span : spans_) {
        Loaded loaded = load(span);
        text.append(text_, copied, span.begin - copied);
        text += regenerate(loaded);
        copied = span.end;
    }
    text.append(text_, copied);
    text_ = std::move(text);
    renderedWhole_ = true;
    spans_ = FindSpans(text_, path_);
}

// The caller owns the chart, which is released from the loaded control. MakeControl makes a
// ChartDTC for the class "chart", so the cast succeeds once the class has been checked.
std::unique_ptr<ChartDTC> PageHost::chart(const std::string& id) {
    const Span& span = find(id);
    if (span.className != "chart") fail(path_ + ": control \"" + id + "\" is no chart");
    Loaded loaded = load(span);
    auto* chart = dynamic_cast<ChartDTC*>(loaded.control.release());
    return std::unique_ptr<ChartDTC>(chart);
}

// An empty `path` means the page itself, which needs the lock. A page opened for reading can still
// be saved under a path given here.
void PageHost::save(const std::string& path) const {
    // Unlocked, another command may have changed the page since it was read here.
    if (path.empty() && !lock_) fail(path_ + ": the page was read to be looked at, not to be changed");
    std::string target = path.empty() ? path_ : path;
    // An output that is a stream (/dev/null, a FIFO a program reads) takes the page as a stream,
    // as any output named with -o does; its pictures go beside the page, where its addresses find them.
    struct stat standing {};
    // A path that does not exist yet fails the stat and is written as an ordinary file below.
    if (!path.empty() && ::stat(path.c_str(), &standing) == 0 && (S_ISCHR(standing.st_mode) || S_ISFIFO(standing.st_mode))) {
        WriteFileAtomically(path, text_, "page", Durability::Unflushed, Replacing::Output);
        writePictures();
        return;
    }
    // A page that cannot be written leaves its pictures as they were too.
    RequireWritableDocument(target, "page");
    // Pictures go first, so the new text does not reach the disk ahead of the pictures it refers
    // to, and a failure here leaves the page's file unwritten.
    images_.write(target, renderedWhole_);
    WriteFileAtomically(target, text_, "page", Durability::Flushed, Replacing::Document);
}

// Uses the page's own path, not that of the output, and passes false where save passes
// renderedWhole_, even after a full render.
void PageHost::writePictures() const {
    images_.write(path_, false, false);
}

} // namespace pv::page
