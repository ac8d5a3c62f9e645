/*
 * Runs a template section on demand and holds the result either as the run left it, a spill file
 * followed by memory blocks, or as one joined string. Changing the source empties the result, and
 * the next request for text or variables starts a run. The variables outlive a change of source,
 * so they can be filled before the section is read. Failures end in a message box and an empty
 * result, except a template limit met in a nested run.
 */
#include "engine/IniSection.h"

#include "base/DtcError.h"
#include "engine/IniModule.h"
#include "engine/OutputSpill.h"
#include "engine/SectionRun.h"
#include "engine/TemplateLimits.h"
#include "platform/MessageBoxes.h"

#include <new>

namespace pv {

namespace {

void reportTemplateError(const std::string& context, const std::string& description) {
    messageBoxes().show("Template Build Internal Error",
                        "An error occured near \r\n" + context + "\r\n\r\n" + description, MsgIcon::Critical,
                        MsgButtons::OK);
}

} // namespace

IniSection::IniSection() : source_(SharedText::Own({})), variables_(NewDictionary()) {}

IniSection::~IniSection() = default;

void IniSection::Read(const std::string& fileName, const std::string& sectionName) {
    Discard();
    // Bracket references without FROM look in this file. SetContents leaves the name alone, so
    // such references in its text still use the last file read.
    fileName_ = fileName;
    source_ = ReadSectionForRun(fileName, sectionName);
}

void IniSection::Discard() {
    source_ = SharedText::Own({});
    clearOutput();
}

void IniSection::clearOutput() {
    spill_.reset();
    output_.clear();
    contents_.clear();
}

const std::string& IniSection::GetContents() {
    if (!generated()) process();
    if (spill_ || !output_.empty()) {
        size_t size = spill_ ? spill_->size() : 0;
        for (const LargeText& block : output_) size += block.size();
        // With the full size reserved, no append below has to grow the string while blocks are
        // being released: a 10-byte spill with blocks of 3 and 5 reserves 18.
        contents_.reserve(size);
        if (spill_) {
            try {
                spill_->writeTo([this](std::string_view piece) { contents_.append(piece); });
            } catch (...) {
                contents_.clear();  // the text stays where it was, for another try
                throw;
            }
            spill_.reset();
        }
        for (LargeText& block : output_) {
            contents_.append(block.view());
            block = LargeText();  // given back at once: the joined copy needs as much again
        }
        output_.clear();
    }
    return contents_;
}

// Leaves the text where it is, so a call can be repeated or followed by GetContents. Joining
// empties the spill and blocks, hence nothing is written twice.
void IniSection::WriteContents(const std::function<void(std::string_view piece)>& write) {
    if (!generated()) process(true);
    if (!contents_.empty()) write(contents_);
    if (spill_) spill_->writeTo(write);
    for (const LargeText& block : output_) write(block.view());
}

void IniSection::SetContents(const std::string& text) {
    Discard();
    source_ = SharedText::Own(text);
}

DictionaryRef IniSection::GetVariables() {
    if (!generated()) process();
    return variables_;
}

void IniSection::SetVariables(const Dictionary& variables) {
    for (int i = 0; i < variables.Count(); ++i)
        variables_->atPut(variables.keyAtIndex(i), variables.valueAtIndex(i), false);
}

std::string IniSection::Find(const std::string& reference) { return findValue(reference); }

bool IniSection::isAbsent(const std::string& reference) { return absent(reference); }

void IniSection::Define(const std::string& name, const std::string& value) { variables_->atPut(name, value, false); }

void IniSection::process(bool spill) {
    ProcessingScope scope(source_.text.size());
    SectionRun run(*this, source_);
    if (spill && scope.outermost()) run.allowSpill();
    try {
        output_ = run.execute();
        spill_ = run.takeSpill();
        return;
    } catch (const DtcError& e) {
        // A limit met in a nested run is passed up and reported only by the outermost one; other
        // errors are reported at the level where they occur.
        if (IsTemplateLimit(e) && !scope.outermost()) throw;
        reportTemplateError(run.context(), e.description());
    } catch (const std::bad_alloc&) {
        reportTemplateError(run.context(), "Out of memory");
    } catch (const std::exception& e) {
        reportTemplateError(run.context(), e.what());
    }
    // Variables set before the failure stay, and with no text kept the next request runs the
    // section again.
    clearOutput();
}

DictionaryRef IniModule::LoadSectionVariables(const std::string& fileName, const std::string& sectionName,
                                              const Dictionary* initial) {
    IniSection section;
    if (initial) section.SetVariables(*initial);
    section.Read(fileName, sectionName);
    return section.GetVariables();
}

std::string IniModule::LookupSectionValue(const std::string& fileName, const std::string& sectionName,
                                          const std::string& variableName, const Dictionary* initial) {
    return LoadSectionVariables(fileName, sectionName, initial)->atGet(variableName);
}

} // namespace pv
