/*
 * Keeps the chosen snippet's name and a dictionary of its variables, and merges both with the
 * template file to produce page text. The name selects two sections, one with the defaults and one
 * with the text, so it must be known before either is loaded. Values pass from the store or the
 * property page into variables_, and from there into the section that yields the text.
 */
#include "controls/SnippetDTC.h"

#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "platform/PropertyStore.h"

namespace pv {

namespace {
const char* const TemplateFile = "SNIPPET.DAT";
}

SnippetDTC::SnippetDTC(std::shared_ptr<ControlSite> site)
    : DesignTimeControl(std::move(site), "PVSNIPPET", "SNIPPETID"), variables_(NewDictionary()) {}

DictionaryRef SnippetDTC::defaultsOf(const std::string& name) {
    return IniModule::LoadSectionVariables(TemplateFile, "PROPERTY." + name);
}

void SnippetDTC::Snippet(const std::string& name) {
    // Only the name and caption change here; variables_ still holds the earlier snippet's values
    // until the caller replaces them.
    snippet_ = name;
    caption_ = "[" + name + "]";
    notify("Snippet");
}

void SnippetDTC::InitNew() {
    nameNewControl();
    snippet_ = "SNIPPET";
    caption_ = "[" + snippet_ + "]";
    variables_ = NewDictionary();
}

void SnippetDTC::ReadPropertiesFrom(PropertyStore& store) {
    storedId_ = store.ReadProperty("SNIPPETID", "");
    snippet_ = store.ReadProperty("SNIPPET", "");
    caption_ = "[" + snippet_ + "]";
    // Needs snippet_ from the store first, because the name selects the defaults that the stored
    // values are then read over.
    variables_ = defaultsOf(snippet_);
    variables_->readFrom(store, variables_.get());
}

void SnippetDTC::WritePropertiesTo(PropertyStore& store) {
    store.WriteProperty("SNIPPETID", storedId_, "");
    store.WriteProperty("SNIPPET", snippet_, "");
    // The defaults are loaded afresh, since SetValue may have changed the ones variables_ started
    // with.
    variables_->writeTo(store, defaultsOf(snippet_).get());
}

std::string SnippetDTC::GetRuntimeText() {
    IniSection section;
    section.SetVariables(*variables_);
    section.Read(TemplateFile, "SNIPPET." + snippet_);
    // Comes after the variables and the section are in, so that a WIDTH or HEIGHT from them is
    // kept.
    defineSize(section);
    section.Define("SNIPPETID", SNIPPETID());
    return section.GetContents();
}

std::string SnippetDTC::templateFile() const { return TemplateFile; }

std::string SnippetDTC::GetSnippets() { return IniModule::ListSections(TemplateFile, "SNIPPET."); }

void SnippetDTC::injectValuesInto(Dictionary& target) const {
    for (int i = 0; i < variables_->Count(); ++i) {
        const std::string& key = variables_->keyAtIndex(i);
        if (target.includes(key, true)) target.atPut(key, variables_->valueAtIndex(i));
    }
}

// Works on a newly loaded dictionary, so variables_ stays as it was until the page hands a result
// back.
DictionaryRef SnippetDTC::variablesForSnippet(const std::string& name) const {
    DictionaryRef working = defaultsOf(name);
    injectValuesInto(*working);
    return working;
}

} // namespace pv
