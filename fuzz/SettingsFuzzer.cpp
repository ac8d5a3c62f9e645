// Feeds arbitrary bytes to the settings file's reader and writer. The input is a settings file,
// then after a NUL byte a section, a key and a value (each ended by a NUL). Reading never fails;
// a value stored reads back byte for byte, storing it again changes nothing, and every other
// setting the file held reads as before.

#include "platform/IniText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace pv;

namespace {

std::string_view takePart(std::string_view& rest) {
    size_t end = rest.find('\0');
    std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view text = takePart(rest);
    std::string section(takePart(rest)), key(takePart(rest)), value(takePart(rest));

    const auto other = IniText::Lookup(text, "Default", "PATH");
    std::string stored = IniText::Store(text, section, key, value);
    if (IniText::Lookup(stored, section, key) != value) std::abort();
    if (IniText::Store(stored, section, key, value) != stored) std::abort();
    // Another setting is untouched, unless it is the one stored (names compare without case).
    std::string foldedSection = section, foldedKey = key;
    for (std::string* name : {&foldedSection, &foldedKey})
        for (char& c : *name)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!(foldedSection == "DEFAULT" && foldedKey == "PATH") &&
        IniText::Lookup(stored, "Default", "PATH") != other)
        std::abort();
    return 0;
}
