#pragma once
// The button control: a push button in the page that performs an action on a chart. Its settings
// are custom properties defined by section "PROPERTY" of "BUTTON.DAT"; its run-time text is
// section "TEMPLATE" of that file.

#include "controls/DesignTimeControl.h"
#include "engine/Dictionary.h"

namespace pv {

class ButtonDTC : public DesignTimeControl {
public:
    explicit ButtonDTC(std::shared_ptr<ControlSite> site);

    void InitNew() override;
    void ReadPropertiesFrom(PropertyStore& store) override;
    void WritePropertiesTo(PropertyStore& store) override;
    std::vector<std::string> PropertyPages() const override { return {"ButtonProperties"}; }
    std::string GetRuntimeText() override;
    std::string templateFile() const override;
    std::vector<std::string> definedKeys() const override;

    std::string buttonID() { return resolveId(); }
    void buttonID(const std::string& id) { writeId(id); }

    // "LABEL" is stored with every space as "&nbsp;" and read back with spaces.
    std::string GetValue(const std::string& key) override;
    void SetValue(const std::string& key, const std::string& value) override;

    DictionaryRef CustomProperties() const { return customProperties_; }
    void CustomProperties(const DictionaryRef&) { notify("CustomProperties"); }
    void FireCustomPropertyChange() { notify("CustomProperties"); }

    // The design-time button's caption.
    const std::string& caption() const { return caption_; }

private:
    void loadDefaults();

    DictionaryRef customProperties_;
    std::string caption_ = "Update";
};

} // namespace pv
