// Feeds arbitrary bytes to the menu document reader. Whatever it reads must fit the table, pass
// the level check (so the editor's "Ok" can write it), and write a document that reads back to
// the same entries, apart from what the format itself drops.

#include "menu/MenuDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace pv;
using namespace pv::menu;

namespace {

const Dictionary& templateChoices() {
    static const DictionaryRef choices = [] {
        DictionaryRef d = NewDictionary();
        for (const char* name : {"REFRESH", "NEXTROW", "PREVROW", "ROTATE", "TABLE", "THREED"})
            d->atPut(name, std::string("builtin:") + name);
        d->atPut("Again", "builtin:NEXTROW"); // two names of one function: the last one reads
        d->atPut("Odd", "odd:with:colons");
        return d;
    }();
    return *choices;
}

// What writing and reading back makes of the entries: a submenu keeps only its caption (a
// separator's is empty) and a script's double quotes come back as apostrophes.
MenuTable normalised(const MenuTable& menu) {
    MenuTable out = menu;
    for (int i = 0; i < out.count(); ++i) {
        MenuNode& node = out.at(i);
        if (out.contains(i + 1) && out.at(i + 1).level > node.level) {
            if (node.ptype == SeparatorEntry) node.label.clear();
            node.ptype = ScriptEntry;
            node.value.clear();
        }
        if (node.ptype == ScriptEntry)
            for (char& c : node.value)
                if (c == '"') c = '\'';
    }
    return out;
}

bool sameEntries(const MenuTable& a, const MenuTable& b) {
    if (a.count() != b.count()) return false;
    for (int i = 0; i < a.count(); ++i)
        if (!(a.at(i) == b.at(i))) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const Dictionary& choices = templateChoices();

    static MenuTable menu, again; // 256 entries each: kept, not rebuilt for every input
    ReadXml(text, menu, &choices);
    if (menu.count() > MenuTable::Capacity || !ValidateMenuStructure(menu)) std::abort();
    for (int i = 0; i < menu.count(); ++i)
        if (menu.at(i).level < 0 || menu.at(i).level > MenuTable::MaxLevel) std::abort();
    (void)IsMenuDocument(text);

    std::string written = GetMenuXml(menu, &choices);
    if (!IsMenuDocument(written)) std::abort();
    ReadXml(written, again, &choices);
    if (!sameEntries(again, normalised(menu))) std::abort();
    if (GetMenuXml(again, &choices) != written) std::abort();
    return 0;
}
