/*
 * Turns the text of a secret store into entries and back. Reading is strict: the first line that
 * does not fit throws, so a caller gets either the full list or none of it. Writing builds the
 * text afresh from the entries alone, so comment lines in an earlier text are not carried over.
 */
#include "platform/SecretFile.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"

namespace pv {

namespace {

const std::string_view Section = "[Secrets]";

// Only lowercase digits count, so one id has one spelling and duplicates can be found by plain
// comparison.
bool isId(std::string_view id) {
    return id.size() == 16 && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::optional<SecretEntry> entryOf(std::string_view line) {
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || !isId(line.substr(0, equals))) return std::nullopt;
    SecretEntry entry;
    entry.id = std::string(line.substr(0, equals));
    std::string_view value = line.substr(equals + 1);
    size_t first = value.find(':');
    // Without a colon the value is the secret alone, and connection and user stay unset. Otherwise
    // it is connection:user:secret, each in hexadecimal; a single colon is refused.
    if (first == std::string_view::npos) {
        auto secret = FromHex(value);
        if (!secret) return std::nullopt;
        entry.secret = *secret;
        return entry;
    }
    size_t second = value.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    auto connection = FromHex(value.substr(0, first)), user = FromHex(value.substr(first + 1, second - first - 1)),
         secret = FromHex(value.substr(second + 1));
    if (!connection || !user || !secret) return std::nullopt;
    entry.connection = *connection;
    entry.user = *user;
    entry.secret = *secret;
    return entry;
}

} // namespace

std::vector<SecretEntry> ReadSecretFile(std::string_view text, const std::string& fileName) {
    std::vector<SecretEntry> entries;
    bool inSection = false;
    int number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Blank and comment lines are counted as well, so the number in an error matches the line
        // in the file.
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimSpaces(line);
        if (line.empty() || line.front() == ';') continue;
        auto damaged = [&](const std::string& why) {
            throw DtcError(ErrBadFileFormat,
                           "The secret store " + fileName + " is damaged at line " + std::to_string(number) + ": " + why +
                               "; it is left as it is, and no secret is read from it or written to it",
                           "SecretStore");
        };
        if (line.front() == '[') {
            if (line != Section) damaged("a section other than " + std::string(Section));
            inSection = true;
            continue;
        }
        // Text with no lines of content passes and gives an empty list; the header is demanded
        // only once an entry appears.
        if (!inSection) damaged("an entry before the section " + std::string(Section));
        auto entry = entryOf(line);
        if (!entry) damaged("no entry of sixteen hexadecimal digits, \"=\" and hexadecimal values");
        for (const SecretEntry& other : entries)
            if (other.id == entry->id) damaged("a second entry " + entry->id);
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::string WriteSecretFile(const std::vector<SecretEntry>& entries) {
    std::string text = std::string(Section) + "\n";
    for (const SecretEntry& entry : entries) {
        text += entry.id + "=";
        // Both colons are written even when the user is unset, since the reader needs them. Such a
        // user is written as an empty field. Without a connection, the user is not written at all.
        if (entry.connection) text += ToHex(*entry.connection, true) + ":" + ToHex(entry.user.value_or(""), true) + ":";
        text += ToHex(entry.secret, true) + "\n";
    }
    return text;
}

} // namespace pv
