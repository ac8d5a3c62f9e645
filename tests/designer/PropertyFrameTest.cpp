/*
 * Exercises PropertyFrame directly on controls, without a designer window, and checks when edits
 * reach a control and when they are taken back. Edits wait in the frame's pages until Apply or OK
 * writes them; if one write fails, the earlier ones are rolled back and the pages keep their
 * edits. Some buttons on a page write to the control at once, and Cancel restores the state of the
 * last Apply. Controls are connected to a PageSite, which one test makes fail on purpose, and
 * errors are read from the recorded message boxes.
 */
#include "base/DtcError.h"
#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "designer/PropertyFrame.h"
#include "pages/PropertyPage.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace pv;
using pvtest::Child;

namespace {

// A host that refuses to be told of a change: the last step of applying a page fails.
class RefusingSite : public page::PageSite {
public:
    RefusingSite() : PageSite("Button1", 100, 30, nullptr, true) {}
    // Throws before passing the call on, so the base class doesn't hear of a refused change.
    void propertyChanged(const std::string& property) override {
        if (refuse) throw DtcError(ErrInvalidArgument, "The host refused the change", "host");
        PageSite::propertyChanged(property);
    }
    // Off at first so that InitNew and the loading of the pages go through; a test turns it on
    // just around the write that should fail.
    bool refuse = false;
};

// Collects the tab texts from left to right, so a comparison checks their order as well as their
// presence.
QStringList Captions(QTabWidget* tabs) {
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
    return captions;
}

// The site is declared before the button because the button is built from it. InitNew then gives
// the button its defaults, among them the label "Update" and the chart id "Chart1" that the tests
// expect.
struct Fixture {
    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    std::shared_ptr<RefusingSite> site = std::make_shared<RefusingSite>();
    ButtonDTC button{site};
    Fixture() { button.InitNew(); }
};

} // namespace

TEST(PropertyFrame, ApplyIsEnabledWhileTheShownPageIsChangedAndWritesTheControl) {
    Fixture f;
    designer::PropertyFrame frame({&f.button});
    EXPECT_EQ(Captions(Child<QTabWidget>(&frame, "Tabs")), QStringList{"General"});
    auto* apply = Child<QPushButton>(&frame, "cmdApply");
    auto* label = Child<QLineEdit>(&frame, "txtLabel");
    EXPECT_EQ(label->text(), "Update") << "the page was loaded when the frame opened";

    label->selectAll();
    QTest::keyClicks(label, "Show me");
    EXPECT_TRUE(apply->isEnabled());
    pvtest::Grab(&frame, "PropertyFrame");
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(f.button.GetValue("LABEL"), "Show me");
    EXPECT_FALSE(apply->isEnabled());

    // An edit made after Apply, left unwritten on purpose so that Cancel has something to discard.
    QTest::keyClicks(label, "!");
    QTest::mouseClick(Child<QPushButton>(&frame, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(frame.result(), QDialog::Rejected);
    EXPECT_EQ(f.button.GetValue("LABEL"), "Show me") << "cancel writes nothing";
}

TEST(PropertyFrame, AWriteThatFailsIsShownAndUndone) {
    Fixture f;
    designer::PropertyFrame frame({&f.button});
    auto* label = Child<QLineEdit>(&frame, "txtLabel");
    label->setText("Half way");
    Child<QLineEdit>(&frame, "txtChartID")->setText("Other");
    // Stays on for the whole click, so undoing the write has to work even while the host still
    // refuses changes.
    f.site->refuse = true;
    QTest::mouseClick(Child<QPushButton>(&frame, "cmdOK"), Qt::LeftButton);
    f.site->refuse = false;

    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    // The box gives the error's number and message, then its source on a second line.
    EXPECT_EQ(f.boxes.boxes().shown[0].text, "Error(5):The host refused the change\r\nSource: String host");
    // Both edited fields are back, and caption() agrees with the stored LABEL, so no half of the
    // edit survives.
    EXPECT_EQ(f.button.GetValue("LABEL"), "Update");
    EXPECT_EQ(f.button.GetValue("CHARTID"), "Chart1");
    EXPECT_EQ(f.button.caption(), "Update");
    // A QDialog that has not been closed reports 0, the same value as Rejected, so the test can
    // only rule out Accepted.
    EXPECT_NE(frame.result(), QDialog::Accepted) << "the frame stays open";
}

// Every child of every page lies inside the frame as it opens: nothing is cut off.
void ExpectEveryPageFits(designer::PropertyFrame& frame) {
    auto* tabs = Child<QTabWidget>(&frame, "Tabs");
    frame.show();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        // A page is laid out only after it becomes current, so pending events are processed before
        // positions are read.
        pvtest::Settle();
        QWidget* page = tabs->widget(i);
        for (QWidget* child : page->findChildren<QWidget*>()) {
            // Children hidden on purpose may have any position. isVisibleTo asks whether the child
            // would show along with the page.
            if (!child->isVisibleTo(page)) continue;
            // Children can be nested several levels deep, so their origin is mapped into the
            // page's coordinates before comparing.
            QRect inPage(child->mapTo(page, QPoint(0, 0)), child->size());
            EXPECT_TRUE(page->rect().contains(inPage)) << page->objectName().toStdString() << ": "
                                                       << child->objectName().toStdString() << " lies outside";
        }
    }
    // Back to the first tab, so the caller goes on with the frame as it opened.
    tabs->setCurrentIndex(0);
}

TEST(PropertyFrame, AFailedApplyLeavesEveryPageChangedSoThatApplyAgainWritesTheEdit) {
    // Only the install and the message boxes are used here; the chart gets a site of its own that
    // does not refuse.
    Fixture f;
    auto chartSite = std::make_shared<page::PageSite>("Chart1", 400, 300, nullptr, true);
    ChartDTC chart(chartSite);
    chart.InitNew();
    // Kept so that the rollback is checked against the chart's real starting value instead of a
    // fixed number.
    const int buckets = chart.getStyles().number("nBuckets");
    designer::PropertyFrame frame({&chart});
    ExpectEveryPageFits(frame);
    auto* tabs = Child<QTabWidget>(&frame, "Tabs");
    Child<QLineEdit>(&frame, "txtBucketCount")->setText("12");  // Styles, written first
    tabs->setCurrentIndex(1);
    Child<QCheckBox>(&frame, "chkScrollEnable")->setChecked(true);
    Child<QLineEdit>(&frame, "txtScrollExtent")->setText("many");  // Chart Styles fails
    auto* apply = Child<QPushButton>(&frame, "cmdApply");
    QTest::mouseClick(apply, Qt::LeftButton);
    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    // The message names the field and repeats the text that was typed, so the author can tell
    // which entry to correct.
    EXPECT_NE(f.boxes.boxes().shown[0].text.find("Extent \"many\""), std::string::npos) << f.boxes.boxes().shown[0].text;
    EXPECT_EQ(chart.getStyles().number("nBuckets"), buckets) << "rolled back";
    EXPECT_TRUE(frame.pages()[0]->Changed()) << "the rolled-back Styles page still holds its edit";

    Child<QLineEdit>(&frame, "txtScrollExtent")->setText("3");
    // Only the extent was corrected. The 12 was not typed again, so it reaches the chart only
    // because the Styles page stayed marked as changed.
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(chart.getStyles().number("nBuckets"), 12);
    EXPECT_EQ(chart.getStyles().number("scrollExtent"), 3);
}

TEST(PropertyFrame, CancelUndoesWhatAPageWroteAtOnceSinceTheLastApply) {
    Fixture f;
    auto chartSite = std::make_shared<page::PageSite>("Chart1", 400, 300, nullptr, true);
    ChartDTC chart(chartSite);
    chart.InitNew();
    // Values unlike the -1 that a reset writes, set before the frame opens so that they belong to
    // the state Cancel can return to.
    chart.getStyles().getStyleAt(0)->set("shapeStyle", 7);
    chart.getStyles().getStyleAt(0)->set("markerStyle", 3);
    designer::PropertyFrame frame({&chart});
    Child<QTabWidget>(&frame, "Tabs")->setCurrentIndex(1);
    QTest::mouseClick(Child<QPushButton>(&frame, "cmdResetPoint"), Qt::LeftButton);
    // Apply moves the point that Cancel returns to: from here on, markerStyle -1 counts as kept.
    QTest::mouseClick(Child<QPushButton>(&frame, "cmdApply"), Qt::LeftButton);
    EXPECT_EQ(chart.getStyles().getStyleAt(0)->number("markerStyle"), -1);

    QTest::mouseClick(Child<QPushButton>(&frame, "cmdResetShape"), Qt::LeftButton);
    EXPECT_EQ(chart.getStyles().getStyleAt(0)->number("shapeStyle"), -1) << "the reset wrote at once";
    QTest::mouseClick(Child<QPushButton>(&frame, "cmdCancel"), Qt::LeftButton);
    // shapeStyle went 7, -1, 7, while markerStyle went 3, -1 and stayed there, because only the
    // first reset was followed by Apply.
    EXPECT_EQ(chart.getStyles().getStyleAt(0)->number("shapeStyle"), 7) << "cancel undid it";
    EXPECT_EQ(chart.getStyles().getStyleAt(0)->number("markerStyle"), -1) << "what Apply wrote stays";
}

TEST(PropertyFrame, PagesFollowTheFirstSelectedControl) {
    Fixture f;
    auto chartSite = std::make_shared<page::PageSite>("Chart1", 400, 300, nullptr, true);
    ChartDTC chart(chartSite);
    chart.InitNew();

    designer::PropertyFrame chartFrame({&chart, &f.button});
    // The outer parentheses are needed: without them the macro would take the commas inside the
    // braces as separators between its own arguments.
    EXPECT_EQ(Captions(Child<QTabWidget>(&chartFrame, "Tabs")), (QStringList{"Styles", "Chart Styles", "Chart Presentation", "Table Styles", "Color", "Format", "Advanced", "Contents", "Events"}));
    pvtest::Grab(&chartFrame, "PropertyFrame_Chart");

    designer::PropertyFrame empty({});
    EXPECT_EQ(Child<QTabWidget>(&empty, "Tabs")->count(), 0);
    // With no control there is nothing to write, so OK simply closes the frame without a message.
    QTest::mouseClick(Child<QPushButton>(&empty, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}
