/*
 * Turns the table of indented menu entries into the menu document and back, and checks both forms.
 * GetMenuXml gets nesting from the entries' levels, while ReadXml rebuilds the levels by counting
 * opened and closed tags. Both go through the same escapes, and both use the dictionary of choices
 * to translate between a built-in function's name and its type and parameter.
 * ValidateMenuStructure belongs before GetMenuXml, since the closing tags balance only when levels
 * deepen one at a time.
 */
#include "menu/MenuDocument.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"

#include <utility>

namespace pv::menu {

namespace {

const char Quote = '"';

// The text between `name` + Q and the next Q in a tag; empty when either is missing.
std::string_view attribute(std::string_view tag, std::string_view name) {
    // The opening quote is part of the key, so the value starts right after it and ends at the
    // next quote; a value can therefore hold no raw quote.
    std::string key = std::string(name) + "=" + Quote;
    size_t start = tag.find(key);
    if (start == std::string_view::npos) return {};
    start += key.size();
    size_t end = tag.find(Quote, start);
    if (end == std::string_view::npos) return {};
    return tag.substr(start, end - start);
}

// The last name whose value is the given type ":" parameter.
std::string choiceNamed(const Dictionary* choices, const std::string& typeAndParameter) {
    std::string name;
    if (!choices) return name;
    // The search runs on after a match, so when two names share a value the later one wins.
    // Without a match the name stays empty.
    for (int i = 0; i < choices->Count(); ++i)
        if (choices->valueAtIndex(i) == typeAndParameter) name = choices->keyAtIndex(i);
    return name;
}

std::string openingTag(const MenuNode& node, const Dictionary* choices) {
    switch (node.ptype) {
    case SeparatorEntry:
        return "<SEPARATOR>";
    case BuiltInEntry: {
        std::string type = "java", parameter;
        // The value is split at its first colon: "builtin:NEXTROW" gives type "builtin" and
        // parameter "NEXTROW", and later colons stay in the parameter. With no colon the whole
        // value is the type.
        if (choices && choices->includes(node.value)) {
            const std::string& found = choices->atGet(node.value);
            size_t colon = found.find(':');
            type = found.substr(0, colon);
            parameter = colon == std::string::npos ? std::string() : found.substr(colon + 1);
        }
        return "<ITEM type=\"" + type + "\" param=\"" + parameter + "\">";
    }
    default:
        return "<ITEM type=\"script\" param=\"" + EscapeMenuScript(node.value) + "\">";
    }
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

const MenuNode& MenuTable::at(int index) const {
    if (!contains(index))
        throw DtcError(ErrIndexOutOfRange, "Subscript out of range: menu entry " + std::to_string(index),
                       "frmMenuBuilder");
    return nodes_[index];
}

MenuNode& MenuTable::at(int index) {
    // Borrows the range check of the const overload; casting const away is valid because this
    // overload runs only on a non-const table.
    return const_cast<MenuNode&>(std::as_const(*this).at(index));
}

bool MenuTable::insert(int index, const MenuNode& node) {
    if (full() || index < 0 || index > count_) return false;
    // Runs from the end down, so each entry moves into a slot already vacated; going upwards would
    // overwrite entries not yet moved.
    for (int i = count_; i > index; --i)
        nodes_[i] = std::move(nodes_[i - 1]);
    nodes_[index] = node;
    ++count_;
    return true;
}

bool MenuTable::remove(int index) {
    if (!contains(index)) return false;
    for (int i = index; i + 1 < count_; ++i)
        nodes_[i] = std::move(nodes_[i + 1]);
    // The last slot is emptied as the count drops, so no text of a removed entry stays behind the
    // used part.
    nodes_[--count_] = MenuNode{};
    return true;
}

bool MenuTable::swapWith(int index, int step) {
    if (!contains(index) || !contains(index + step)) return false;
    // The levels travel with the entries, so a swap can leave an entry too deep for its new place;
    // ValidateMenuStructure detects that.
    std::swap(nodes_[index], nodes_[index + step]);
    return true;
}

bool MenuTable::shift(int index, int step) {
    if (!contains(index)) return false;
    // The sum is an int and is narrowed only after the range check, so stepping out from level 0
    // gives -1 and is refused.
    int level = nodes_[index].level + step;
    if (level < 0 || level > MaxLevel) return false;
    nodes_[index].level = static_cast<int16_t>(level);
    return true;
}

void MenuTable::clear() {
    for (int i = 0; i < count_; ++i)
        nodes_[i] = MenuNode{};
    count_ = 0;
}

// Writes one entry behind the loop, because whether an entry is an item or a submenu shows only in
// the level of the next one. For levels 0, 1, 0 the second entry turns the first's tag into
// "<MENU>", and the third first writes the second, then two closings, for levels 1 and 0. The root
// counts as level -1.
std::string GetMenuXml(const MenuTable& menu, const Dictionary* choices) {
    std::string out, pendingTag = "<xml>", pendingCaption;
    int previous = -1;
    for (int i = 0; i < menu.count(); ++i) {
        // The replaced tag also drops the entry's script or function, so a submenu reads back as a
        // script entry with an empty value.
        const MenuNode& node = menu.at(i);
        // A deeper entry makes the one before it a submenu, which keeps its caption only.
        if (node.level > previous && previous >= 0) pendingTag = "<MENU>";
        out += pendingTag;
        out += pendingCaption;
        for (int level = node.level; level <= previous; ++level)
            out += "</>";
        pendingTag = openingTag(node, choices);
        pendingCaption = node.ptype == SeparatorEntry ? std::string() : EscapeMenuCaption(node.label);
        previous = node.level;
    }
    out += pendingTag;
    out += pendingCaption;
    // Closes the last entry, its open parents and the root: two closings after an entry at level
    // 0, and just the root's for an empty table.
    for (int level = previous; level >= -1; --level)
        out += "</>";
    return out;
}

void ReadXml(std::string_view xml, MenuTable& menu, const Dictionary* choices) {
    menu.clear();
    bool rootOpen = false;
    int level = 0;
    size_t pos = 0;
    for (;;) {
        size_t lt = xml.find('<', pos);
        if (lt == std::string_view::npos) break;
        size_t gt = xml.find('>', lt + 1);
        if (gt == std::string_view::npos) break;
        size_t next = xml.find('<', gt + 1);
        // The last tag has no text after it: it is the root's closing and is not read.
        if (next == std::string_view::npos) break;
        std::string_view tag = xml.substr(lt + 1, gt - lt - 1);
        std::string_view text = xml.substr(gt + 1, next - gt - 1);
        pos = next;

        // The first tag is taken as the root whatever its name, and makes no entry.
        if (!rootOpen) {
            rootOpen = true;
            level = 0;
            continue;
        }
        if (tag == "/") {
            if (level > 0) --level;
            continue;
        }
        // Each entry raises the level by one at most, so with 256 entries at most the level stays
        // within 255 and fits int16_t.
        if (menu.full()) break;

        MenuNode node;
        node.level = static_cast<int16_t>(level);
        if (tag == "SEPARATOR") {
            node.ptype = SeparatorEntry;
            node.label = "--";
        } else {
            node.label = UnescapeMenuText(text);
            // Other tags, "MENU" among them, keep the node's defaults: a script entry with an
            // empty value.
            if (tag.substr(0, 4) == "ITEM") {
                std::string type(attribute(tag, "type"));
                std::string_view parameter = attribute(tag, "param");
                if (type == "script") {
                    node.value = UnescapeMenuText(parameter);
                } else {
                    node.ptype = BuiltInEntry;
                    // The parameter is compared as it stands in the document, without unescaping.
                    // A function absent from the choices, or no choices at all, leaves the name
                    // empty.
                    node.value = choiceNamed(choices, type + ":" + std::string(parameter));
                }
            }
        }
        menu.append(node);
        // Each entry, separators included, stays open until its own "</>"; what comes before that
        // is its child.
        ++level;
    }
}

bool ValidateMenuStructure(const MenuTable& menu) {
    // Starting at -1 makes level 0 the only one allowed for the first entry. Levels 0, 1, 2, 0
    // pass, since stepping out may skip levels, but 0, 2 fails.
    int previous = -1;
    for (int i = 0; i < menu.count(); ++i) {
        int level = menu.at(i).level;
        if (level > previous + 1) return false;
        previous = level;
    }
    return true;
}

bool IsMenuDocument(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    if (pos >= text.size() || text[pos] != '<') return false;
    // Depth in size_t: the text's length bounds it.
    size_t depth = 0;
    bool rootSeen = false;
    while (pos < text.size()) {
        size_t gt = text.find('>', pos + 1);
        size_t lt = text.find('<', pos + 1);
        // With no further "<", lt is npos, the largest size_t, so the comparison fails only on a
        // real "<" inside the tag.
        if (gt == std::string_view::npos || lt < gt) return false;
        std::string_view tag = text.substr(pos + 1, gt - pos - 1);
        if (tag == "/") {
            if (depth == 0) return false;
            --depth;
        } else {
            // Nothing opens once the root is closed.
            if (depth == 0 && rootSeen) return false;
            rootSeen = true;
            ++depth;
        }
        if (lt == std::string_view::npos) {
            for (size_t i = gt + 1; i < text.size(); ++i)
                if (!isBlank(text[i])) return false;
            return depth == 0;
        }
        pos = lt;
    }
    return false;
}

std::string EscapeMenuCaption(std::string_view text) {
    return EscapeEach(
        text,
        {{'\'', "&apos;"}, {'"', "&quot;"}, {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\t', "&tab;"}});
}

std::string EscapeMenuScript(std::string_view text) {
    return EscapeEach(
        text,
        {{'\'', "&apos;"}, {'"', "&apos;"}, {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\t', "&tab;"}});
}

std::string UnescapeMenuText(std::string_view text) {
    // No escape may come out longer than it went in, as the reserve below counts on.
    static const std::array<std::pair<std::string_view, char>, 6> escapes{
        {{"&apos;", '\''}, {"&quot;", '"'}, {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&tab;", '\t'}}};
    std::string out;
    out.reserve(text.size());
    // A single pass, so a produced character is never read again: "&amp;lt;" gives "&lt;" and not
    // "<".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        for (const auto& [escape, c] : escapes) {
            if (text.substr(i, escape.size()) == escape) {
                out += c;
                // Stops on the escape's last character; the loop's own step then moves past it.
                i += escape.size() - 1;
                break;
            }
        }
        // An "&" of no escape is dropped.
    }
    return out;
}

} // namespace pv::menu
