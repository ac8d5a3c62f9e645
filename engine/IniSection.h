#pragma once
// The template processor: the text of one template section with a set of variables. Processing
// runs the section's directives line by line and yields the generated text; it happens lazily,
// once, at the first GetContents or GetVariables after Read, SetContents or Discard.

#include "engine/Dictionary.h"

#include <memory>
#include <string>
#include <string_view>

namespace pv {

class SectionRun;

class IniSection {
public:
    IniSection();
    // Each section owns its variables; a copy would share them.
    IniSection(const IniSection&) = delete;
    IniSection& operator=(const IniSection&) = delete;

    void Read(const std::string& fileName, const std::string& sectionName);
    void Discard();
    const std::string& GetContents();
    void SetContents(const std::string& text);
    // The section's own variables (not a copy), after processing.
    DictionaryRef GetVariables();
    // Copies the entries in order with accept-empty false; the given dictionary is not kept.
    void SetVariables(const Dictionary& variables);
    std::string Find(const std::string& reference);
    bool isAbsent(const std::string& reference);
    void Define(const std::string& name, const std::string& value);

    const std::string& fileName() const { return fileName_; }

private:
    friend class SectionRun;

    void process();

    // Substitution (IniSectionExpand.cpp).
    std::string expand(std::string_view text);
    std::string substitutionPass(std::string_view text, bool& replaced);
    std::string lookup(std::string_view reference);
    std::string call(std::string_view text);
    std::string findValue(std::string_view reference);
    bool absent(std::string_view reference);

    std::shared_ptr<const std::string> source_;  // shared with the run's buffer, never copied
    std::string contents_;
    DictionaryRef variables_;
    std::string fileName_ = "APPLET.DAT";
};

} // namespace pv
