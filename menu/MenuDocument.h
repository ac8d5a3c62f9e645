#pragma once
// The chart's custom pop-up menu: an ordered table of at most 256 entries, each indented by a
// level (a deeper entry after another makes that one a submenu), and the menu document that
// stores it, an abbreviated-XML text where every element is closed by "</>":
//
//   <xml><ITEM type="script" param="alert(&apos;hi&apos;)">Hello</><SEPARATOR></>
//        <MENU>More<ITEM type="builtin" param="NEXTROW">Next</></></>

#include "engine/Dictionary.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pv::menu {

enum MenuType : int16_t { ScriptEntry = 0, SeparatorEntry = 1, BuiltInEntry = 2 };

struct MenuNode {
    std::string label; // "--" for a separator
    int16_t level = 0;
    int16_t ptype = ScriptEntry;
    std::string value; // the script, or the name of the built-in function

    bool operator==(const MenuNode&) const = default;
};

// The entries in list order. Every operation checks its indexes and the table's room, and
// answers whether it changed anything, so a caller needs no checks of its own.
class MenuTable {
  public:
    static constexpr int Capacity = 256;
    // A level deeper than the table could reach through valid steps of one is never needed.
    static constexpr int16_t MaxLevel = Capacity - 1;

    int count() const { return count_; }
    bool full() const { return count_ >= Capacity; }
    bool contains(int index) const { return index >= 0 && index < count_; }
    const MenuNode& at(int index) const;
    MenuNode& at(int index);

    // A new entry before `index` (count() appends); false when full or out of range.
    bool insert(int index, const MenuNode& node = {});
    bool append(const MenuNode& node = {}) { return insert(count_, node); }
    bool remove(int index);
    // Exchanges the entry with its neighbour above (-1) or below (+1).
    bool swapWith(int index, int step);
    // One level in (+1) or out (-1), within 0 and MaxLevel.
    bool shift(int index, int step);
    void clear();

  private:
    std::array<MenuNode, Capacity> nodes_;
    int count_ = 0;
};

// The menu document of the entries. A built-in entry's function is looked up in `choices` (name
// to type ":" parameter); without it the entry is written as a "java" item with no parameter.
std::string GetMenuXml(const MenuTable& menu, const Dictionary* choices);

// Replaces the entries with those the document holds. Any text reads without failing: at most
// Capacity entries are taken, and a closing tag with no entry open is ignored.
void ReadXml(std::string_view xml, MenuTable& menu, const Dictionary* choices);

// Whether every entry is at most one level deeper than the one before, the first at level 0.
bool ValidateMenuStructure(const MenuTable& menu);

// Whether the text is a menu document: after any leading white space it starts with a tag,
// every "<" closes with ">" before the next "<", the tags nest (each tag but "</>" opens an
// element, "</>" closes the last one open) and the root's closing is the last tag, followed by
// white space at most. Empty and blank texts are no menu documents either.
bool IsMenuDocument(std::string_view text);

// Captions escape the six characters ' " & < > and tab; a script writes its double quotes as
// "&apos;" (they read back as apostrophes), so a script never ends its attribute.
std::string EscapeMenuCaption(std::string_view text);
std::string EscapeMenuScript(std::string_view text);
// The six escapes back to their characters; an "&" that starts none of them is dropped.
std::string UnescapeMenuText(std::string_view text);

} // namespace pv::menu
