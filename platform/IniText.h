#pragma once
// Reading and editing the text of an INI settings file, line by line, without disturbing lines
// that are not touched.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::IniText {

// The value stored under section and key (both compared without regard to ASCII case), or
// nothing when absent or unreadable.
std::optional<std::string> Lookup(std::string_view text, std::string_view section, std::string_view key);

// The text with the value stored under section and key, replacing the first existing entry or
// adding one (and the section when missing).
std::string Store(std::string_view text, const std::string& section, const std::string& key,
                  const std::string& value);

// How a name or value is written: as it stands when it reads back unchanged, else quoted.
std::string EncodeValue(const std::string& value);
std::string EncodeKey(const std::string& key);
std::string EncodeSection(const std::string& section);

} // namespace pv::IniText
