/*
 * Exercises the tabbed chart editor, whose forms all work on one preview chart. A form is loaded
 * when its tab is shown and, if changed, written to the chart when the tab is left; a failed write
 * keeps the user on the tab. The tests therefore use tab switches as the trigger and look at the
 * preview, not at the form, to see what was written. The last test leaves the editor aside and
 * checks the lookup lists alone.
 */
#include "chart/ChartStyles.h"
#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "engine/IniModule.h"
#include "pages/LookupList.h"
#include "pages/Properties.h"
#include "pages/PropertyPage.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace pv;
using pvtest::Child;

namespace {

// The order of the members matters: the installation and the message box capture must be in place
// before the editor is built, and tabs is looked up inside the finished editor.
struct Fixture {
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    pages::Properties editor;
    QTabBar* tabs = Child<QTabBar>(&editor, "Tabs");

    // A caption that is not found leaves the tab as it is. Switching also writes the form being
    // left, which can be refused, so the requested tab is not certain to be current afterwards.
    void open(const char* caption) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
    }
    void typeBuckets(const std::string& text) {
        auto* box = Child<QLineEdit>(editor.tabForm("Styles"), "txtBucketCount");
        box->selectAll();
        QTest::keyClicks(box, QString::fromStdString(text));
    }
    // Reads the preview chart, so typed text shows up here only after the form has been written.
    int buckets() { return editor.preview().getStyles().number("nBuckets"); }
};

// A second chart restored from the persisted form inside the markup.
int BucketsInMarkup(const std::string& markup) {
    // Skips the eight characters of "<!--PV3D"; the persisted bytes run from there to the next
    // "-->". The markup must contain that mark.
    size_t from = markup.find("<!--PV3D") + 8;
    std::string hex = markup.substr(from, markup.find("-->", from) - from);
    auto site = std::make_shared<page::PageSite>("Copy", 400, 300, nullptr);
    ChartDTC copy(site);
    copy.InitObject();
    copy.SetPropertiesBytes(hex);
    return copy.getStyles().number("nBuckets");
}

} // namespace

TEST(Properties, StartsOnThePreviewOfAnAreaChartPlacedInTheFrame) {
    Fixture f;
    ASSERT_EQ(f.tabs->count(), 10);
    EXPECT_EQ(f.tabs->tabText(0), "Preview");
    EXPECT_EQ(f.tabs->tabText(9), "Colors");
    EXPECT_EQ(f.editor.preview().DiagramClass(), "AREA CHART");
    EXPECT_EQ(f.editor.preview().appletID(), "preview");
    QWidget* shown = f.editor.currentChild();
    EXPECT_EQ(shown->objectName(), "preview");
    // 100 and 200 twips from the frame's corner; 200 and 300 twips less than the frame.
    QWidget* frame = Child<QWidget>(&f.editor, "frmmain");
    // At 15 twips to the pixel, 100 twips round to 7 and 200 to 13, while 300 are exactly 20.
    EXPECT_EQ(shown->geometry(), QRect(7, 13, frame->width() - 13, frame->height() - 20));
    pvtest::Grab(&f.editor, "Properties");
}

TEST(Properties, LeavingATabWritesItsFormOnlyWhenItWasChanged) {
    Fixture f;
    f.open("Styles");
    f.typeBuckets("12");
    f.open("Colors");
    EXPECT_EQ(f.buckets(), 12);
    EXPECT_EQ(f.editor.currentChild()->objectName(), "AlColors");

    // Shown again with nothing to differ, the form is unchanged: leaving it writes nothing.
    f.open("Styles");
    pvtest::Grab(&f.editor, "Properties_Styles");
    // The form still shows 12, so a needless write on leaving would turn this 33 back into 12.
    f.editor.preview().getStyles().set("nBuckets", 33);
    f.open("Preview");
    EXPECT_EQ(f.buckets(), 33);
}

TEST(Properties, AWriteThatFailsOnLeavingATabKeepsTheAuthorOnIt) {
    Fixture f;
    f.open("Chart Styles");
    QWidget* form = f.editor.currentChild();
    Child<QCheckBox>(form, "chkScrollEnable")->setChecked(true);
    // "x" is no number, so writing the form fails when the tab is left. The message is captured,
    // and the switch to Table Styles has to be undone.
    Child<QLineEdit>(form, "txtScrollOrigin")->setText("x");
    f.open("Table Styles");
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u) << "the error is shown";
    EXPECT_EQ(f.tabs->tabText(f.tabs->currentIndex()), "Chart Styles");
    EXPECT_EQ(f.editor.currentChild(), form);
    EXPECT_FALSE(form->isHidden()) << "still shown";
    EXPECT_EQ(Child<QLineEdit>(form, "txtScrollOrigin")->text(), "x") << "the form as it was";

    // With a number in the box the same switch goes through, which shows that the failed attempt
    // left the editor usable.
    Child<QLineEdit>(form, "txtScrollOrigin")->setText("2");
    f.open("Table Styles");
    EXPECT_EQ(f.editor.currentChild()->objectName(), "AlTableStyles");
    EXPECT_EQ(f.editor.preview().getStyles().number("scrollOrigin"), 2);
    pvtest::Grab(&f.editor, "Properties_TableStyles");
    pvtest::Grab(f.editor.currentChild(), "AlTableStyles");
    f.open("Chart Styles");
    pvtest::Grab(&f.editor, "Properties_ChartStyles");
    pvtest::Grab(f.editor.currentChild(), "AlChartStyles");
    // The presentation tab's preview after an edit.
    f.open("Chart Presentation");
    QWidget* presentation = f.editor.currentChild();
    Child<QCheckBox>(presentation, "cbIs3D")->click();
    pvtest::Grab(&f.editor, "Properties_ChartPresentation");
    pvtest::Grab(presentation, "AlChartPresentation");
}

TEST(Properties, TheFormsThatReportToTheirContainerWorkInTheEditorToo) {
    Fixture f;
    f.open("Format");
    QWidget* format = f.editor.currentChild();
    Child<QRadioButton>(format, "cbPercent")->click();
    EXPECT_TRUE(f.editor.tabForm("Format")->Changed()) << "the editor's report does nothing; the form keeps its flag";
    pvtest::Grab(&f.editor, "Properties_Format");
    f.open("Events");
    // The form opens on the primary Y-axis, so that is the format the click on cbPercent changed;
    // 2 is the number of that type.
    EXPECT_EQ(f.editor.preview().getStyles().yAxis()->labelFormat()->getType(), 2);
    Child<QCheckBox>(f.editor.currentChild(), "cbFireScriptEvent")->click();
    pvtest::Grab(&f.editor, "Properties_Events");
    f.open("Colors");
    // With a key, GetValue and SetValue reach a single property of the preview chart. Without one
    // they handle the whole chart: GetValue returns its markup and SetValue takes its persisted
    // bytes.
    EXPECT_EQ(f.editor.GetValue("OnClick"), "Click") << "what the form wrote, read through the container";
    f.editor.SetValue("OnClick", "");
    EXPECT_EQ(f.editor.preview().GetProperty("OnClick"), "");
    pvtest::Grab(&f.editor, "Properties_Colors");
    f.open("Advanced");
    pvtest::Grab(f.editor.currentChild(), "AlCustom");
    f.open("Contents");
    EXPECT_EQ(f.boxes.boxes().shown.size(), 0u) << "the chart's own document, in the text editor";
    pvtest::Grab(f.editor.currentChild(), "AlContents");
    pvtest::Grab(&f.editor, "Properties_Contents");
}

TEST(Properties, EveryTabFitsTheFrame) {
    Fixture f;
    f.editor.show();
    QWidget* frame = Child<QWidget>(&f.editor, "frmmain");
    for (int i = 0; i < f.tabs->count(); ++i) {
        f.tabs->setCurrentIndex(i);
        // Lets pending layout work finish, since the sizes compared below are not settled right
        // after the switch.
        pvtest::Settle();
        QWidget* form = f.editor.currentChild();
        EXPECT_TRUE(frame->rect().contains(form->geometry())) << form->objectName().toStdString();
        EXPECT_GE(form->width(), form->minimumSizeHint().width()) << form->objectName().toStdString();
        EXPECT_GE(form->height(), form->minimumSizeHint().height()) << form->objectName().toStdString();
        for (QWidget* child : form->findChildren<QWidget*>()) {
            if (!child->isVisibleTo(form)) continue;
            // A child's geometry is relative to its direct parent, which may be a group box, so
            // its corner is mapped to the form before comparing.
            QRect inForm(child->mapTo(form, QPoint(0, 0)), child->size());
            EXPECT_TRUE(form->rect().contains(inForm))
                << form->objectName().toStdString() << ": " << child->objectName().toStdString() << " lies outside";
        }
    }
}

TEST(Properties, TheMarkupHoldsEditsNotYetApplied) {
    Fixture f;
    f.open("Table Styles");
    f.open("Styles");
    f.typeBuckets("7");
    // The Styles tab has not been left, so GetValue itself must write the pending 7 to the chart
    // before it builds the markup.
    std::string markup = f.editor.GetValue();
    // A search from the back limited to position 0 can match only at the start, so this checks
    // that the markup begins with the mark.
    EXPECT_EQ(markup.rfind("<!--PV3D", 0), 0u);
    EXPECT_NE(markup.find("class=\"pv-chart\""), std::string::npos) << "the run-time text follows";
    EXPECT_EQ(BucketsInMarkup(markup), 7);
}

TEST(Properties, SetValueReplacesThePreviewButAChangedFormWritesItsOlderValues) {
    Fixture f;
    auto site = std::make_shared<page::PageSite>("Sales", 400, 300, nullptr);
    ChartDTC other(site);
    other.InitObject();
    other.getStyles().set("nBuckets", 40);
    other.getDiagram()->SetDiagramClass("PIE CHART");

    f.open("Styles");
    f.typeBuckets("12");
    // Replaces the chart under a form that holds an unsaved edit. The form is not reloaded, and
    // leaving its tab later writes all it shows, not just the bucket count, so the class goes back
    // to AREA CHART too.
    f.editor.SetValue(other.GetPropertiesBytes());
    EXPECT_EQ(f.editor.preview().DiagramClass(), "PIE CHART");
    EXPECT_EQ(f.buckets(), 40);
    EXPECT_EQ(Child<QLineEdit>(f.editor.tabForm("Styles"), "txtBucketCount")->text(), "12") << "the form keeps what it showed";
    f.open("Preview");
    EXPECT_EQ(f.buckets(), 12);
    EXPECT_EQ(f.editor.preview().DiagramClass(), "AREA CHART") << "the older class was written over the new";
}

TEST(Properties, LookupListsSelectTheLastEntryOfACodeAndNothingForAnUnknownOne) {
    pvtest::ScopedInstall install;
    // Flat and Plain share code 0, which makes the choice ambiguous: the later one, Plain, has to
    // win.
    IniModule::ReplaceSection("DIAGRAM.DAT", "CONSTANT",
                              "#DEFINE PIESTYLE.Flat 0\r\n#DEFINE PIESTYLE.Plain 0\r\n#DEFINE PIESTYLE.Exploded 1");
    auto site = std::make_shared<page::PageSite>("Chart1", 400, 300, nullptr);
    ChartDTC chart(site);
    chart.InitObject();
    QComboBox list;
    QSignalSpy chosen(&list, &QComboBox::currentIndexChanged);

    pages::FillLookupList(&list, chart, "PIESTYLE", 0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentText(), "Plain");
    EXPECT_EQ(pages::ReadLookupList(&list, chart, "PIESTYLE"), 0);
    // Qt selects the first item put into an empty combo box and signals it. A single signal means
    // listeners hear only of the final choice, not of Flat on the way.
    EXPECT_EQ(chosen.count(), 1);

    pages::FillLookupList(&list, chart, "PIESTYLE", 7);
    // The unknown code must clear the selection left by the previous fill, or the list would read
    // as code 0.
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(pages::ReadLookupList(&list, chart, "PIESTYLE"), std::nullopt) << "no selection reads as nothing";
    pages::FillLookupList(&list, chart, "NOSUCH", 0);
    EXPECT_EQ(list.count(), 0);
}
