/*
 * Finds and stores single values in INI text held in memory. Both Lookup and Store split the text
 * into lines and classify them with parseLine, so they agree on which entry counts. The Encode
 * functions are the counterpart of parseLine: they quote whatever it would trim, cut or take for
 * something else. Store changes or adds only the lines it needs and copies the others, comments
 * and unreadable lines included.
 */
#include "platform/IniText.h"

#include "base/TextUtil.h"

namespace pv::IniText {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string_view trimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Tab, CR and LF have short escapes, and other control characters become two hex digits: byte 0x1F
// is written as \x1F, from 0x1F >> 4 = 1 and 0x1F & 15 = 15. Bytes from 0x80 up, as in UTF-8 text,
// pass through unchanged.
std::string quote(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (isControl(c)) {
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

// Reads a quoted text starting at s[pos] == '"'; on success pos is just past the closing quote.
std::optional<std::string> unquote(std::string_view s, size_t& pos) {
    std::string out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character escapes nothing, so the text is unreadable. On failure
        // pos keeps its old value.
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'x': {
            // Both digits must lie inside the text. Afterwards i rests on the second digit, and
            // the loop's own step moves past it.
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = HexDigitValue(s[i + 1]), lo = HexDigitValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

bool hasControl(const std::string& s) {
    for (char c : s)
        if (isControl(static_cast<unsigned char>(c))) return true;
    return false;
}

// parseLine trims blanks around unquoted names and values, so text that begins or ends with one
// must be quoted to keep it.
bool edgesPlain(const std::string& s) { return s.empty() || (!isBlank(s.front()) && !isBlank(s.back())); }

enum class LineKind { Other, Section, BrokenSection, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string name;  // section or key
    // Empty for an entry whose quoted value cannot be read; an entry with nothing after the "="
    // has an empty string instead.
    std::optional<std::string> value;
};

ParsedLine parseLine(std::string_view raw) {
    ParsedLine parsed;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::string_view line = trimBlanks(raw);
    if (line.empty() || line[0] == ';' || line[0] == '#') return parsed;

    if (line[0] == '[') {
        // A broken header still ends the section before it. Otherwise the entries below it would
        // be counted as part of that section.
        parsed.kind = LineKind::BrokenSection;  // until it reads as a whole header
        if (line.size() >= 2 && line[1] == '"') {
            size_t pos = 1;
            auto name = unquote(line, pos);
            if (!name || trimBlanks(line.substr(pos)) != "]") return parsed;
            parsed.name = *name;
        } else {
            // The last "]" closes the name, so [a]b] is read as the name "a]b", and whatever
            // follows that bracket is ignored.
            size_t close = line.rfind(']');
            if (close == std::string_view::npos) return parsed;
            parsed.name = std::string(trimBlanks(line.substr(1, close - 1)));
        }
        parsed.kind = LineKind::Section;
        return parsed;
    }

    size_t pos = 0;
    if (line[0] == '"') {
        auto key = unquote(line, pos);
        if (!key) return parsed;
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos >= line.size() || line[pos] != '=') return parsed;
        parsed.name = *key;
    } else {
        // The first "=" divides key from value, so "a=b=c" gives the key "a" and the value "b=c".
        // A key that holds "=" can only be read in quotes.
        pos = line.find('=');
        if (pos == std::string_view::npos) return parsed;
        parsed.name = std::string(trimBlanks(line.substr(0, pos)));
    }
    parsed.kind = LineKind::Entry;
    std::string_view rest = trimBlanks(line.substr(pos + 1));
    if (!rest.empty() && rest[0] == '"') {
        size_t end = 0;
        auto value = unquote(rest, end);
        // The closing quote must end the line: "x" y yields no value. The line stays an Entry, so
        // Store can still replace it.
        if (value && end == rest.size()) parsed.value = *value;
    } else {
        parsed.value = std::string(rest);
    }
    return parsed;
}

bool isBlankLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return trimBlanks(line).empty();
}

// The views point into text, which must outlive them. A final newline adds no empty line:
// "a\n\nb\n" gives "a", "" and "b". A CR before the newline stays in the line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

} // namespace

std::string EncodeValue(const std::string& value) {
    // A leading quote would make the reader take the value for a quoted one. Quotes further in do
    // no harm, so a"b is written as it stands.
    bool plain = !hasControl(value) && edgesPlain(value) && (value.empty() || value[0] != '"');
    return plain ? value : quote(value);
}

std::string EncodeKey(const std::string& key) {
    // An unquoted key starting with ";" or "#" would read as a comment, one starting with "[" as a
    // header, and one starting with a quote as a quoted key.
    bool plain = !key.empty() && !hasControl(key) && edgesPlain(key) && key.find('=') == std::string::npos &&
                 std::string_view(";#[\"").find(key[0]) == std::string_view::npos;
    return plain ? key : quote(key);
}

std::string EncodeSection(const std::string& section) {
    bool plain = !hasControl(section) && edgesPlain(section) && section.find(']') == std::string::npos &&
                 (section.empty() || section[0] != '"');
    return "[" + (plain ? section : quote(section)) + "]";
}

std::optional<std::string> Lookup(std::string_view text, std::string_view section, std::string_view key) {
    bool inSection = false;
    // Sections that share the name are all searched, and the first matching entry decides. If its
    // value is unreadable the result is nothing, even when a later duplicate could be read.
    for (std::string_view raw : splitLines(text)) {
        ParsedLine line = parseLine(raw);
        if (line.kind == LineKind::Section || line.kind == LineKind::BrokenSection)
            inSection = line.kind == LineKind::Section && EqualsNoCase(line.name, section);
        else if (line.kind == LineKind::Entry && inSection && EqualsNoCase(line.name, key))
            return line.value;
    }
    return std::nullopt;
}

std::string Store(std::string_view text, const std::string& section, const std::string& key,
                  const std::string& value) {
    std::vector<std::string> lines;
    for (std::string_view raw : splitLines(text)) lines.emplace_back(raw);
    std::string entry = EncodeKey(key) + "=" + EncodeValue(value);

    // Replace the entry that Lookup would find; else add to the end of the first matching section.
    std::optional<size_t> replaceAt, insertAfter;
    bool inSection = false, inFirstSection = false;
    for (size_t i = 0; i < lines.size() && !replaceAt; ++i) {
        ParsedLine line = parseLine(lines[i]);
        if (line.kind == LineKind::Section || line.kind == LineKind::BrokenSection) {
            inSection = line.kind == LineKind::Section && EqualsNoCase(line.name, section);
            // Set only for the first matching header, as insertAfter is empty until then. Later
            // sections of the same name are still searched for an entry to replace, but do not
            // move the insertion point.
            inFirstSection = inSection && !insertAfter;
            if (inFirstSection) insertAfter = i;
        } else if (inSection) {
            if (line.kind == LineKind::Entry && EqualsNoCase(line.name, key))
                replaceAt = i;
            else if (inFirstSection && !isBlankLine(lines[i]))
                insertAfter = i;
        }
    }
    if (replaceAt) {
        lines[*replaceAt] = entry;
    } else if (insertAfter) {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAfter) + 1, entry);
    } else {
        // A blank line sets the new section apart, unless the text is empty or already ends with
        // one.
        if (!lines.empty() && !isBlankLine(lines.back())) lines.emplace_back();
        lines.push_back(EncodeSection(section));
        lines.push_back(entry);
    }
    std::string out;
    // The last line gets a newline too, even if the text came without one.
    for (const auto& l : lines) out += l + "\n";
    return out;
}

} // namespace pv::IniText
