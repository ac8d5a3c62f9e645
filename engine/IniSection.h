#pragma once
// The template processor: the text of one template section with a set of variables. Processing
// runs the section's directives line by line and yields the generated text; it happens lazily,
// once, at the first GetContents, WriteContents or GetVariables after Read, SetContents or Discard.

#include "base/TextUtil.h"
#include "engine/Dictionary.h"
#include "engine/SharedText.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class ExpansionScope;
class OutputSpill;
class SectionRun;

class IniSection {
public:
    IniSection();
    ~IniSection();
    // Each section owns its variables; a copy would share them.
    IniSection(const IniSection&) = delete;
    IniSection& operator=(const IniSection&) = delete;

    void Read(const std::string& fileName, const std::string& sectionName);
    void Discard();
    const std::string& GetContents();
    // The same text as GetContents, handed to `write` in pieces in order, without joining them
    // first (a program that writes a large output straight on). Nothing is written when the run
    // fails, as GetContents then gives the empty text.
    void WriteContents(const std::function<void(std::string_view piece)>& write);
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

    // `spill`: the text may go to a temporary file while it is generated (it is written on).
    void process(bool spill = false);
    void clearOutput();
    // Whether the text has been generated; an empty output counts as not yet generated.
    bool generated() const { return spill_ || !output_.empty() || !contents_.empty(); }

    // Substitution (IniSectionExpand.cpp).
    std::string expand(std::string_view text);
    bool substitutionPass(std::string_view text, std::string& out, ExpansionScope& scope);
    void appendLookup(std::string& out, std::string_view reference);
    std::string lookup(std::string_view reference);
    std::string call(std::string_view text);
    std::string findValue(std::string_view reference);
    bool absent(std::string_view reference);

    SharedText source_;  // shared with the run's buffer, never copied
    std::unique_ptr<OutputSpill> spill_;  // the generated text's beginning, when it went to a file
    std::vector<LargeText> output_;       // the generated text (after the spill) as the run left it
    std::string contents_;           // the same joined, once GetContents asks for it
    DictionaryRef variables_;
    std::string fileName_ = "APPLET.DAT";
};

} // namespace pv
