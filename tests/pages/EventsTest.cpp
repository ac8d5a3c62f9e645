/*
 * Drives the Events page from the template's EVENTS section through to the chart's properties and
 * run-time HTML. SelectionChanged loads the form from the chart, clicks and typing change only the
 * form, and ApplyChanges writes the changed events and notifies the site. The tests read the
 * result back from the chart and from the site's list of changed properties.
 */
#include "engine/IniModule.h"
#include "pages/ChartPageFixture.h"
#include "pages/Events.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace pv;

namespace {

// The Events property page on a chart, with the template's events replaced when given.
struct EventsFixture : pvtest::ChartPageFixture<pages::Events> {
    explicit EventsFixture(const char* events = nullptr) {
        // The section has to be replaced before a test calls SelectionChanged, which fills the
        // list from it.
        if (events) IniModule::ReplaceSection(install.templateFile("DIAGRAM.DAT"), "EVENTS", events);
    }
    QComboBox* list() { return child<QComboBox>("cmbEvents"); }
    // An event that is not in the list gives index -1 and so clears the selection instead of
    // failing here.
    void pick(const char* event) { list()->setCurrentIndex(list()->findText(event)); }
    std::string property(const std::string& key) { return one.chart.GetProperty(key); }
    // Counts every notice since the site was made, so tests take the count before an action and
    // compare afterwards.
    size_t told(const std::string& name) {
        const auto& all = one.site->changedProperties();
        return static_cast<size_t>(std::count(all.begin(), all.end(), name));
    }
};

} // namespace

TEST(Events, ChoicesReachTheChartOnApplyAndItsRunTimeTextFiresThem) {
    EventsFixture f;
    f.page.SelectionChanged();
    EXPECT_EQ(f.list()->currentText(), "OnClick") << "the event marked DEFAULT";
    EXPECT_FALSE(f.page.Changed());
    EXPECT_FALSE(f.child<QLineEdit>("txtSource")->isEnabled());

    f.click("cbShowDocument");
    ASSERT_TRUE(f.child<QLineEdit>("txtSource")->isEnabled());
    f.type("txtSource", "detail page.html?row=1");
    f.type("txtTarget", "_blank");
    f.click("cbFireScriptEvent");
    EXPECT_EQ(f.child<QLabel>("lblMessage")->text(),
              "Please implement " + QString::fromStdString(f.one.chart.appletID()) +
                  "_OnClick script function using specified scripting model.");
    EXPECT_TRUE(f.page.Changed());
    EXPECT_EQ(f.property("OnClickChecked"), "") << "nothing is written before apply";
    pvtest::Grab(&f.page, "Events");
    pvtest::Grab(&f.page.form(), "AlEvents");

    f.pick("OnViewChange");
    EXPECT_FALSE(f.child<QCheckBox>("cbShowDocument")->isChecked());
    EXPECT_TRUE(f.child<QLabel>("lblMessage")->text().isEmpty());
    // A second event is changed before the apply, so a single ApplyChanges has to write both and
    // still send one DummyProperty notice.
    f.click("cbFireScriptEvent");

    size_t dummies = f.told("DummyProperty");
    f.page.ApplyChanges();
    EXPECT_EQ(f.property("OnClick"), "Click") << "the text before \";\" of the definition";
    EXPECT_EQ(f.property("OnClickChecked"), "True");
    EXPECT_EQ(f.property("OnClickSource"), "detail page.html?row=1");
    EXPECT_EQ(f.property("OnClickTarget"), "_blank");
    EXPECT_EQ(f.property("OnViewChange"), "ViewChange") << "a definition without \";\" whole";
    EXPECT_EQ(f.told("DummyProperty"), dummies + 1);
    EXPECT_GE(f.told("CustomProperties"), 1u);

    std::string html = f.one.chart.GetRuntimeHTML("Sales");
    // A blank separates events and "|" separates the fields: event, entry, checked, source,
    // target. That is why the blank in the address must be encoded; "detail page.html?row=1"
    // becomes "detail%20page.html%3Frow%3D1". OnViewChange has no document, so its last three
    // fields are empty.
    EXPECT_NE(html.find("data-events=\"OnClick|Click|True|detail%20page.html%3Frow%3D1|%5Fblank "
                        "OnViewChange|ViewChange|||\""),
              std::string::npos)
        << "only the chosen events reach the run-time, encoded: " << html;
}

TEST(Events, ShowingAnEventIsNoEditAndClearingADocumentKeepsItsAddress) {
    EventsFixture f;
    f.one.chart.SetProperty("OnSelectChecked", "True");
    f.one.chart.SetProperty("OnSelectSource", "a.html");
    f.one.chart.SetProperty("OnSelect", "MyOwnEntry");
    f.page.SelectionChanged();
    f.pick("OnSelect");
    // Going away and back makes the form put OnSelect aside and show it again, which must not
    // count as an edit.
    f.pick("OnClick");
    f.pick("OnSelect");
    EXPECT_FALSE(f.page.Changed()) << "looking at events changes nothing";
    EXPECT_TRUE(f.child<QCheckBox>("cbFireScriptEvent")->isChecked());

    // The stored "True" had checked this box, so the click clears it. Only the checked property is
    // emptied on apply; the address stays.
    f.click("cbShowDocument");
    EXPECT_FALSE(f.child<QLineEdit>("txtSource")->isEnabled());
    EXPECT_EQ(f.child<QLineEdit>("txtSource")->palette().color(QPalette::Base), QColor(192, 192, 192));
    size_t dummies = f.told("DummyProperty");
    f.page.ApplyChanges();
    EXPECT_EQ(f.property("OnSelectChecked"), "");
    EXPECT_EQ(f.property("OnSelectSource"), "a.html");
    EXPECT_EQ(f.property("OnSelect"), "MyOwnEntry") << "an entry nobody turned stays as stored";
    EXPECT_EQ(f.told("DummyProperty"), dummies + 1);

    f.page.SelectionChanged();
    f.page.ApplyChanges();
    EXPECT_EQ(f.told("DummyProperty"), dummies + 1) << "an unchanged form tells the host nothing";
}

TEST(Events, TheLaterDefaultEventIsShownFirstAndTheScriptBoxNeedsMayScript) {
    EventsFixture f("#DEFINE OnA A;DEFAULT\r\n#DEFINE OnB B;DEFAULT\r\n#DEFINE OnC C\r\n");
    f.one.chart.SetProperty("MAYSCRIPT", "");
    f.page.SelectionChanged();
    EXPECT_EQ(f.list()->currentText(), "OnB");
    // isVisibleTo tells whether the box would show if the page did, so the check does not need the
    // page on screen.
    EXPECT_FALSE(f.child<QCheckBox>("cbFireScriptEvent")->isVisibleTo(&f.page));
    // OnC carries no DEFAULT mark, so finding it selected after the reload proves that the mark
    // does not override an earlier choice.
    f.pick("OnC");
    f.page.ApplyChanges();
    f.page.SelectionChanged();
    EXPECT_EQ(f.list()->currentText(), "OnC") << "the position is kept across loads";
}

TEST(Events, WithoutEventsNothingCanBeEdited) {
    // A section with nothing but a comment line yields an empty list.
    EventsFixture f("; no events\r\n");
    f.page.SelectionChanged();
    EXPECT_EQ(f.list()->count(), 0);
    EXPECT_EQ(f.list()->currentIndex(), -1);
    for (const char* box : {"cbShowDocument", "cbFireScriptEvent", "txtSource", "txtTarget"})
        EXPECT_FALSE(f.child<QWidget>(box)->isEnabled()) << box;
}
