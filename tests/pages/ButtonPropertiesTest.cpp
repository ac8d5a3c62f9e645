/*
 * Drives the button property page through its own widgets and checks what it loads from a button
 * and what it writes back. A test builds a Fixture, sets values on the button or in its template,
 * and calls SelectionChanged to fill the boxes. It then edits them, calls ApplyChanges and reads
 * the button again. The order matters: a value set on the button after SelectionChanged is not
 * what the boxes were loaded from.
 */
#include "controls/ButtonDTC.h"
#include "controls/SnippetDTC.h"
#include "controls/page/PageSite.h"
#include "engine/IniModule.h"
#include "pages/ButtonProperties.h"
#include "ui/UiSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace pv;
using pvtest::Child;

namespace {

// Members are built in the order declared and destroyed in reverse, so the installation and the
// message boxes exist before the button and the page and outlive both. The three widget pointers
// belong to the page and must stay declared after it.
struct Fixture {
    explicit Fixture(const std::string& properties = {}) {
        // The given lines must end with a line break of their own, since "[TEMPLATE]" follows them
        // directly. The file is written before InitNew, so the button is initialised with this
        // template in place.
        if (!properties.empty())
            pvtest::WriteFile(install.templateFile("BUTTON.DAT"), "[PROPERTY]\r\n" + properties + "[TEMPLATE]\r\nx\r\n");
        button.InitNew();
        page.setSelectedControls({&button});
    }
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    std::shared_ptr<page::PageSite> site = std::make_shared<page::PageSite>("Button1", 100, 30, nullptr, true);
    ButtonDTC button{site};
    pages::ButtonProperties page;
    QLineEdit* chartId = Child<QLineEdit>(&page, "txtChartID");
    QComboBox* action = Child<QComboBox>(&page, "lstAction");
    QLineEdit* label = Child<QLineEdit>(&page, "txtLabel");
};

} // namespace

TEST(ButtonProperties, AnAuthorPicksAnActionRetypesTheLabelAndApplies) {
    Fixture f;
    f.button.SetValue("ACTION", "ROTATE");
    f.button.SetValue("LABEL", "Turn it");
    f.page.SelectionChanged();
    EXPECT_EQ(f.chartId->text(), "Chart1");
    EXPECT_EQ(f.action->currentText(), "ROTATE");
    EXPECT_EQ(f.label->text(), "Turn it") << "the stored label wins over the action's proposal";
    pvtest::Grab(&f.page, "ButtonProperties");

    // With the flag cleared, the check of Changed below depends on the change of action alone.
    f.page.setChanged(false);
    f.action->setCurrentIndex(f.action->findText("TABLE"));
    EXPECT_EQ(f.label->text(), "Show data") << "choosing an action proposes its label";
    EXPECT_TRUE(f.page.Changed());

    f.chartId->clear();
    QTest::keyClicks(f.chartId, "Sales");
    f.label->selectAll();
    QTest::keyClicks(f.label, "Show the table");
    f.page.ApplyChanges();

    EXPECT_FALSE(f.page.Changed());
    EXPECT_EQ(f.button.CustomProperties()->atGet("CHARTID"), "Sales");
    EXPECT_EQ(f.button.CustomProperties()->atGet("ACTION"), "TABLE");
    // The stored property holds each blank as "&nbsp;", while caption gives plain blanks back.
    EXPECT_EQ(f.button.CustomProperties()->atGet("LABEL"), "Show&nbsp;the&nbsp;table");
    EXPECT_EQ(f.button.caption(), "Show the table");
    EXPECT_EQ(f.site->changedProperties().back(), "CustomProperties");
}

TEST(ButtonProperties, TheListFollowsTheTemplatesActions) {
    struct Case {
        const char* actions;
        const char* action;
        int selected;
    };
    // An unknown action falls back to the first entry, and an empty list has no choice at all. In
    // "A,,B,A" the empty entry keeps its place at index 1 and the last "A" wins, hence 3.
    for (const Case& c : {Case{"A,B,C", "B", 1}, Case{"A,B,C", "Z", 0}, Case{"A,,B,A", "A", 3}, Case{"", "A", -1}}) {
        Fixture f(std::string("#DEFINE ACTIONS ") + (*c.actions ? c.actions : "\"\"") + "\r\n#DEFINE ACTION " +
                  c.action + "\r\n#DEFINE LABEL Go\r\n");
        f.page.SelectionChanged();
        EXPECT_EQ(f.action->currentIndex(), c.selected) << c.actions;
        EXPECT_EQ(f.label->text(), "Go") << c.actions;
        f.page.ApplyChanges();
        // Applying writes what the list shows: "Z" becomes "A", and with an empty list the action
        // "A" becomes empty.
        EXPECT_EQ(f.button.GetValue("ACTION"), c.selected < 0 ? "" : f.action->currentText().toStdString()) << c.actions;
    }
}

TEST(ButtonProperties, APageWithoutAButtonFirstInTheSelectionDoesNothing) {
    Fixture f;
    auto otherSite = std::make_shared<page::PageSite>("Snippet1", 100, 30, nullptr);
    SnippetDTC snippet(otherSite);
    // The second selection does hold the button, but behind a snippet, and is treated like the
    // empty one.
    for (std::vector<DesignTimeControl*> selection : {std::vector<DesignTimeControl*>{}, {&snippet, &f.button}}) {
        f.page.setSelectedControls(selection);
        f.page.SelectionChanged();
        EXPECT_EQ(f.action->count(), 0);
        // The flag is set by hand; that it is still set after ApplyChanges shows that the page did
        // not take itself as written.
        f.page.setChanged(true);
        f.page.ApplyChanges();
        EXPECT_TRUE(f.page.Changed());
    }
    EXPECT_EQ(f.button.GetValue("LABEL"), "Update");
}

TEST(ButtonProperties, OnlyTheFirstSelectedButtonIsEdited) {
    Fixture f;
    auto secondSite = std::make_shared<page::PageSite>("Button2", 100, 30, nullptr);
    ButtonDTC second(secondSite);
    second.InitNew();
    f.page.setSelectedControls({&f.button, &second});
    f.page.SelectionChanged();
    f.label->setText("First only");
    f.page.ApplyChanges();
    EXPECT_EQ(f.button.GetValue("LABEL"), "First only");
    EXPECT_EQ(second.GetValue("LABEL"), "Update");
}
