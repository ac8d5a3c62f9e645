#include "controls/page/PageControls.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/TextUtil.h"
#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/DatabaseContents.h"
#include "controls/EditorSpec.h"
#include "controls/SnippetDTC.h"
#include "controls/page/PageCharset.h"
#include "controls/page/PageMarkup.h"
#include "engine/IniModule.h"
#include "platform/Database.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <filesystem>

#include <cerrno>

namespace pv::page {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "page"); }

// Counts the message boxes a control shows while it makes its run-time text, passing them on.
class CountingBoxes : public MessageBoxes {
public:
    explicit CountingBoxes(std::shared_ptr<MessageBoxes> next) : next_(std::move(next)) {}
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon icon, MsgButtons buttons) override {
        ++shown;
        return next_->show(title, text, icon, buttons);
    }
    int shown = 0;

private:
    std::shared_ptr<MessageBoxes> next_;
};

// Installs message boxes for the calling thread until the end of a scope, however it ends, then
// puts the thread's previous ones back: pages rendered side by side count their own boxes.
class InstalledBoxes {
public:
    explicit InstalledBoxes(std::shared_ptr<MessageBoxes> boxes) : previous_(setThreadMessageBoxes(std::move(boxes))) {}
    ~InstalledBoxes() { setThreadMessageBoxes(previous_); }
    InstalledBoxes(const InstalledBoxes&) = delete;
    InstalledBoxes& operator=(const InstalledBoxes&) = delete;

private:
    std::shared_ptr<MessageBoxes> previous_;
};

} // namespace

LoadedControl MakeControl(const std::string& className, const std::string& id, int width, int height,
                          std::function<bool(const std::string&)> taken, bool designMode) {
    LoadedControl loaded;
    loaded.className = className;
    loaded.site = std::make_shared<PageSite>(id, width, height, std::move(taken), designMode);
    if (className == "button")
        loaded.control = std::make_unique<ButtonDTC>(loaded.site);
    else if (className == "snippet")
        loaded.control = std::make_unique<SnippetDTC>(loaded.site);
    else if (className == "chart")
        loaded.control = std::make_unique<ChartDTC>(loaded.site);
    else
        fail("Unknown control class \"" + className + "\"");
    return loaded;
}

void RequireTemplateFile(const LoadedControl& loaded) {
    std::string file = loaded.control->templateFile();
    if (!IniModule::LocateTemplate(file).empty()) return;
    std::string searched;
    for (const std::string& folder : IniModule::TemplateFolders()) {
        std::error_code ec;
        std::string shown = std::filesystem::absolute(folder.empty() ? "." : folder, ec).lexically_normal().string();
        if (ec) shown = folder;
        if (folder.empty()) shown = "the current folder " + shown;
        searched += (searched.empty() ? "" : ", ") + shown;
    }
    fail("Control \"" + loaded.site->name() + "\" cannot make its run-time text: its template file " + file +
         " is in none of " + searched + " (set the installation folder, setting Default PATH)");
}

void RequireDefinedKeys(const LoadedControl& loaded, const std::vector<std::string>& keys) {
    std::vector<std::string> defined = loaded.control->definedKeys();
    for (const std::string& key : keys) {
        if (std::find(defined.begin(), defined.end(), key) != defined.end()) continue;
        std::string list = JoinTexts(defined);
        throw DtcError(ErrNoSuchProperty,
                       "Control \"" + loaded.site->name() + "\" has no key \"" + key + "\"; its keys are: " +
                           (list.empty() ? "(none)" : list),
                       "page");
    }
}

std::vector<std::string> ListedValues(const LoadedControl& loaded, const std::string& key) {
    const std::string file = loaded.control->templateFile();
    // The customizer's entry for the key, when it offers a list.
    if (IniModule::LocateTemplate(file).empty()) return {};
    DictionaryRef specs = IniModule::LoadSectionVariables(file, "ADVANCED_SPEC");
    std::vector<std::string> choices = ParseEditorSpec(specs->atGet(key + "_SPEC")).choices;
    if (!choices.empty()) return choices;
    // The list the template names after the key's plural ("ACTIONS" for "ACTION"), read as the
    // choices of an entry without a caption.
    std::string list = IniModule::LoadSectionVariables(file, "PROPERTY")->atGet(key + "S");
    return list.empty() ? std::vector<std::string>{} : ParseEditorSpec("," + list).choices;
}

void RequireListedValues(const LoadedControl& loaded, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        std::vector<std::string> listed = ListedValues(loaded, key);
        if (listed.empty() || std::find(listed.begin(), listed.end(), value) != listed.end()) continue;
        throw DtcError(ErrInvalidPropertyValue,
                       "Control \"" + loaded.site->name() + "\": \"" + value + "\" is no value of " + key + "; it takes " +
                           JoinTexts(listed),
                       "page");
    }
}

LoadedControl LoadSpan(const Span& span, const std::string& pagePath, std::function<bool(const std::string&)> taken,
                       bool designMode) {
    // FindSpans has checked the class, the size and the property data.
    LoadedControl loaded = MakeControl(span.className, span.id, span.width, span.height, std::move(taken), designMode);
    try {
        loaded.site->properties().fromBytes(span.properties);
    } catch (const DtcError& e) {
        fail(pagePath + ", line " + std::to_string(span.line) + ": " + e.description());
    }
    loaded.control->ReadProperties();
    // The designer draws the chart as the page's pictures are drawn.
    if (auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get()); chart && chart->getChart())
        chart->getChart()->setImageFolders(ImageFoldersOf(pagePath));
    return loaded;
}

void RequireUsableConnections(const LoadedControl& loaded, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        if (key != "DBHTMLCONNECTION" || TrimSpaces(value).empty()) continue;
        try {
            ParseDatabaseAddress(chart::Cp1252ToUtf8(value), {});
        } catch (const DtcError& e) {
            throw DtcError(ErrInvalidPropertyValue, "Control \"" + loaded.site->name() + "\": " + e.description(), "page");
        }
    }
}

std::string RegenerateSpan(LoadedControl& loaded, PageImages& images, const std::string& charset) {
    RequireTemplateFile(loaded);
    CharsetEncoder page(charset);
    std::string id = loaded.site->name();
    auto* chart = dynamic_cast<ChartDTC*>(loaded.control.get());
    auto counting = std::make_shared<CountingBoxes>(currentMessageBoxes());
    std::string runtime;
    try {
        // A chart fed by a query shows the data of this moment, and the page keeps it.
        if (chart && HasDatabaseQuery(*chart)) {
            const std::string document = QueryContents(*chart, images.pageFolder());
            chart->TryXmlContents(document);
            chart->SetProperty("Contents", document);
        }
        loaded.site->properties().clear();
        loaded.control->WriteProperties();
        if (chart) images.prepare(*chart, id);
        // A query's data too large for the page is said here, as the query's failures are, rather
        // than by the run-time text's message box.
        if (chart && HasDatabaseQuery(*chart)) chart->RequireEmbeddable();
        InstalledBoxes installed(counting);
        runtime = loaded.control->IProvideRuntimeText_GetRuntimeText();
    } catch (const DtcError& e) {
        // Said of the control, so that a page of many tells which one.
        throw DtcError(e.number(), "Control \"" + id + "\": " + e.description(), e.source());
    }
    if (counting->shown > 0) fail("Control \"" + id + "\" could not make its run-time text");
    runtime = SystemTextToPage(runtime, page);

    Span span;
    span.className = loaded.className;
    span.id = id;
    span.width = loaded.site->width();
    span.height = loaded.site->height();
    span.properties = loaded.site->properties().toBytes();
    if (runtime.find(EndMarker(id)) != std::string::npos)
        fail("The run-time text of control \"" + id + "\" holds its own end marker");
    return StartMarker(span) + runtime + EndMarker(id);
}

} // namespace pv::page
