/*
 * Drives the snippet property page through its real widgets and compares what the widgets show
 * with what the control holds. The fixture ties one control to one page, and SelectionChanged then
 * loads the control's snippet, variables and preview into the page. Picks and edits go into a
 * dictionary the page works on, and ApplyChanges hands that dictionary to the control, which
 * shares it from then on. The tests clear the page's changed mark before a step so that the next
 * reading belongs to that step alone.
 */
#include "controls/ButtonDTC.h"
#include "controls/SnippetDTC.h"
#include "controls/page/PageSite.h"
#include "pages/SnippetProperties.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pv;
using pvtest::Child;

namespace {

struct Fixture {
    // With `snippets`, the installation's SNIPPET.DAT is replaced by that text.
    explicit Fixture(const std::string& snippets = {}) {
        // The page member is already constructed when this body runs, so the replaced text counts
        // only because the page reads the template later, in SelectionChanged.
        if (!snippets.empty()) pvtest::WriteFile(install.templateFile("SNIPPET.DAT"), snippets);
        snippet.InitNew();
        page.setSelectedControls({&snippet});
    }

    // A failed ASSERT leaves only this helper, not the test that called it, so later checks still
    // run after a name was not found. Picking the entry that is already current emits no index
    // change in Qt, and so would not reload anything.
    void pick(const char* name) {
        int index = list->findText(name);
        ASSERT_GE(index, 0) << name;
        list->setCurrentIndex(index);
    }
    // Clicks the variable in the list as the author does (the page must be shown).
    void click(const QString& name) {
        QList<QListWidgetItem*> items = vars->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // An item outside the visible part has a rectangle outside the viewport, and a click there
        // would miss it.
        vars->scrollToItem(items.front());
        QTest::mouseClick(vars->viewport(), Qt::LeftButton, {}, vars->visualItemRect(items.front()).center());
        ASSERT_EQ(vars->currentItem(), items.front()) << name.toStdString();
    }
    // Selecting everything first makes the first key replace the old text. Each further key is an
    // edit of its own, so the page also handles the unfinished values on the way.
    void retype(const QString& text) {
        value->selectAll();
        QTest::keyClicks(value, text);
    }
    QStringList shownVariables() const {
        QStringList names;
        for (int i = 0; i < vars->count(); ++i) names << vars->item(i)->text();
        return names;
    }

    // Declaration order matters here: the installation has to exist before the control and the
    // page, the control needs its site, and the widget pointers are looked up in the finished
    // page. Destruction runs the other way, so the page goes before the control it points to.
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    std::shared_ptr<page::PageSite> site = std::make_shared<page::PageSite>("Snippet1", 200, 40, nullptr, true);
    SnippetDTC snippet{site};
    pages::SnippetProperties page;
    QComboBox* list = Child<QComboBox>(&page, "cmbSnippet");
    QLabel* description = Child<QLabel>(&page, "lblDescription");
    QListWidget* vars = Child<QListWidget>(&page, "lstVars");
    QPlainTextEdit* value = Child<QPlainTextEdit>(&page, "txtValue");
    QPlainTextEdit* preview = Child<QPlainTextEdit>(&page, "txtTemplate");
};

} // namespace

TEST(SnippetProperties, AnAuthorPicksASnippetEditsAValueAndApplies) {
    Fixture f;
    f.page.show();
    // Loading is a separate step: the constructor of the fixture only sets the selection, and the
    // list stays empty until this call.
    f.page.SelectionChanged();
    EXPECT_EQ(f.list->currentText(), "SNIPPET") << "a new control's snippet";
    EXPECT_EQ(f.description->text(), "A placeholder until a snippet is chosen.");
    EXPECT_EQ(f.vars->count(), 0);
    EXPECT_TRUE(f.preview->toPlainText().contains("<!-- Empty snippet : choose")) << "the preview defines no SNIPPETID";
    EXPECT_TRUE(f.page.Changed()) << "selecting the snippet on load marks the page";

    // Loading has already set the mark, so without this reset the next check would pass even if
    // picking did nothing.
    f.page.setChanged(false);
    f.pick("Copyright");
    EXPECT_TRUE(f.page.Changed());
    EXPECT_EQ(f.description->text(), "A copyright line for the foot of the page.");
    // The names come in the order of the template's definitions. _DESCRIPTION is defined as well,
    // but a name with a leading underscore is left out of the list and this one feeds the label
    // instead.
    EXPECT_EQ(f.shownVariables(), QStringList({"YEAR", "OWNER", "RIGHTS", "CLASS"}));
    EXPECT_EQ(f.vars->currentRow(), -1);
    EXPECT_TRUE(f.preview->toPlainText().contains("&copy; 2026 The site's owner. All rights reserved."))
        << f.preview->toPlainText().toStdString();

    f.page.setChanged(false);
    QTest::keyClicks(f.value, "stray");
    EXPECT_TRUE(f.page.Changed()) << "with no variable selected the edit stores nothing, but marks the page";

    // Selecting a variable loads its value into the box, which also discards the "stray" text
    // typed while nothing was selected.
    f.click("OWNER");
    EXPECT_EQ(f.value->toPlainText(), "The site's owner");
    f.retype("Plotvane Ltd");
    EXPECT_TRUE(f.preview->toPlainText().contains("&copy; 2026 Plotvane Ltd. All rights reserved."))
        << f.preview->toPlainText().toStdString();
    EXPECT_EQ(f.snippet.GetValue("OWNER"), "") << "nothing reaches the control before apply";
    pvtest::Grab(&f.page, "SnippetProperties");

    f.page.ApplyChanges();
    EXPECT_FALSE(f.page.Changed());
    EXPECT_EQ(f.snippet.Snippet(), "Copyright");
    EXPECT_EQ(f.snippet.caption(), "[Copyright]");
    EXPECT_EQ(f.snippet.GetValue("OWNER"), "Plotvane Ltd");
    EXPECT_EQ(f.snippet.GetValue("YEAR"), "2026");
    // Passing true includes the hidden names, so the applied dictionary is seen to hold
    // _DESCRIPTION too, ahead of the four the list shows.
    EXPECT_EQ(f.snippet.variables()->GetKeys(true),
              std::vector<std::string>({"_DESCRIPTION", "YEAR", "OWNER", "RIGHTS", "CLASS"}));
    EXPECT_EQ(f.site->changedProperties().back(), "CustomProperties");

    // The control now shares the page's dictionary: an edit reaches it at once, unannounced.
    size_t notices = f.site->changedProperties().size();
    f.click("YEAR");
    f.retype("2030");
    EXPECT_EQ(f.snippet.GetValue("YEAR"), "2030");
    EXPECT_TRUE(f.page.Changed());
    EXPECT_EQ(f.site->changedProperties().size(), notices);
    // The runtime text is built from the shared dictionary, so it has the new year although
    // ApplyChanges was not called a second time.
    EXPECT_NE(f.snippet.GetRuntimeText().find("&copy; 2030 Plotvane Ltd. All rights reserved."), std::string::npos);
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

TEST(SnippetProperties, PickingASnippetAgainKeepsAppliedValuesForTheNamesItShares) {
    Fixture f;
    f.page.show();
    f.page.SelectionChanged();
    f.pick("Countdown");
    f.click("TEXT");
    f.retype("left");
    f.click("CLASS");
    f.retype("mine");
    f.page.ApplyChanges();

    struct Case {
        const char* snippet;
        std::vector<std::pair<const char*, const char*>> values;  // shown after clicking the name
    };
    for (const Case& c : {Case{"LastModified", {{"TEXT", "left"}, {"CLASS", "mine"}}},
                          Case{"Copyright", {{"YEAR", "2026"}, {"OWNER", "The site's owner"}, {"CLASS", "mine"}}},
                          Case{"Countdown", {{"DATE", "2027-01-01"}, {"TEXT", "left"}, {"CLASS", "mine"}}}}) {
        // Filling the value box first gives the check for a stale value something to catch, since
        // a box that was empty before the pick would prove nothing.
        f.click(f.vars->item(0)->text());
        ASSERT_FALSE(f.value->toPlainText().isEmpty());
        f.pick(c.snippet);
        EXPECT_EQ(f.vars->currentRow(), -1) << c.snippet;
        EXPECT_EQ(f.value->toPlainText(), "") << c.snippet << ": no stale value of the snippet shown before";
        for (const auto& [name, shown] : c.values) {
            f.click(name);
            EXPECT_EQ(f.value->toPlainText().toStdString(), shown) << c.snippet << " " << name;
        }
    }
    EXPECT_EQ(f.snippet.GetValue("TEXT"), "left") << "picking alone does not touch the control";
    EXPECT_EQ(f.snippet.Snippet(), "Countdown");

    // Showing the page again selects the control's snippet with its values.
    f.page.SelectionChanged();
    EXPECT_EQ(f.list->currentText(), "Countdown");
    EXPECT_TRUE(f.preview->toPlainText().contains("days + \" days left\" : \"Today is the day!\""))
        << f.preview->toPlainText().toStdString();
}

// Each row replaces the template, gives the control a snippet name and a variable of its own, then
// loads and applies. When a snippet is selected, apply replaces the control's variables, so KEEP
// disappears; with none selected it survives.
TEST(SnippetProperties, TheListAndVariablesFollowTheTemplateFile) {
    const std::string twoSnippets = "[SNIPPET.A]\r\na=$(X)\r\n[PROPERTY.A]\r\n#DEFINE X 1\r\n"
                                    "[SNIPPET.B]\r\nb=$(_P)$(Y)\r\n[PROPERTY.B]\r\n#DEFINE _DESCRIPTION Bee\r\n"
                                    "#DEFINE _P hidden-\r\n#DEFINE Y 2\r\n#DEFINE _Q q\r\n";
    struct Case {
        std::string dat;
        const char* controlSnippet;
        int selected;
        QStringList variables;
        const char* description;
        const char* preview;
        const char* keepAfterApply;  // the control's own variable "KEEP" after apply
    };
    // In the first row $(_P)$(Y) becomes "hidden-" followed by "2", and only Y is listed. The
    // unknown name Z falls back to entry 0. In the third row A heads two sections: entry 2, the
    // later one, is selected, yet the preview shows the "a" written under the first. The last row
    // has a PROPERTY section but no SNIPPET section, so nothing can be selected.
    const Case cases[] = {
        {twoSnippets, "B", 1, {"Y"}, "Bee", "b=hidden-2", ""},
        {twoSnippets, "Z", 0, {"X"}, "", "a=1", ""},
        {"[SNIPPET.A]\r\na\r\n[SNIPPET.B]\r\nb\r\n[SNIPPET.A]\r\n", "A", 2, {}, "", "a", ""},
        {"; no snippets\r\n[PROPERTY.A]\r\n#DEFINE X 1\r\n", "A", -1, {}, "", "", "kept"},
    };
    for (const Case& c : cases) {
        Fixture f(c.dat);
        f.snippet.Snippet(c.controlSnippet);
        f.snippet.SetValue("KEEP", "kept");
        f.page.SelectionChanged();
        EXPECT_EQ(f.list->currentIndex(), c.selected) << c.controlSnippet;
        EXPECT_EQ(f.shownVariables(), c.variables) << c.controlSnippet;
        EXPECT_EQ(f.description->text(), c.description) << c.controlSnippet;
        EXPECT_EQ(f.preview->toPlainText().trimmed(), c.preview) << c.controlSnippet;
        f.page.ApplyChanges();
        EXPECT_EQ(f.snippet.GetValue("KEEP"), c.keepAfterApply) << c.controlSnippet;
        // With no snippet to choose, the control keeps the one it had.
        EXPECT_EQ(f.snippet.Snippet(), c.selected < 0 ? c.controlSnippet : f.list->currentText().toStdString())
            << c.controlSnippet;
        if (c.selected == 1) {
            EXPECT_EQ(f.snippet.GetValue("_P"), "hidden-") << "hidden names are carried";
        }
    }
}

TEST(SnippetProperties, APageWithoutASnippetFirstInTheSelectionDoesNothing) {
    Fixture f;
    f.snippet.SetValue("KEEP", "kept");
    auto otherSite = std::make_shared<page::PageSite>("Button1", 100, 30, nullptr);
    ButtonDTC button(otherSite);
    button.InitNew();
    // Tried with an empty selection and with a snippet in second place, because the page looks
    // only at the first control.
    for (std::vector<DesignTimeControl*> selection : {std::vector<DesignTimeControl*>{}, {&button, &f.snippet}}) {
        f.page.setSelectedControls(selection);
        f.page.setChanged(false);
        f.page.SelectionChanged();
        EXPECT_EQ(f.list->count(), 0);
        EXPECT_FALSE(f.page.Changed());
        // A real apply clears the mark. Finding it still set afterwards shows that ApplyChanges
        // left early instead of writing the same values again.
        f.page.setChanged(true);
        f.page.ApplyChanges();
        EXPECT_TRUE(f.page.Changed());
    }
    EXPECT_EQ(f.snippet.GetValue("KEEP"), "kept");
    EXPECT_EQ(f.snippet.Snippet(), "SNIPPET");
    const std::vector<std::string>& notices = f.site->changedProperties();
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "CustomProperties"), 0);
}

TEST(SnippetProperties, CodePageTextRoundTrips) {
    Fixture f;
    f.snippet.Snippet("Copyright");
    // The control stores one byte per character in the Windows-1252 code page, where 0xE9 is the e
    // with an acute accent. The page has to turn it into the Unicode character for the widgets.
    f.snippet.SetValue("OWNER", "Caf\xe9");
    f.page.show();
    f.page.SelectionChanged();
    f.click("OWNER");
    EXPECT_EQ(f.value->toPlainText(), QStringLiteral(u"Caf\u00e9"));
    EXPECT_TRUE(f.preview->toPlainText().contains(QStringLiteral(u"&copy; 2026 Caf\u00e9.")));

    // Clicking the variable replaced the box's text, so the cursor must be moved to the end or the
    // typing would not follow the loaded value.
    f.value->moveCursor(QTextCursor::End);
    // Typed key by key (QTest::keyClicks takes only ASCII).
    for (QChar typed : QStringLiteral(u" \u00e9t\u00e9"))
        QTest::sendKeyEvent(QTest::Click, f.value, Qt::Key(typed.toUpper().unicode()), QString(typed), Qt::NoModifier);
    f.value->insertPlainText(QStringLiteral(u" \u20ac"));
    f.page.ApplyChanges();
    // The euro sign separates Windows-1252 from Latin-1: U+20AC is stored as the single byte 0x80,
    // which Latin-1 does not assign to it.
    EXPECT_EQ(f.snippet.GetValue("OWNER"), "Caf\xe9 \xe9t\xe9 \x80");
    EXPECT_NE(f.snippet.GetRuntimeText().find("&copy; 2026 Caf\xe9 \xe9t\xe9 \x80."), std::string::npos);
}
