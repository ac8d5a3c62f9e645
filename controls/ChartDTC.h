#pragma once
// The chart control: a chart engine that draws the chart, and custom properties (keys and
// defaults from section "PROPERTY" of "DIAGRAM.DAT") for everything only the run-time templates
// use. It saves itself in the host's property store, as hexadecimal text and as a markup
// comment, and makes its run-time text, image, image map and image tag.

#include "chart/ChartApplet.h"
#include "controls/DesignTimeControl.h"
#include "engine/Dictionary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pv {

class ChartDTC : public DesignTimeControl {
public:
    static constexpr const char* TemplateFile = "DIAGRAM.DAT";
    // The colour properties, each kept in the styles object's member of the same name.
    static const std::vector<std::string>& ColorProperties();

    explicit ChartDTC(std::shared_ptr<ControlSite> site);

    // Host life cycle.
    void InitNew() override;
    void ReadPropertiesFrom(PropertyStore& store) override;
    void WritePropertiesTo(PropertyStore& store) override;
    void Resize();
    // "StandardColor" is the host's own page for the colour properties.
    std::vector<std::string> PropertyPages() const override {
        return {"Styles", "ChartStyles", "ChartPresentation", "TableStyles", "StandardColor",
                "Format",  "Custom",      "Contents",          "Events"};
    }

    std::string appletID() { return resolveId(); }
    void appletID(const std::string& id) { writeId(id); }

    std::string DiagramClass() { return engine().DiagramClass(); }
    void DiagramClass(const std::string& name);
    std::string xmlStyle() { return engine().xmlStyle(); }
    void xmlStyle(const std::string& style);
    std::string XmlContents() { return engine().XmlContents(); }
    void XmlContents(const std::string& contents);
    // As XmlContents, but a text that is no content document gives false and changes nothing.
    bool TryXmlContents(const std::string& contents);
    int16_t RowSelection() { return engine().RowSelection(); }
    void RowSelection(int16_t row);
    int16_t ColSelection() { return engine().ColSelection(); }
    void ColSelection(int16_t col);
    int32_t GetColor(const std::string& property);
    void SetColor(const std::string& property, int32_t color);
    double HeightRatio() const { return ratio("HEIGHT"); }
    void HeightRatio(double percent) { setRatio("HEIGHT", "HeightRatio", percent); }
    double WidthRatio() const { return ratio("WIDTH"); }
    void WidthRatio(double percent) { setRatio("WIDTH", "WidthRatio", percent); }
    DictionaryRef CustomProperties() const { return customProperties_; }
    void CustomProperties(const DictionaryRef&) { notify("CustomProperties"); }

    chart::ChartApplet* getDiagram() { return engine_.get(); }
    chart::ChartApplet* getChart() { return engine_.get(); }
    chart::ChartStyles& getStyles() { return engine().getStyles(); }
    void Refresh();
    void UseSampleContents() { engine().UseSampleContents(); }
    bool hasDesignTimeChild() const { return childCreated_; }

    std::vector<std::string> GetPropertyKeys() const { return customProperties_->GetKeys(); }
    std::string GetProperty(const std::string& key) const { return customProperties_->atGet(key); }
    // The custom property of the database password: in a page only a reference to the secret
    // store (platform/SecretStore.h).
    static constexpr const char* PasswordKey = "DBHTMLUPASSWORD";
    // The custom properties, or one, as they may be shown: a password masked.
    std::string PrintableProperties() const;
    std::string PrintableValue(const std::string& key) const;
    void SetProperty(const std::string& key, const std::string& value) { customProperties_->atPut(key, value, false); }
    void SetBackgroundURL(const std::string& url);
    DictionaryRef GetLookupTable(const std::string& prefix);
    std::string templateFile() const override { return TemplateFile; }
    std::vector<std::string> definedKeys() const override { return defaults()->GetKeys(true); }
    std::string advancedSpecSection() const { return "ADVANCED_SPEC"; }
    std::string constSpecSection() const { return "CONSTANT"; }
    std::string GetInstallPath() const;
    std::string GetCustomTemplate();
    void SetCustomTemplate(const std::string& name) { customTemplate_ = name; }

    std::string GetPropertiesBytes();
    void SetPropertiesBytes(const std::string& hex);
    // The markup form: a warning comment, "<!--PV3D" with the hexadecimal properties, then the run-time text.
    std::string GetValue();
    void SetValue(const std::string& markup) { IntitializeFromMarkup(markup); }
    void IntitializeFromMarkup(const std::string& markup);
    // Values by key go to the custom properties (the page host's way of setting a chart).
    std::string GetValue(const std::string& key) override { return GetProperty(key); }
    void SetValue(const std::string& key, const std::string& value) override { SetProperty(key, value); }

    void InitObject();
    void Initialize(const std::string& path);
    void DestroyObject();
    void FireCustomPropertyChange() { notify("CustomProperties"); }
    void FireDummyPropertyChange() { notify("DummyProperty"); }
    void SetFocus() {}
    // Shows the about dialog, which holds the installation's image generation switch.
    void About();

    // The picture of the control: the engine's drawing at the control's size, as PNG bytes.
    std::string Picture();

    // Run-time text and images.
    std::string GetRuntimeText() override { return GetRuntimeHTML(appletID()); }
    std::string GetRuntimeHTML(const std::string& objectID);
    std::string GetImageMap(const std::string& id, const std::string& href, const std::string& target);
    std::string GetImageTag(const std::string& id, const std::string& imgsrc, const std::string& href,
                            const std::string& target);
    // The areas of the image map in lower case, as HTML5 pages write their markup (the page host's picture form).
    std::string ImageMapAreas(const std::string& href, const std::string& target);
    std::vector<uint8_t> GetImageBytes(const std::string& imgfmt);
    void SaveAs(const std::string& fname, const std::string& imgfmt);
    // Whether the page shows the chart as a picture: the installation's image method is "IS" or
    // the chart's "DISPLAYAS" is "IMAGE".
    bool ShowsAsImage();
    // The picture form's text (image, map, description), which section "TEMPLATE" finds as
    // "IMAGETAG"; empty for the script form. Set by the page that writes the picture.
    void SetImageTag(std::string text) { imageTag_ = std::move(text); }
    // The chart's name and data for readers who cannot see it, at the control's size and state.
    chart::ChartDescription Describe();
    // The chart class catalogue of the template's "DIAGRAMTYPE" constants.
    std::string XmlCharts();
    // Throws DtcError when the chart's documents, written into a page's run-time text, would not
    // fit there (a chart shown as a picture writes none).
    void RequireEmbeddable();
    // The run-time events that do something, for the browser run-time: for each event of the
    // template's section "EVENTS" with a script entry or a document to show,
    // "name|entry|checked|address|target", each part URL-encoded; the events apart by blanks.
    std::string EventList();

private:
    void requireEmbeddable(size_t embedded);
    // A password the page would carry in clear goes to the secret store, with a warning; the
    // page keeps a reference to it. A query moves it before it runs (DatabaseContents.h).
    void protectPassword();
    friend void ProtectChartPassword(ChartDTC& chart);
    // The page read carried a password in clear: moving it says so.
    bool clearPasswordRead_ = false;
    chart::ChartApplet& engine();
    void ensureDesignTimeChild();
    bool designed();
    void commonSetup();
    DictionaryRef defaults() const;
    void sizeEngine();
    double ratio(const char* key) const;
    void setRatio(const char* key, const char* property, double percent);
    void contentsTaken();

    std::shared_ptr<chart::ChartApplet> engine_;
    std::string imageTag_;
    bool childCreated_ = false;
    DictionaryRef customProperties_;
    DictionaryRef lookupCache_;
    std::string customTemplate_;
};

} // namespace pv
