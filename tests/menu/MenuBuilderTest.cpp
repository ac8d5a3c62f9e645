/*
 * Drives the menu editing dialog as a user would, with simulated clicks and keys, and checks its
 * list, its input widgets and the XML it hands back. Fixture fills the dialog's public fields,
 * shows it and finds its widgets by object name; the fields have to be set before show(), because
 * the dialog loads its list from them on opening. While the dialog is open, lines() gives the
 * state of the menu; after Ok, dialog.xml and dialog.useCustomMenu give the stored result. Message
 * boxes are recorded in Fixture::boxes, where the tests count and inspect them.
 */
#include "menu/MenuBuilder.h"
#include "ui/Twips.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pv;
using pvtest::Child;

namespace {

// Stops inside the param attribute, so each use goes on with the script text, the closing quote
// and the caption, as in a()">First</>.
const std::string Script = "<ITEM type=\"script\" param=\"";

// The dialog as the Styles page hands it over: the template's functions, a document and a choice.
struct Fixture {
    // The members below are initialized before this body runs, so the widgets are already found
    // when show() loads the menu from the fields set here.
    explicit Fixture(std::string xml, bool custom = true) {
        dialog.choices = NewDictionary();
        dialog.choices->atPut("REFRESH", "builtin:REFRESH");
        dialog.choices->atPut("NEXTROW", "builtin:NEXTROW");
        dialog.choices->atPut("ROTATE", "builtin:ROTATE");
        dialog.xml = std::move(xml);
        dialog.useCustomMenu = custom;
        dialog.show();
        pvtest::Settle();
    }

    // An entry at level 1 shows with a leading "...", so one comparison of these texts covers
    // captions, order and indentation.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i)
            out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void choose(QRadioButton* option) { QTest::mouseClick(option, Qt::LeftButton); }
    // The row is scrolled into view first, since visualItemRect() gives viewport coordinates and a
    // row such as 255 would otherwise lie outside the area that can be clicked.
    void pick(int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // The keys go straight to the caption box, whichever widget has the focus, and arrive as key
    // events rather than as a setText() call.
    void type(const char* text) { QTest::keyClicks(caption, text); }
    void key(Qt::Key key) { QTest::keyClick(caption, key); }
    // Presses "Ok": whether the dialog closed.
    bool ok() {
        click(Child<QPushButton>(&dialog, "cmdOK"));
        return !dialog.isVisible();
    }

    // Declaration order matters: boxes comes first so that it is in place for the dialog's whole
    // life, and the pointers come after dialog because their initializers search its children.
    pvtest::ScopedMessageBoxes boxes;
    menu::frmMenuBuilder dialog;
    QListWidget* list = Child<QListWidget>(&dialog, "lstMenu");
    QLineEdit* caption = Child<QLineEdit>(&dialog, "txtCaption");
    QLineEdit* script = Child<QLineEdit>(&dialog, "txtJavaScript");
    QComboBox* functions = Child<QComboBox>(&dialog, "cmbProperty");
    QRadioButton* rbScript = Child<QRadioButton>(&dialog, "rbScript");
    QRadioButton* rbBuiltIn = Child<QRadioButton>(&dialog, "rbBuiltIn");
    QRadioButton* rbSeparator = Child<QRadioButton>(&dialog, "rbSeparator");
    QPushButton* cmdInsert = Child<QPushButton>(&dialog, "cmdInsert");
    QPushButton* cmdDelete = Child<QPushButton>(&dialog, "cmdDelete");
    QPushButton* cmdPromote = Child<QPushButton>(&dialog, "cmdPromote");
    QPushButton* cmdDenote = Child<QPushButton>(&dialog, "cmdDenote");
    QPushButton* cmdUp = Child<QPushButton>(&dialog, "cmdUp");
    QPushButton* cmdDn = Child<QPushButton>(&dialog, "cmdDn");
};

// Builds a flat menu of script entries that differ in caption: items(3) gives E0, E1 and E2 at
// level 0, each running go(). The final "</>" closes the root.
std::string items(int count) {
    std::string xml = "<xml>";
    for (int i = 0; i < count; ++i)
        xml += Script + "go()\">E" + std::to_string(i) + "</>";
    return xml + "</>";
}

} // namespace

// Covers the fixed captions, then switches from custom to system and back to see the dialog shrink
// and grow with its list.
TEST(frmMenuBuilder, ShowsTheCustomPartOnlyForACustomMenu) {
    Fixture f("<xml>" + Script + "a()\">First</><SEPARATOR></></>");
    auto* custom = Child<QRadioButton>(&f.dialog, "rbCustomMenu");
    auto* system = Child<QRadioButton>(&f.dialog, "rbSystemMenu");
    auto* ok = Child<QPushButton>(&f.dialog, "cmdOK");
    auto* cancel = Child<QPushButton>(&f.dialog, "cmdCancel");
    EXPECT_EQ(f.dialog.windowTitle(), "Menu Editor");
    EXPECT_EQ(system->text(), "System Menu");
    EXPECT_EQ(custom->text(), "Custom Menu");
    EXPECT_EQ(Child<QGroupBox>(&f.dialog, "frmType")->title(), "Type");
    EXPECT_EQ(Child<QLabel>(&f.dialog, "lblCaption")->text(), "Caption:");
    EXPECT_EQ(Child<QLabel>(&f.dialog, "lblAction")->text(), "Action:");
    std::vector<std::pair<QAbstractButton*, const char*>> captions{{f.rbScript, "JavaScript"},
                                                                   {f.rbBuiltIn, "Builtin Function"},
                                                                   {f.rbSeparator, "Separator"},
                                                                   {f.cmdInsert, "Insert"},
                                                                   {f.cmdDelete, "Delete"},
                                                                   {f.cmdDenote, "<-"},
                                                                   {f.cmdPromote, "->"},
                                                                   {f.cmdUp, "Up"},
                                                                   {f.cmdDn, "Dn"},
                                                                   {ok, "Ok"},
                                                                   {cancel, "Cancel"}};
    for (auto [button, text] : captions)
        EXPECT_EQ(button->text(), text);

    // The script box and the function list take one place.
    EXPECT_EQ(f.script->x(), f.functions->x());
    EXPECT_EQ(f.script->width(), f.functions->width());
    // Since the two share one place, a given entry type may show at most one of them; the later
    // tests check which.
    EXPECT_TRUE(f.script->geometry().intersects(f.functions->geometry()));
    EXPECT_TRUE(custom->isChecked());
    // Sizes are in twips, 1440 to the inch: at 96 dpi 5955 twips are 397 pixels and the small
    // height of 1695 is 113.
    EXPECT_EQ(f.dialog.height(), ui::TwipsToPixels(5955, &f.dialog));
    // mapTo() gives the position within the dialog even if the button sits in a nested container.
    // The distance of 915 twips from the bottom is the same in both sizes, so the button has to
    // move with the lower edge.
    EXPECT_EQ(ok->mapTo(&f.dialog, QPoint(0, 0)).y(), f.dialog.height() - ui::TwipsToPixels(915, &f.dialog));
    EXPECT_TRUE(f.list->isVisible());
    pvtest::Grab(&f.dialog, "frmMenuBuilder");

    f.choose(system);
    EXPECT_EQ(f.dialog.height(), ui::TwipsToPixels(1695, &f.dialog));
    EXPECT_EQ(ok->mapTo(&f.dialog, QPoint(0, 0)).y(), f.dialog.height() - ui::TwipsToPixels(915, &f.dialog));
    EXPECT_FALSE(f.list->isVisible());
    EXPECT_TRUE(ok->isVisible());
    pvtest::Grab(&f.dialog, "frmMenuBuilder_System");

    f.choose(custom);
    EXPECT_EQ(f.dialog.height(), ui::TwipsToPixels(5955, &f.dialog));
    EXPECT_TRUE(f.list->isVisible());

    // "System Menu" keeps the custom menu for later.
    f.choose(system);
    EXPECT_TRUE(f.ok());
    EXPECT_FALSE(f.dialog.useCustomMenu);
    EXPECT_EQ(f.dialog.xml, "<xml>" + Script + "a()\">First</><SEPARATOR></></>");
}

TEST(frmMenuBuilder, OpensOnTheSystemMenuWithTheDialogShrunk) {
    Fixture f("", false);
    EXPECT_TRUE(Child<QRadioButton>(&f.dialog, "rbSystemMenu")->isChecked());
    EXPECT_EQ(f.dialog.height(), ui::TwipsToPixels(1695, &f.dialog));
    EXPECT_FALSE(f.list->isVisible());
    // Ok writes the XML for a system menu too; a menu without entries comes out as the bare root
    // element.
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(f.dialog.xml, "<xml></>");
}

// Enters a five-entry menu with a submenu from nothing, walks back through it with the arrow keys
// and compares the XML that Ok writes.
TEST(frmMenuBuilder, BuildsAMenuFromTheKeyboard) {
    Fixture f("");
    EXPECT_EQ(f.list->count(), 0);
    // Typing with nothing selected starts an entry; Enter on the last one appends the next.
    f.type("Open & it");
    QTest::keyClicks(f.script, "open(\"x\")");
    f.key(Qt::Key_Return);
    f.type("More");
    f.key(Qt::Key_Return);
    f.type("Refresh");
    // "->" moves the entry one level in, which makes "More" above it a submenu.
    f.click(f.cmdPromote);
    f.choose(f.rbBuiltIn);
    EXPECT_TRUE(f.functions->isVisible());
    EXPECT_FALSE(f.script->isVisible());
    // One Down reaches REFRESH only because a fresh built-in entry has no function selected: the
    // index goes from -1 to 0.
    QTest::keyClick(f.functions, Qt::Key_Down); // the first function
    f.key(Qt::Key_Return);
    f.choose(f.rbSeparator);
    EXPECT_FALSE(f.functions->isVisible());
    EXPECT_FALSE(f.script->isVisible());
    EXPECT_EQ(f.caption->text(), "--");
    // An entry appended with Enter starts at level 0 even after an indented one. The separator
    // therefore needs its own step in, and "Back" below stands at the top without a step out.
    f.click(f.cmdPromote);
    f.key(Qt::Key_Return);
    f.type("Back");
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"Open & it", "More", "...Refresh", "...--", "Back"}));

    // Up and Down walk the list without leaving it.
    f.key(Qt::Key_Down);
    // Row 4 is the last of five, so Down had nowhere to go.
    EXPECT_EQ(f.list->currentRow(), 4);
    f.key(Qt::Key_Up);
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.list->currentRow(), 2);
    EXPECT_EQ(f.caption->text(), "Refresh");
    EXPECT_EQ(f.functions->currentText(), "REFRESH");
    // Two presses would do from row 2; the other two check that Up stays on row 0.
    for (int i = 0; i < 4; ++i)
        f.key(Qt::Key_Up);
    EXPECT_EQ(f.list->currentRow(), 0);
    EXPECT_EQ(f.script->text(), "open(\"x\")");

    EXPECT_TRUE(f.ok());
    EXPECT_TRUE(f.dialog.useCustomMenu);
    // "More" is written as a MENU because the entry after it is deeper. The double quotes typed
    // into the script come out as &apos;, and "Back", which got no script, has an empty param.
    EXPECT_EQ(f.dialog.xml, "<xml>" + Script +
                                "open(&apos;x&apos;)\">Open &amp; it</><MENU>More"
                                "<ITEM type=\"builtin\" param=\"REFRESH\">Refresh</><SEPARATOR></></>" +
                                Script + "\">Back</></>");
}

// Selects each kind of entry in turn and checks that the option buttons, the caption and the
// action widgets follow the selection.
TEST(frmMenuBuilder, ShowsTheSelectedEntry) {
    Fixture f("<xml><MENU>Go<ITEM type=\"builtin\" param=\"NEXTROW\">Next &amp; on</><ITEM type=\"builtin\" "
              "param=\"GONE\">Lost</></>" +
              Script + "say(&apos;hi&apos;)\">Hi</><SEPARATOR></></>");
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"Go", "...Next & on", "...Lost", "Hi", "--"}));
    EXPECT_EQ(f.list->currentRow(), 0);
    EXPECT_EQ(f.caption->text(), "Go");
    // Opening selects the first entry and puts the cursor in its caption, so typing can begin at
    // once.
    EXPECT_TRUE(f.caption->hasFocus());

    f.pick(1);
    EXPECT_TRUE(f.rbBuiltIn->isChecked());
    EXPECT_EQ(f.functions->currentText(), "NEXTROW");
    EXPECT_EQ(f.caption->text(), "Next & on");
    // A function that is not offered shows none, rather than the last entry's.
    f.pick(2);
    EXPECT_EQ(f.functions->currentIndex(), -1);
    f.pick(3);
    EXPECT_TRUE(f.rbScript->isChecked());
    EXPECT_TRUE(f.script->isVisible());
    // The box shows the decoded script, not the &apos; of the stored text.
    EXPECT_EQ(f.script->text(), "say('hi')");
    f.pick(4);
    EXPECT_TRUE(f.rbSeparator->isChecked());
    EXPECT_FALSE(f.script->isVisible());
    EXPECT_FALSE(f.functions->isVisible());

    // A built-in entry turned into a script shows what it will write, not the last script.
    f.pick(1);
    f.choose(f.rbScript);
    // An entry has one value for either kind of action, so the name of the function becomes the
    // text of the script.
    EXPECT_EQ(f.script->text(), "NEXTROW");
}

// Follows one new entry through insert, indent, move and delete; the selection has to stay with it
// at each step, as every button acts on the selected row.
TEST(frmMenuBuilder, EditsTheSelectedEntry) {
    Fixture f(items(3));
    f.pick(1);
    f.click(f.cmdInsert);
    // Insert puts an empty entry at the selected row and pushes E1 down, rather than adding it
    // below.
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"E0", "", "E1", "E2"}));
    EXPECT_EQ(f.list->currentRow(), 1);
    f.type("New");
    // Two steps in and one out leave the entry at level 1, and the moves that follow keep that
    // level.
    f.click(f.cmdPromote);
    f.click(f.cmdPromote);
    f.click(f.cmdDenote);
    f.click(f.cmdDn);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"E0", "E1", "...New", "E2"}));
    EXPECT_EQ(f.list->currentRow(), 2);
    f.click(f.cmdUp);
    f.click(f.cmdUp);
    // An indented first entry is accepted while editing; levels are checked when Ok is pressed.
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"...New", "E0", "E1", "E2"}));
    f.click(f.cmdDelete);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"E0", "E1", "E2"}));
    // After the first row is deleted the selection stays on row 0, now held by E0, and the caption
    // follows.
    EXPECT_EQ(f.list->currentRow(), 0);
    EXPECT_EQ(f.caption->text(), "E0");
}

// Presses each button where it has nothing to act on: first at the ends of the list, then with no
// entry selected.
TEST(frmMenuBuilder, ButtonsAtTheEdgesOrWithoutASelectionDoNothing) {
    Fixture f("<xml>" + Script + "a()\">A</>" + Script + "b()\">B</></>");
    f.click(f.cmdUp);
    f.click(f.cmdDenote);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"A", "B"}));
    f.pick(1);
    f.click(f.cmdDn);
    f.key(Qt::Key_Down);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(f.list->currentRow(), 1);

    // Deleting the last entry leaves nothing selected.
    f.click(f.cmdDelete);
    EXPECT_EQ(f.list->currentRow(), -1);
    EXPECT_EQ(f.caption->text(), "");
    // From here to the check of lines() there is no current row, so each click and key has to
    // leave "A" alone and raise no message.
    for (QPushButton* button : {f.cmdDelete, f.cmdUp, f.cmdDn, f.cmdPromote, f.cmdDenote})
        f.click(button);
    f.choose(f.rbSeparator);
    f.choose(f.rbBuiltIn);
    QTest::keyClick(f.functions, Qt::Key_Down);
    f.choose(f.rbScript);
    QTest::keyClicks(f.script, "lost()");
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Up);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(f.boxes.boxes().shown.empty());

    // Typing then starts a new entry at the end; the first keeps its caption.
    f.type("C");
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(f.list->currentRow(), 1);
    EXPECT_TRUE(f.ok());
    // The empty param of "C" shows that "lost()", typed while nothing was selected, did not slip
    // into the new entry.
    EXPECT_EQ(f.dialog.xml, "<xml>" + Script + "a()\">A</>" + Script + "\">C</></>");
}

TEST(frmMenuBuilder, OkRefusesALevelGap) {
    Fixture f("<xml><MENU>A" + Script + "\">B</></></>");
    f.pick(1);
    // "B" goes from level 1 to 2 directly under "A" at level 0, so level 1 is skipped.
    f.click(f.cmdPromote);
    EXPECT_FALSE(f.ok());
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    const pvtest::ShownBox& box = f.boxes.boxes().shown[0];
    EXPECT_EQ(box.title, "Menu Editor");
    EXPECT_EQ(box.text, "Menu Item Skipped a level");
    EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    // A refused Ok leaves the stored XML as it was and the dialog open, so the level can be
    // corrected and Ok pressed again.
    EXPECT_EQ(f.dialog.xml, "<xml><MENU>A" + Script + "\">B</></></>");

    f.click(f.cmdDenote);
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(f.dialog.result(), QDialog::Accepted);
}

TEST(frmMenuBuilder, CancelLeavesTheMenuAsItWas) {
    const std::string stored = "<xml>" + Script + "a()\">A</></>";
    Fixture f(stored, false);
    // Registered before exec(), which does not return until the dialog closes: the whole session
    // of choosing, deleting and cancelling has to run from inside this callback.
    pvtest::WhenModalOpens([&](QWidget*) {
        f.choose(Child<QRadioButton>(&f.dialog, "rbCustomMenu"));
        f.click(f.cmdDelete);
        f.click(Child<QPushButton>(&f.dialog, "cmdCancel"));
    });
    // Fixture has already shown the dialog, so it is hidden to let exec() open it anew as a modal
    // one.
    f.dialog.hide();
    EXPECT_EQ(f.dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(f.dialog.xml, stored);
    EXPECT_FALSE(f.dialog.useCustomMenu);

    // The next opening starts again from the stored menu.
    f.dialog.show();
    // "A" was deleted in the cancelled session and is back, so each show() reloads the list from
    // the xml field.
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"A"}));
}

// The three texts fail in different ways: no tag at all, an element left open, and more closing
// tags than open elements. Each raises one message on opening and gives an empty list.
TEST(frmMenuBuilder, AStoredTextThatIsNoMenuOpensAnEmptyMenu) {
    for (const char* stored : {"Refresh;Rotate", "<xml><ITEM>open", "<xml></></></>"}) {
        Fixture f(stored);
        EXPECT_EQ(f.list->count(), 0) << stored;
        ASSERT_EQ(f.boxes.boxes().shown.size(), 1u) << stored;
        const pvtest::ShownBox& box = f.boxes.boxes().shown[0];
        EXPECT_EQ(box.title, "Menu Editor");
        EXPECT_EQ(box.icon, MsgIcon::Information);
        EXPECT_EQ(box.buttons, MsgButtons::OK);
        EXPECT_NE(box.text.find("could not be read"), std::string::npos);
        f.click(Child<QPushButton>(&f.dialog, "cmdCancel"));
        // Cancel keeps even an unreadable text unchanged, while Ok, tried below, replaces it with
        // an empty menu.
        EXPECT_EQ(f.dialog.xml, stored);
    }
    Fixture f("not a menu");
    EXPECT_TRUE(f.ok());
    EXPECT_EQ(f.dialog.xml, "<xml></>");
}

// The table holds 256 entries. A longer document is cut there without a message, and adding stays
// blocked until an entry is deleted.
TEST(frmMenuBuilder, AFullMenuTakesNoMoreEntries) {
    Fixture f(items(300));
    ASSERT_EQ(f.list->count(), 256);
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
    EXPECT_FALSE(f.cmdInsert->isEnabled());
    f.pick(255);
    // Enter on the last row would append an entry; in a full menu it adds nothing and the
    // selection stays.
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.list->count(), 256);
    EXPECT_EQ(f.list->currentRow(), 255);
    // Deleting the last row leaves 255 entries and no selection, which is why typing below appends
    // a new entry instead of changing one.
    f.click(f.cmdDelete);
    EXPECT_TRUE(f.cmdInsert->isEnabled());
    f.type("X"); // nothing selected: a new last entry
    EXPECT_EQ(f.list->count(), 256);
    EXPECT_EQ(f.list->item(255)->text(), "X");
    EXPECT_FALSE(f.cmdInsert->isEnabled());
    f.click(f.cmdDelete);
    f.click(f.cmdDelete); // nothing selected any more
    EXPECT_EQ(f.list->count(), 255);
}
