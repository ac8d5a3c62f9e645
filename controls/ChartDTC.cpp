/*
 * Joins a chart engine to its stored properties and writes both into a page as markup. The engine
 * is either a child created by the site, for design time, or a free-standing component made by
 * InitObject or Initialize; childCreated_ records which, and several methods act differently by
 * it. Style, contents and selection are handed to the engine, while the other settings stay in
 * customProperties_, which starts from the template file's defaults. Saving goes through
 * WritePropertiesTo, which first moves a clear password into the secret store. Run-time text comes
 * from the template with the properties and the engine's documents defined as its variables.
 */
#include "controls/ChartDTC.h"

#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "base/TextUtil.h"
#include "chart/FormatXml.h"
#include "chart/ImageWriter.h"
#include "chart/StyleValue.h"
#include "controls/ImageGeneration.h"
#include "controls/page/PageMarkup.h"
#include "engine/BuiltinFunctions.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "engine/TemplateLimits.h"
#include "platform/Component.h"
#include "platform/Dialogs.h"
#include "platform/MemoryPropertyStore.h"
#include "platform/MessageBoxes.h"
#include "controls/DatabaseContents.h"
#include "platform/SecretStore.h"

namespace pv {

namespace {

const char* const MarkupWarning = "<!-- Warning: Do not modify the following line -->\r\n";
// GetValue writes this marker and IntitializeFromMarkup searches for it, so the two must stay in
// step.
const std::string_view MarkupStart = "<!--PV3D";
// The length is given because a string built from the literal alone would stop at the zero
// character and be empty.
const std::string NoStyleDefault("\0", 1);

} // namespace

const std::vector<std::string>& ChartDTC::ColorProperties() {
    static const std::vector<std::string> names = {"ForegroundColor", "BackgroundColor",    "ForeColor",
                                                   "BackColor",       "GridColor",          "TagColor",
                                                   "SelectionForeColor", "SelectionBackColor", "hmMinColor",
                                                   "hmMaxColor"};
    return names;
}

ChartDTC::ChartDTC(std::shared_ptr<ControlSite> site)
    : DesignTimeControl(std::move(site), "Plotvane", "AppletID"), customProperties_(NewDictionary()) {}

// Turns a missing engine into a DtcError instead of a null dereference. Methods that can do
// without an engine test engine_ themselves.
chart::ChartApplet& ChartDTC::engine() {
    if (!engine_) throw DtcError(91, "Object variable not set: the chart has no engine yet", "ChartDTC");
    return *engine_;
}

// Needs the site's child as well as design mode, so an engine made by InitObject or Initialize
// does not count. A site that fails to answer is taken as not designing.
bool ChartDTC::designed() {
    try {
        return site().designMode() && childCreated_;
    } catch (const DtcError&) {
        return false;
    }
}

// The site measures in twips and the engine in pixels: 4800 twips at 15 per pixel give 320. The
// lower bounds of 1 prevent a division by zero and an engine without width or height.
void ChartDTC::sizeEngine() {
    if (!engine_) return;
    int tpp = std::max(1, site().twipsPerPixel());
    engine_->setSize(std::max(1, site().widthTwips() / tpp), std::max(1, site().heightTwips() / tpp));
}

// Does nothing once an engine exists, so callers may use it freely before touching the engine. If
// the child is of another class, the cast leaves engine_ null and the call throws with
// childCreated_ still unset.
void ChartDTC::ensureDesignTimeChild() {
    if (engine_) return;
    engine_ = std::dynamic_pointer_cast<chart::ChartApplet>(site().createChild("diagram", chart::ChartApplet::ClassId));
    if (!engine_) throw DtcError(ErrTypeMismatch, "The child \"diagram\" is no chart engine", "ChartDTC");
    childCreated_ = true;
    IniModule::LoadEngineResources(*engine_);
    engine_->UseSampleDiagram();
    engine_->UseSampleContents();
    engine_->setVisible(true);
    sizeEngine();
}

void ChartDTC::Resize() {
    ensureDesignTimeChild();
    sizeEngine();
}

DictionaryRef ChartDTC::defaults() const { return IniModule::LoadSectionVariables(TemplateFile, "PROPERTY"); }

// Replaces the whole property dictionary with fresh defaults, so settings made earlier are lost.
// In design mode the engine must exist before this is called.
void ChartDTC::commonSetup() {
    nameNewControl();
    if (designed()) engine().UseSampleContents();
    customProperties_ = defaults();
}

void ChartDTC::InitNew() {
    ensureDesignTimeChild();
    engine().SetDiagramClass(engine().getCharts().front());
    commonSetup();
    Refresh();
}

// Restores in a fixed order: the engine, the style, the default properties with the stored ones
// over them, then the contents and the selection. The setters used on the way notify the site as
// they would for a change by the author.
void ChartDTC::ReadPropertiesFrom(PropertyStore& store) {
    ensureDesignTimeChild();
    storedId_ = store.ReadProperty("AppletID", "");
    // The engine's present style is the default, so a store without one leaves the style as it is.
    xmlStyle(store.ReadProperty("XmlStyle", engine().xmlStyle()));
    // The sample goes in before the stored contents are tried, so a design-time chart still has
    // something to draw when those are refused.
    if (designed()) engine().UseSampleContents();
    customProperties_ = defaults();
    customProperties_->readFrom(store, customProperties_.get());
    const std::string& password = customProperties_->atGet(PasswordKey);
    // Remembers that the password came in clear from the page. protectPassword then will not let
    // it replace a stored one, and tells the author that it was exposed.
    clearPasswordRead_ = !password.empty() && !SecretStore::IsReference(password);
    const std::string& contents = customProperties_->atGet("Contents");
    // Stored contents that are no document leave the engine's contents as they were.
    TryXmlContents(contents);
    // -1 means no selection; GetRuntimeHTML writes a row or column from 0 up.
    ColSelection(MiscModule::SafeInt(store.ReadProperty("ColSelection", "-1")));
    RowSelection(MiscModule::SafeInt(store.ReadProperty("RowSelection", "-1")));
    Refresh();
}

// Replaces a clear password in the properties by a reference to the secret store. An empty
// password or one that is already a reference needs no work, so repeated saving stores it once.
void ChartDTC::protectPassword() {
    const std::string password = customProperties_->atGet(PasswordKey);
    if (password.empty() || SecretStore::IsReference(password)) return;
    // A password the page held is not to replace one the author stored for the same login; one
    // typed in now is.
    const std::string connection = ChartConnectionText(*this), user = GetProperty("DBHTMLUSERNAME");
    SecretStore::Stored stored = SecretStore::Put(connection, user, password,
                                                  clearPasswordRead_ ? SecretStore::Existing::Keep : SecretStore::Existing::Replace);
    // Throws before the property is changed, so the clear password stays in the dictionary and the
    // author can choose between the two.
    if (stored.outcome == SecretStore::Outcome::Kept)
        throw DtcError(ErrInvalidPropertyValue,
                       "The page holds a database password for the chart " + appletID() + " in clear, and it differs from "
                       "the one the secret store keeps for the same connection and user. The stored one is kept and the "
                       "page is left as it is. To use the page's, store it with \"plotvane db password\" for the "
                       "connection and user; to use the stored one, give the chart DBHTMLUPASSWORD=" + stored.reference,
                       "Database");
    const std::string reference = stored.reference;
    customProperties_->atPut(PasswordKey, reference, false);
    // A password that did not come from the page is stored without a message. The flag is cleared
    // before the message appears, so the notice is given once.
    if (!clearPasswordRead_) return;
    clearPasswordRead_ = false;
    messageBoxes().show("",
                        "The database password of the chart " + appletID() + " was in the page, where every visitor "
                        "can read it: it is now kept in " + SecretStore::StoreFile() + ", and the page holds only a "
                        "reference to it.",
                        MsgIcon::Exclamation, MsgButtons::OK);
}

// An empty password is shown as empty, so a reader can still see that none is set.
std::string ChartDTC::PrintableValue(const std::string& key) const {
    const std::string& value = GetProperty(key);
    return key == PasswordKey && !value.empty() ? MaskedSecret : value;
}

std::string ChartDTC::PrintableProperties() const {
    // The mask is put into a copy, not into the chart's own properties.
    Dictionary shown = *customProperties_;
    if (!shown.atGet(PasswordKey).empty()) shown.atPut(PasswordKey, MaskedSecret, false);
    return shown.Dump();
}

void ChartDTC::WritePropertiesTo(PropertyStore& store) {
    // Comes first because it may throw: nothing has been written to the store by then. It also
    // changes the property that writeTo stores below.
    protectPassword();
    store.WriteProperty("AppletID", storedId_, "");
    // "XmlStyle" is always stored: its default is a text no style document can be.
    store.WriteProperty("XmlStyle", engine().xmlStyle(), NoStyleDefault);
    store.WriteProperty("ColSelection", std::to_string(engine().ColSelection()), "-1");
    store.WriteProperty("RowSelection", std::to_string(engine().RowSelection()), "-1");
    customProperties_->writeTo(store, defaults().get());
}

// In design mode the engine is hidden while class and sample contents change, so the steps between
// are not seen. Outside it, the contents are left alone.
void ChartDTC::DiagramClass(const std::string& name) {
    if (designed()) {
        engine().setVisible(false);
        engine().SetDiagramClass(name);
        engine().UseSampleContents();
        engine().Refresh();
        engine().setVisible(true);
    } else {
        engine().SetDiagramClass(name);
        engine().Refresh();
    }
    notify("DiagramClass");
}

void ChartDTC::xmlStyle(const std::string& style) {
    engine().setXmlStyle(style);
    Refresh();
    notify("XmlStyle");
}

void ChartDTC::XmlContents(const std::string& contents) {
    engine().setXmlContents(contents);
    contentsTaken();
}

// Unlike XmlContents, reports refused contents by returning false, and then neither refreshes nor
// notifies.
bool ChartDTC::TryXmlContents(const std::string& contents) {
    if (!engine().trySetXmlContents(contents)) return false;
    contentsTaken();
    return true;
}

void ChartDTC::contentsTaken() {
    Refresh();
    notify("XmlContents");
}

void ChartDTC::RowSelection(int16_t row) {
    engine().RowSelection(row);
    notify("RowSelection");
}

void ChartDTC::ColSelection(int16_t col) {
    engine().ColSelection(col);
    notify("ColSelection");
}

int32_t ChartDTC::GetColor(const std::string& property) {
    return MiscModule::ColorFromHex(getStyles().text(property));
}

void ChartDTC::SetColor(const std::string& property, int32_t color) {
    getStyles().set(property, MiscModule::ColorToHex(color));
    Refresh();
    notify(property);
}

// Reads the number before the first percent sign: "75%" gives 75, while "75" without the sign
// gives 0.
double ChartDTC::ratio(const char* key) const {
    const std::string& value = customProperties_->atGet(key);
    size_t percent = value.find('%');
    if (percent == std::string::npos) return 0;
    return MiscModule::SafeDouble(value.substr(0, percent));
}

// Zero or less removes the entry instead of storing a percentage. The key names the stored entry;
// the property is the name passed to notify.
void ChartDTC::setRatio(const char* key, const char* property, double percent) {
    if (percent <= 0)
        customProperties_->removeKey(key);
    else
        customProperties_->atPut(key, chart::FormatDouble(percent) + "%", false);
    notify(property);
}

// Acts on the site's child alone; a free-standing engine is not redrawn from here.
void ChartDTC::Refresh() {
    if (childCreated_ && engine_) engine_->Refresh();
}

// The engine gets a placeholder and the property of that name gets the URL, so the address itself
// is kept in one place.
void ChartDTC::SetBackgroundURL(const std::string& url) {
    if (engine_) engine_->setBackgroundImageURL("$(BGIMAGE)");
    SetProperty("BGIMAGE", url);
}

// Returns the constants whose keys begin with the prefix, with the prefix and the one character
// after it cut off: for "DIAGRAMTYPE", the key "DIAGRAMTYPE.x" becomes "x". The section is read
// once and cached, while the table is new at each call. A key equal to the prefix becomes the
// empty key.
DictionaryRef ChartDTC::GetLookupTable(const std::string& prefix) {
    if (!lookupCache_) lookupCache_ = IniModule::LoadSectionVariables(TemplateFile, "CONSTANT");
    DictionaryRef table = NewDictionary();
    for (int i = 0; i < lookupCache_->Count(); ++i) {
        const std::string& key = lookupCache_->keyAtIndex(i);
        if (key.compare(0, prefix.size(), prefix) != 0 || key.size() < prefix.size()) continue;
        table->atPut(key.substr(std::min(key.size(), prefix.size() + 1)), lookupCache_->valueAtIndex(i), false);
    }
    return table;
}

std::string ChartDTC::GetInstallPath() const { return IniModule::InstallFolder(); }

std::string ChartDTC::GetCustomTemplate() {
    if (customTemplate_.empty()) customTemplate_ = "SOURCE";
    return customTemplate_;
}

// Goes through WritePropertiesTo, so merely asking for the bytes can store a password, show its
// message or throw.
std::string ChartDTC::GetPropertiesBytes() {
    MemoryPropertyStore fresh;
    WritePropertiesTo(fresh);
    return ToHex(fresh.toBytes());
}

void ChartDTC::SetPropertiesBytes(const std::string& hex) {
    MemoryPropertyStore fresh;
    auto bytes = FromHex(hex);
    if (!bytes) throw DtcError(ErrTypeMismatch, "Type mismatch: the property data is no hexadecimal text", "ChartDTC");
    fresh.fromBytes(*bytes);
    ReadPropertiesFrom(fresh);
}

std::string ChartDTC::GetValue() {
    return MarkupWarning + std::string(MarkupStart) + GetPropertiesBytes() + "-->\r\n" + GetRuntimeText();
}

// The data runs from the marker to the next "-->", which hexadecimal text cannot contain. Markup
// without either of them leaves the chart unchanged.
void ChartDTC::IntitializeFromMarkup(const std::string& markup) {
    size_t start = markup.find(MarkupStart);
    if (start == std::string::npos) return;
    size_t close = markup.find("-->", start);
    if (close == std::string::npos) return;
    size_t from = start + MarkupStart.size();
    SetPropertiesBytes(markup.substr(from, close > from ? close - from : 0));
}

// Makes an engine outside the site's children. childCreated_ stays false, so the chart does not
// count as designed and Refresh passes it by.
void ChartDTC::InitObject() {
    if (engine_) return;
    engine_ = ComponentFactory::CreateAs<chart::ChartApplet>(chart::ChartApplet::ClassId);
    sizeEngine();
    commonSetup();
}

// Loads the engine from a file and, unlike InitObject, leaves the name and the custom properties
// as they are.
void ChartDTC::Initialize(const std::string& path) {
    if (engine_) return;
    engine_ = ComponentFactory::CreateAs<chart::ChartApplet>(chart::ChartApplet::ClassId);
    sizeEngine();
    engine_->Load(path);
}

void ChartDTC::DestroyObject() {
    if (!engine_) return;
    // The site is asked to remove what it created itself; a free-standing engine is just released.
    // With both members reset, any of the creating methods can start again.
    if (childCreated_) site().removeChild("diagram");
    engine_.reset();
    childCreated_ = false;
}

void ChartDTC::About() { dialogs().showAbout(); }

std::string ChartDTC::Picture() {
    // The site's size may have changed since the engine was last sized, so the methods that draw
    // or map the chart size it first.
    sizeEngine();
    return chart::ImImageWriter().encode(*engine().getChartImage());
}

// Builds one CHART element for each catalogue entry whose name does not begin with "fsdt". With no
// entries left the result is empty, without the xml element around it.
std::string ChartDTC::XmlCharts() {
    DictionaryRef types = GetLookupTable("DIAGRAMTYPE");
    std::string elements;
    for (int i = 0; i < types->Count(); ++i) {
        const std::string& name = types->keyAtIndex(i);
        if (name.rfind("fsdt", 0) == 0) continue;
        const std::string& value = types->valueAtIndex(i);
        // Class, value and group; anything after the third comma is ignored.
        std::string parts[3];
        size_t start = 0;
        for (int p = 0; p < 3; ++p) {
            if (start > value.size())
                throw DtcError(ErrIndexOutOfRange,
                               "Subscript out of range: the chart class catalogue entry \"" + name + "\" (section \"CONSTANT\" of " +
                                   TemplateFile + ") is \"" + value + "\", not class, value and group",
                               "ChartDTC");
            size_t comma = value.find(',', start);
            parts[p] = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Without a further comma, start moves past the end, so the next part throws: "a,b"
            // fails at the third part, as start is 4 and the size 3. "a,b," passes with an empty
            // group, because start 4 equals the size.
            start = comma == std::string::npos ? value.size() + 1 : comma + 1;
        }
        elements += "<CHART CLASS=\"" + parts[0] + "\" VALUE=\"" + parts[1] + "\" GROUP=\"" + parts[2] + "\"/>";
    }
    return elements.empty() ? std::string() : "<xml>" + elements + "</xml>";
}

// Each event gives five fields joined by "|", and events are separated by a space. The fields are
// URL-encoded to keep these separators apart from the text.
std::string ChartDTC::EventList() {
    DictionaryRef events = IniModule::LoadSectionVariables(TemplateFile, "EVENTS");
    std::string list;
    for (int i = 0; i < events->Count(); ++i) {
        const std::string& event = events->keyAtIndex(i);
        const std::string& entry = GetProperty(event);
        const std::string& checked = GetProperty(event + "Checked");
        // Text of spaces and tabs counts as empty. A source or target alone does not bring an
        // event into the list.
        if (entry.find_first_not_of(" \t") == std::string::npos && checked.find_first_not_of(" \t") == std::string::npos)
            continue;
        if (!list.empty()) list += ' ';
        list += UrlEncode(event) + "|" + UrlEncode(entry) + "|" + UrlEncode(checked) + "|" +
                UrlEncode(GetProperty(event + "Source")) + "|" + UrlEncode(GetProperty(event + "Target"));
    }
    return list;
}

void ChartDTC::requireEmbeddable(size_t embedded) {
    // The documents go into one line of the page's run-time text; a larger one is refused for its
    // size here, rather than by the template run that would stop on it.
    const size_t limit = TemplateLimits::MaxTextSize - (size_t(64) << 10);
    if (imageTag_.empty() && embedded > limit)
        throw DtcError(ErrOverflow,
                       "The chart's content document is too large for a page: written into it, the chart's documents take " +
                           std::to_string(embedded) + " bytes, and at most " + std::to_string(limit) + " fit",
                       "ChartDTC");
}

// Makes the size check without running the template. The documents are measured after FormatXml,
// because that is the form written into the page.
void ChartDTC::RequireEmbeddable() {
    if (imageTag_.empty())
        requireEmbeddable(engine().FormatXml(engine().XmlContents(), true).size() +
                          engine().FormatXml(engine().xmlStyle(), true).size());
}

// Fills the template with the custom properties first and the chart's computed values after them.
// The engine must exist, since its style and selection are read without a test.
std::string ChartDTC::GetRuntimeHTML(const std::string& objectID) {
    IniSection section;
    section.SetVariables(*customProperties_);
    section.Read(TemplateFile, "TEMPLATE");
    defineSize(section);
    section.Define("APPLETID", objectID);
    section.Define("XmlCharts", XmlCharts());
    section.Define("CUSTOMDAT", GetCustomTemplate());
    section.Define("EventList", EventList());
    if (childCreated_) {
        // A site that cannot tell its visibility does not stop the page: the chart is then written
        // as visible.
        std::string visible = "True";
        try {
            visible = site().visible() ? "True" : "False";
        } catch (const DtcError&) {
        }
        section.Define("Visible", visible);
    }
    section.Define("XmlStyle", engine().FormatXml(engine().xmlStyle(), true));
    // Takes the contents from the custom properties, already set as variables, and puts the
    // formatted text in their place.
    section.Define("Contents", engine().FormatXml(section.Find("Contents"), true));
    // Must come after both documents are defined and before GetContents runs the template.
    requireEmbeddable(section.Find("Contents").size() + section.Find("XmlStyle").size());
    if (engine().ColSelection() >= 0) section.Define("COLSELECTION", std::to_string(engine().ColSelection()));
    if (engine().RowSelection() >= 0) section.Define("ROWSELECTION", std::to_string(engine().RowSelection()));
    // The picture's tag holds the chart's own texts: written as they are, never run as template text.
    if (!imageTag_.empty()) section.Define("IMAGETAG", chart::InertForTemplates(imageTag_));
    return section.GetContents();
}

// The map's name, the id followed by "_map", is what GetImageTag refers to in usemap. Without a
// link there is no map at all.
std::string ChartDTC::GetImageMap(const std::string& id, const std::string& href, const std::string& target) {
    if (href.empty()) return {};
    sizeEngine();
    return "<MAP name=" + id + "_map>\r\n" + engine().GetImageMap(href, target) + "</MAP>\r\n";
}

// Gives the areas without a MAP element around them, which is left to the caller.
std::string ChartDTC::ImageMapAreas(const std::string& href, const std::string& target) {
    sizeEngine();
    return engine().GetImageMap(href, target, true);
}

// For the id "c1" with a link, the map "c1_map" comes first and the image refers to it as
// "#c1_map". Without a link both the map and the reference are left out.
std::string ChartDTC::GetImageTag(const std::string& id, const std::string& imgsrc, const std::string& href,
                                  const std::string& target) {
    std::string tag = GetImageMap(id, href, target) + "<IMG SRC=\"" + imgsrc + "\" id=" + id + " name=" + id;
    if (!href.empty()) tag += " usemap=\"#" + id + "_map\" border=0";
    return tag + ">\r\n";
}

std::vector<uint8_t> ChartDTC::GetImageBytes(const std::string& imgfmt) {
    auto writer = ComponentFactory::CreateAs<chart::ImImageWriter>(chart::ImImageWriter::ClassId);
    writer->setImageFormat(imgfmt);
    sizeEngine();
    std::string bytes = writer->encode(*engine().getChartImage());
    // The encoded picture comes as a string used as a byte buffer; the copy goes by its length, so
    // zero bytes within it are kept.
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Either the display property or the current image method is enough. Since case counts, "image"
// does not match "IMAGE".
bool ChartDTC::ShowsAsImage() {
    // Compared as section "TEMPLATE" compares them: exactly.
    return GetProperty("DISPLAYAS") == "IMAGE" || CurrentImageMethod() == "IS";
}

chart::ChartDescription ChartDTC::Describe() {
    sizeEngine();
    return engine().Describe();
}

// The picture's format is set from imgfmt, before saving; this method does not look at the ending
// of the file name.
void ChartDTC::SaveAs(const std::string& fname, const std::string& imgfmt) {
    auto writer = ComponentFactory::CreateAs<chart::ImImageWriter>(chart::ImImageWriter::ClassId);
    writer->setImageFormat(imgfmt);
    sizeEngine();
    writer->SaveToFile(*engine().getChartImage(), fname);
}

} // namespace pv
