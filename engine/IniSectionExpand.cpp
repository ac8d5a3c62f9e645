// Substitution inside the lines of a section: "$(" references, "#(" calls, their escapes,
// lookups (plain, bracket, encoded, replacement), macro calls and built-in functions.

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "engine/BuiltinFunctions.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "engine/TemplateFile.h"
#include "engine/TemplateLimits.h"

#include <cstring>
#include <vector>

namespace pv {

namespace {

// The next "$(" or "#(" that starts at or after `from`.
size_t findReference(std::string_view text, size_t from) {
    const char* data = text.data();
    for (size_t i = from + 1; i < text.size();) {
        const void* hit = std::memchr(data + i, '(', text.size() - i);
        if (!hit) return std::string_view::npos;
        size_t paren = static_cast<size_t>(static_cast<const char*>(hit) - data);
        char before = data[paren - 1];
        if (before == '$' || before == '#') return paren - 1;
        i = paren + 1;
    }
    return std::string_view::npos;
}

// The ")" that takes the count of open brackets below zero, counting from `from`.
size_t findClosing(std::string_view text, size_t from) {
    int open = 0;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '(')
            ++open;
        else if (text[i] == ')' && --open < 0)
            return i;
    }
    return std::string_view::npos;
}

// Turns each "\#(" into "#(" and each "\$(" into "$(", left to right.
std::string resolveEscapes(std::string text) {
    size_t at = text.find("\\");
    if (at == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    out.append(text, 0, at);
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 2 < text.size() && (text[i + 1] == '#' || text[i + 1] == '$') &&
            text[i + 2] == '(')
            continue;  // drop the backslash; the rest is copied as it comes
        out += text[i];
    }
    return out;
}

std::string_view dropFirst(std::string_view text) { return text.empty() ? text : text.substr(1); }

} // namespace

std::string IniSection::expand(std::string_view text) {
    // Without "(" there is neither a reference nor an escape.
    if (text.find('(') == std::string_view::npos) return std::string(text);
    ExpansionScope scope;
    std::string current, next;
    std::string_view view = text;
    for (;;) {
        next.clear();
        if (!substitutionPass(view, next, scope)) break;
        scope.chargePass(next.size());
        if (next == view) break;
        current.swap(next);
        view = current;
        // A pass replaces nothing where no "(" stands, so the one that would tell is left out.
        if (view.find('(') == std::string_view::npos) break;
    }
    if (view.data() != current.data()) current.assign(view);
    return resolveEscapes(std::move(current));
}

// Appends the text with its references replaced to `out`; says whether any was. An escape is
// copied unchanged. What `out` holds when nothing was replaced does not matter.
bool IniSection::substitutionPass(std::string_view text, std::string& out, ExpansionScope& scope) {
    bool replaced = false;
    size_t pos = 0;
    for (;;) {
        size_t place = findReference(text, pos);
        if (place == std::string_view::npos) {
            if (replaced) out.append(text.substr(pos));
            return replaced;
        }
        if (!replaced) out.reserve(text.size() + text.size() / 2);
        if (place > pos && text[place - 1] == '\\') --place;
        out.append(text.substr(pos, place - pos));
        if (text[place] == '\\') {  // an escape is copied unchanged
            out.append(text.substr(place, 3));
            pos = place + 3;
            continue;
        }
        size_t close = findClosing(text, place + 2);
        if (close == std::string_view::npos)
            ThrowTemplateError("No closing \")\" for \"" + std::string(text.substr(place, 2)) + "\" in: " +
                 std::string(text.substr(place, 80)));
        std::string_view inner = text.substr(place + 2, close - place - 2);
        if (text[place] == '#') {
            out += call(inner);
        } else {
            std::string_view reference = TrimSpaces(inner);
            if (!reference.empty() && reference[0] == '?') {
                std::string_view name = reference.substr(1);
                std::string value = lookup(name);
                if (!value.empty()) {
                    out += expand(name);
                    out += "=\"";
                    out += value;
                    out += '"';
                }
            } else {
                appendLookup(out, reference);
            }
        }
        replaced = true;
        pos = close + 1;
        scope.chargeReference(out.size());
    }
}

// lookup(reference) appended to `out`; a plain name (no reference inside, no encoding, no
// bracket) is copied straight from the variables.
void IniSection::appendLookup(std::string& out, std::string_view reference) {
    if (!reference.empty() && (reference[0] == '\\' || reference[0] == '[')) {
        out += lookup(reference);
        return;
    }
    if (reference.find('(') != std::string_view::npos) {
        out += findValue(expand(reference));
        return;
    }
    out += variables_->atGet(reference);
}

std::string IniSection::lookup(std::string_view reference) {
    if (reference.empty() || reference[0] != '\\') {
        if (reference.find('(') == std::string_view::npos) return findValue(reference);
        return findValue(expand(reference));
    }

    if (reference.find(',') == std::string_view::npos)
        return UrlEncode(findValue(dropFirst(expand(reference))));

    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        size_t comma = reference.find(',', start);
        pieces.push_back(reference.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos || pieces.size() == 3) break;
        start = comma + 1;
    }
    if (pieces.size() < 3)
        ThrowTemplateError("A replacing reference needs three parts, \\NAME,FIND,REPLACEMENT: \"" + std::string(reference) + "\"");
    // Anything after a third comma is ignored.
    std::string name = expand(pieces[0]);
    std::string find = expand(pieces[1]);
    std::string replacement = expand(pieces[2]);
    return ReplaceAll(findValue(dropFirst(name)), find, replacement);
}

std::string IniSection::findValue(std::string_view reference) {
    if (reference.empty() || reference[0] != '[') return variables_->atGet(reference);

    std::string_view inside = reference.size() >= 2 ? reference.substr(1, reference.size() - 2) : std::string_view();
    std::string fileName = fileName_;
    std::string sectionName(inside);
    if (auto parts = SplitFrom(inside)) {  // FILE FROM SECTION
        fileName = parts->left;
        sectionName = parts->right;
    }
    ExpansionScope scope;  // a consulted section is one more level of nesting
    return IniModule::LookupSectionValue(fileName, sectionName, sectionName, variables_.get());
}

bool IniSection::absent(std::string_view reference) {
    if (!reference.empty() && reference[0] == '[') return findValue(reference).empty();
    return !variables_->includes(reference);
}

std::string IniSection::call(std::string_view text) {
    ExpansionScope scope;
    // Most calls hold no reference, and are used as they stand.
    std::string expanded;
    std::string_view whole = text;
    if (text.find('(') != std::string_view::npos) whole = expanded = expand(text);
    size_t space = whole.find(' ');
    std::string_view name = TrimSpaces(whole.substr(0, space));
    std::string_view argument = space == std::string::npos ? std::string_view() : TrimSpaces(whole.substr(space + 1));

    if (absent(name)) {
        std::string result = EvaluateBuiltin(name, argument);
        return result.empty() ? std::string(whole) : std::move(result);
    }
    if (!name.empty() && name[0] == '?' && absent(argument)) return {};

    std::string savedName = variables_->atGet("_NAME");
    std::string savedValue = variables_->atGet("_VALUE");
    variables_->atPut("_NAME", std::string(argument));
    variables_->atPut("_VALUE", lookup(argument));
    std::string result = expand(lookup(name));
    variables_->atPut("_NAME", std::move(savedName));
    variables_->atPut("_VALUE", std::move(savedValue));
    return result;
}

} // namespace pv
