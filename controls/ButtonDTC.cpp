/*
 * Keeps a button's settings in one dictionary and makes its page text from them. The template file
 * gives the defaults; reading lays the stored values over them, writing passes them along for
 * comparison, and GetRuntimeText runs the template with the settings as variables.
 */
#include "controls/ButtonDTC.h"

#include "base/TextUtil.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "platform/PropertyStore.h"

namespace pv {

namespace {
const char* const TemplateFile = "BUTTON.DAT";
}

ButtonDTC::ButtonDTC(std::shared_ptr<ControlSite> site)
    : DesignTimeControl(std::move(site), "PVButton", "ButtonID"), customProperties_(NewDictionary()) {}

void ButtonDTC::loadDefaults() { customProperties_ = IniModule::LoadSectionVariables(TemplateFile, "PROPERTY"); }

void ButtonDTC::InitNew() {
    nameNewControl();
    loadDefaults();
}

void ButtonDTC::ReadPropertiesFrom(PropertyStore& store) {
    storedId_ = store.ReadProperty("ButtonID", "");
    loadDefaults();
    // The dictionary serves as its own defaults, so loadDefaults() must have filled it first.
    customProperties_->readFrom(store, customProperties_.get());
    caption_ = GetValue("LABEL");
}

void ButtonDTC::WritePropertiesTo(PropertyStore& store) {
    store.WriteProperty("ButtonID", storedId_, "");
    DictionaryRef defaults = IniModule::LoadSectionVariables(TemplateFile, "PROPERTY");
    customProperties_->writeTo(store, defaults.get());
}

std::string ButtonDTC::GetRuntimeText() {
    IniSection section;
    section.SetVariables(*customProperties_);
    section.Read(TemplateFile, "TEMPLATE");
    defineSize(section);
    section.Define("BUTTONID", buttonID());
    return section.GetContents();
}

std::string ButtonDTC::templateFile() const { return TemplateFile; }

std::vector<std::string> ButtonDTC::definedKeys() const {
    return IniModule::LoadSectionVariables(TemplateFile, "PROPERTY")->GetKeys(true);
}

std::string ButtonDTC::GetValue(const std::string& key) {
    const std::string& value = customProperties_->atGet(key);
    return key == "LABEL" ? ReplaceAll(value, "&nbsp;", " ") : value;
}

// "Show all" is stored as "Show&nbsp;all", while caption_ keeps the plain text for the design-time
// button. GetValue turns the label back, so a label that itself contains "&nbsp;" reads back with
// a space there.
void ButtonDTC::SetValue(const std::string& key, const std::string& value) {
    std::string stored = value;
    if (key == "LABEL") {
        caption_ = value;
        stored = ReplaceAll(value, " ", "&nbsp;");
    }
    customProperties_->atPut(key, stored, false);
}

} // namespace pv
