// Feeds arbitrary bytes to the template processor. Input layout, parts separated by NUL bytes:
//   VARIABLES \0 SECTION \0 REFERENCE
// VARIABLES holds NAME=VALUE lines (LF-separated); without a NUL the whole input is the section.
// REFERENCE goes to Find and isAbsent; without it the first variable's name is used.
// Template errors are expected outcomes; crashes, hangs and runaway memory are the findings.

#include "engine/Dictionary.h"
#include "engine/IniSection.h"
#include "engine/TemplateLimits.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class SilentMessageBoxes : public pv::MessageBoxes {
public:
    pv::MsgAnswer show(const std::string&, const std::string&, pv::MsgIcon, pv::MsgButtons buttons) override {
        return pv::FirstAnswer(buttons);
    }
};

// No installation folder, and nothing written to the real per-user settings file.
class NoSettings : public pv::SettingsStore {
public:
    std::optional<std::string> GetSetting(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void SaveSetting(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

// More would only let the fuzzer spend its bytes on the dictionary's capacity error.
constexpr size_t MaxInputVariables = 8;

std::vector<std::string_view> splitAt(std::string_view text, char separator, size_t maxParts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pv::setMessageBoxes(std::make_shared<SilentMessageBoxes>());
    pv::setSettingsStore(std::make_shared<NoSettings>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts = splitAt(input, '\0', 3);
    std::string_view section = parts.size() == 1 ? parts[0] : parts[1];

    pv::Dictionary variables;
    std::string firstName;
    if (parts.size() > 1) {
        for (std::string_view line : splitAt(parts[0], '\n', MaxInputVariables)) {
            size_t equals = line.find('=');
            std::string name(line.substr(0, equals));
            std::string value(equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1));
            if (firstName.empty()) firstName = name;
            variables.atPut(name, value);
        }
    }
    std::string reference = parts.size() == 3 ? std::string(parts[2]) : firstName;

    pv::IniSection processor;
    processor.SetVariables(variables);
    processor.SetContents(std::string(section));
    processor.GetContents();
    processor.GetVariables();
    processor.Find(reference);
    processor.isAbsent(reference);

    // Every nesting level entered must have been left, errors included, or the next run starts
    // with a smaller budget.
    if (pv::ExpansionScope::depth() != 0) std::abort();
    return 0;
}
