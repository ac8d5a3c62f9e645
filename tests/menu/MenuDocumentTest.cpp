/*
 * Checks the conversion between a flat table of menu entries, each with a level, and the nested
 * text in which "</>" closes any element. GetMenuXml writes a table, ReadXml fills one,
 * IsMenuDocument judges whether a text is a complete menu, and ValidateMenuStructure checks the
 * levels. Most tests run a list of cases through the helpers tableOf, nodesOf and read, which turn
 * tables into vectors that compare in one step. Built-in functions pass through a dictionary from
 * display name to "type:param", used in one direction for writing and in the other for reading.
 */
#include "base/DtcError.h"
#include "menu/MenuDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pv;
using namespace pv::menu;

namespace {

MenuNode script(std::string label, int16_t level, std::string value = {}) {
    return {std::move(label), level, ScriptEntry, std::move(value)};
}
// The name is a key of the choices, such as "Next row", not the function NEXTROW that ends up in
// the XML.
MenuNode builtIn(std::string label, int16_t level, std::string name) {
    return {std::move(label), level, BuiltInEntry, std::move(name)};
}
// The label "--" is what reading a SEPARATOR yields, so these nodes compare equal after a round
// trip.
MenuNode separator(int16_t level) {
    return {"--", level, SeparatorEntry, {}};
}

// The result of append() is not looked at: nodes beyond the table's capacity would be dropped
// without notice.
MenuTable tableOf(const std::vector<MenuNode>& nodes) {
    MenuTable table;
    for (const MenuNode& node : nodes)
        table.append(node);
    return table;
}

std::vector<MenuNode> nodesOf(const MenuTable& table) {
    std::vector<MenuNode> nodes;
    for (int i = 0; i < table.count(); ++i)
        nodes.push_back(table.at(i));
    return nodes;
}

// Without choices no function name can be looked up, so the calls that omit them read documents
// without built-in entries.
std::vector<MenuNode> read(const std::string& xml, const Dictionary* choices = nullptr) {
    MenuTable table;
    ReadXml(xml, table, choices);
    return nodesOf(table);
}

// "Next row" differs from its function so that a mix-up of name and function shows, and "Odd" has
// several colons to show that the split is at the first.
DictionaryRef templateChoices() {
    DictionaryRef choices = NewDictionary();
    choices->atPut("REFRESH", "builtin:REFRESH");
    choices->atPut("Next row", "builtin:NEXTROW");
    choices->atPut("Odd", "odd:with:colons");
    return choices;
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

} // namespace

// Captions and scripts are escaped differently: a double quote becomes &quot; in a caption but
// &apos; in a param, where it would end the attribute. A tab is written as &tab; in both.
TEST(MenuDocument, WritesTheDocumentOfTheEntries) {
    DictionaryRef choices = templateChoices();
    struct Case {
        std::vector<MenuNode> nodes;
        const char* xml;
    } cases[] = {
        {{}, "<xml></>"},
        {{script("Hi", 0, "alert(\"a\" + 'b' < c & d > e\t)")},
         "<xml><ITEM type=\"script\" param=\"alert(&apos;a&apos; + &apos;b&apos; &lt; c &amp; d &gt; "
         "e&tab;)\">Hi</></>"},
        {{script("Say \"it's\" <&>\t", 0)},
         "<xml><ITEM type=\"script\" param=\"\">Say &quot;it&apos;s&quot; &lt;&amp;&gt;&tab;</></>"},
        // A separator has no caption; a built-in entry writes its choice split at the first ":",
        // unescaped, or a "java" item when its name is not among the choices.
        {{separator(0), builtIn("Next", 0, "Next row"), builtIn("Odd", 0, "Odd"), builtIn("Gone", 0, "NOPE")},
         "<xml><SEPARATOR></><ITEM type=\"builtin\" param=\"NEXTROW\">Next</><ITEM type=\"odd\" "
         "param=\"with:colons\">Odd</><ITEM type=\"java\" param=\"\">Gone</></>"},
        // A submenu drops its own action; going from level 2 back to 0 closes three elements.
        {{script("Top", 0, "lost()"), script("Mid", 1), separator(2), script("Back", 0, "x()")},
         "<xml><MENU>Top<MENU>Mid<SEPARATOR></></></><ITEM type=\"script\" param=\"x()\">Back</></>"},
        {{script("A", 0), script("B", 1)}, "<xml><MENU>A<ITEM type=\"script\" param=\"\">B</></></>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMenuXml(tableOf(c.nodes), choices.get()), c.xml);
    // With no dictionary at all, a built-in entry is written like one with an unknown name, as a
    // "java" item with an empty param.
    EXPECT_EQ(GetMenuXml(tableOf({builtIn("Next", 0, "Next row")}), nullptr),
              "<xml><ITEM type=\"java\" param=\"\">Next</></>");
}

// Lists the losses of a round trip: apart from the three adjustments to expected, everything comes
// back unchanged.
TEST(MenuDocument, ReadsBackWhatItWrites) {
    DictionaryRef choices = templateChoices();
    // The literal &amp; in the script is a trap for double decoding: it is written as &amp;amp;
    // and has to come back as &amp;, not as a bare ampersand.
    std::vector<MenuNode> menu{script("Say \"hi\"\tthere & <go>", 0, "alert(\"x\" + '&amp;')"),
                               separator(0),
                               script("Sub", 0, "lost()"),
                               builtIn("Next", 1, "Next row"),
                               script("Deeper", 1),
                               builtIn("Odd", 2, "Odd"),
                               builtIn("Unknown", 2, "NOPE"),
                               script("", 0, "")};
    std::vector<MenuNode> expected = menu;
    expected[0].value = "alert('x' + '&amp;')"; // double quotes come back as apostrophes
    expected[2].value.clear();                  // a submenu's own action is lost
    // "NOPE" is written as a "java" item with an empty param, and a type other than "script" reads
    // back as a built-in entry, here without a value.
    expected[6].value.clear();                  // an unknown function is no function
    EXPECT_EQ(read(GetMenuXml(tableOf(menu), choices.get()), choices.get()), expected);
}

// Reading is lenient where IsMenuDocument is strict: stray, unknown and missing tags still give
// entries. A built-in item is found by its type and param together, "builtin:NEXTROW", and case
// counts, so "nextrow" finds no name.
TEST(MenuDocument, ReadsWhatTheTagsSay) {
    DictionaryRef choices = templateChoices();
    choices->atPut("Again", "builtin:NEXTROW"); // the last name of a choice wins
    struct Case {
        const char* xml;
        std::vector<MenuNode> nodes;
    } cases[] = {
        {"", {}},
        {"<xml></>", {}},
        // The root may bear any name, text before it is ignored, the final tag is not read.
        {"junk<root><ITEM type=\"script\" param=\"a&quot;b\">x&lt;y&tab;&bogus;</>",
         {script("x<y\tbogus;", 0, "a\"b")}},
        {"<xml><ITEM type=\"builtin\" param=\"NEXTROW\">N</><ITEM type=\"builtin\" param=\"nextrow\">M</></>",
         {builtIn("N", 0, "Again"), builtIn("M", 0, "")}},
        {"<xml><ITEM>No attributes</><MENU>M<SEPARATOR>ignored</></><X>other</></>",
         {builtIn("No attributes", 0, ""), script("M", 0), separator(1), script("other", 0)}},
        // Unclosed elements nest one level each.
        {"<xml><MENU>a<MENU>b<ITEM type=\"script\" param=\"c()\">c</>",
         {script("a", 0), script("b", 1), script("c", 2, "c()")}},
        // A closing tag with nothing open is ignored; later entries stay at the top.
        {"<xml></></></><ITEM type=\"script\" param=\"\">A</></></><SEPARATOR></></>",
         {script("A", 0), separator(0)}},
        {"<xml><a></b></></c><d></>", {script("", 0), script("", 1), script("", 1), script("", 2)}},
        {"<<>>", {}},
    };
    // In the case with </b> and </c>, those tags open elements, as only "</>" closes: a is level
    // 0, b level 1, then "</>" closes b, c is level 1 again and d, inside c, level 2.
    for (const Case& c : cases)
        EXPECT_EQ(read(c.xml, choices.get()), c.nodes) << c.xml;
}

// 300 entries exceed the table's 256; the surplus is dropped and the last entry kept is still
// complete.
TEST(MenuDocument, ReadingStopsWhenTheTableIsFull) {
    std::string flat = "<xml>" + repeat("<ITEM type=\"script\" param=\"go()\">Entry</>", 300) + "</>";
    std::vector<MenuNode> nodes = read(flat);
    ASSERT_EQ(nodes.size(), 256u);
    EXPECT_EQ(nodes.back(), script("Entry", 0, "go()"));

    // 5000 unclosed submenus: the table ends at 256 entries, the deepest at level 255.
    nodes = read("<xml>" + repeat("<MENU>m", 5000) + "</>");
    ASSERT_EQ(nodes.size(), 256u);
    EXPECT_EQ(nodes.back().level, MenuTable::MaxLevel);
    MenuTable table = tableOf(nodes);
    EXPECT_TRUE(ValidateMenuStructure(table));
    // The deepest node has nothing below it, so it is written as a script item with an empty param
    // instead of a MENU. It reads back as the same node, which keeps the round trip exact.
    EXPECT_EQ(read(GetMenuXml(table, nullptr)), nodes);
}

// The first entry has to be at level 0 and each later one at most one deeper than its predecessor,
// while stepping out may skip levels. In the last case the final 2 follows a 0 and fails, though a
// 2 after a 1 was fine earlier.
TEST(MenuDocument, LevelsStepInOneAtATime) {
    struct Case {
        std::vector<int16_t> levels;
        bool valid;
    } cases[] = {
        {{}, true},
        {{0}, true},
        {{1}, false},
        {{0, 1, 2, 0, 1}, true},
        {{0, 2}, false},
        {{0, 1, 3}, false},
        {{0, 1, 2, 2, 0}, true},
        {{0, 0, 1, 1, 2, 0, 2}, false},
    };
    for (const Case& c : cases) {
        MenuTable table;
        for (int16_t level : c.levels)
            table.append(script("e", level));
        EXPECT_EQ(ValidateMenuStructure(table), c.valid) << ::testing::PrintToString(c.levels);
    }
}

// A menu is one root element closed exactly at the end, with nothing but white space around it.
// "<xml><ITEM>a</>" opens two elements and closes one, so it fails.
TEST(MenuDocument, TellsAMenuDocumentFromOtherText) {
    struct Case {
        const char* text;
        bool menu;
    } cases[] = {
        {"<xml></>", true},
        {"\r\n <xml><MENU>a<ITEM type=\"script\" param=\"x\">b</></></>\r\n", true},
        {"<xml><SEPARATOR></><ITEM type=\"java\" param=\"\">a > b</></>", true}, // ">" in a caption
        {"", false},
        {"  ", false},
        {"Refresh;Rotate", false}, // not a tag
        {"x<xml></>", false},
        {"<xml>", false}, // left open
        {"<xml><ITEM>a</>", false},
        {"<xml></></>", false}, // closes more than it opened
        {"<xml></><xml></>", false},
        {"<xml></>tail", false},
        {"<xml><a<b>></></>", false}, // "<" inside a tag
        {"<xml></", false},
        {"<b>bold</b>", false}, // only "</>" closes
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMenuDocument(c.text), c.menu) << c.text;
}

// Positions outside the table make the changing calls return false, whereas at() throws. After the
// refused calls the table has to be unchanged.
TEST(MenuDocument, TableOperationsStayWithinTheTable) {
    MenuTable table = tableOf({script("a", 0), script("b", 0)});
    EXPECT_FALSE(table.swapWith(0, -1));
    EXPECT_FALSE(table.swapWith(1, +1));
    EXPECT_FALSE(table.swapWith(-1, +1));
    EXPECT_FALSE(table.remove(2));
    EXPECT_FALSE(table.remove(-1));
    EXPECT_FALSE(table.shift(0, -1));
    EXPECT_FALSE(table.insert(3));
    EXPECT_FALSE(table.insert(-1));
    EXPECT_THROW(table.at(2), DtcError);
    EXPECT_EQ(nodesOf(table), (std::vector<MenuNode>{script("a", 0), script("b", 0)}));

    // Entry 1 starts at level 0, so MaxLevel steps bring it exactly to the limit and the next one
    // is refused.
    for (int i = 0; i < MenuTable::MaxLevel; ++i)
        ASSERT_TRUE(table.shift(1, +1));
    EXPECT_FALSE(table.shift(1, +1));
    EXPECT_EQ(table.at(1).level, MenuTable::MaxLevel);

    // append() returns false once the table is full, which ends the loop.
    while (table.append()) {
    }
    EXPECT_EQ(table.count(), MenuTable::Capacity);
    EXPECT_FALSE(table.insert(0));
    // Removing "a" moves "b" to the front and frees one place, so the insert refused just before
    // now succeeds.
    EXPECT_TRUE(table.remove(0));
    EXPECT_EQ(table.at(0).label, "b");
    EXPECT_TRUE(table.insert(0, script("first", 0)));
    EXPECT_EQ(table.at(0).label, "first");
}
