#pragma once
// The snippet control: a ready-made piece of page text chosen from "SNIPPET.DAT", where section
// "SNIPPET." + name holds the text and "PROPERTY." + name the variables with their defaults.

#include "controls/DesignTimeControl.h"
#include "engine/Dictionary.h"

namespace pv {

class SnippetDTC : public DesignTimeControl {
public:
    explicit SnippetDTC(std::shared_ptr<ControlSite> site);

    void InitNew() override;
    void ReadPropertiesFrom(PropertyStore& store) override;
    void WritePropertiesTo(PropertyStore& store) override;
    std::vector<std::string> PropertyPages() const override { return {"SnippetProperties"}; }
    std::string GetRuntimeText() override;
    std::string templateFile() const override;
    // The variables of the chosen snippet.
    std::vector<std::string> definedKeys() const override { return defaultsOf(snippet_)->GetKeys(true); }

    std::string SNIPPETID() { return resolveId(); }
    void SNIPPETID(const std::string& id) { writeId(id); }
    const std::string& Snippet() const { return snippet_; }
    void Snippet(const std::string& name);

    std::string GetValue(const std::string& key) override { return variables_->atGet(key); }
    void SetValue(const std::string& key, const std::string& value) override { variables_->atPut(key, value, false); }

    // The names of all snippets, comma-separated in file order.
    static std::string GetSnippets();
    void ClearVars() { variables_ = NewDictionary(); }
    // The control then shares the given dictionary.
    void SetVars(const DictionaryRef& variables) { variables_ = variables; }
    DictionaryRef variables() const { return variables_; }
    // Puts the control's values into the given dictionary for every key it already holds.
    void injectValuesInto(Dictionary& target) const;
    void FireCustomPropertyChange() { notify("CustomProperties"); }

    // The snippet's defaults, with the control's values for the names both have: what choosing a
    // snippet in the property page gives the page to work on.
    DictionaryRef variablesForSnippet(const std::string& name) const;

    const std::string& caption() const { return caption_; }

private:
    static DictionaryRef defaultsOf(const std::string& name);

    std::string snippet_;
    DictionaryRef variables_;
    std::string caption_ = "Empty Snippet";
};

} // namespace pv
