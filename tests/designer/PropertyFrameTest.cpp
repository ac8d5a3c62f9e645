#include "base/DtcError.h"
#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "designer/PropertyFrame.h"
#include "pages/PropertyPage.h"
#include "ui/UiSupport.h"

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
    void propertyChanged(const std::string& property) override {
        if (refuse) throw DtcError(ErrInvalidArgument, "The host refused the change", "host");
        PageSite::propertyChanged(property);
    }
    bool refuse = false;
};

QStringList Captions(QTabWidget* tabs) {
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) captions << tabs->tabText(i);
    return captions;
}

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
    f.site->refuse = true;
    QTest::mouseClick(Child<QPushButton>(&frame, "cmdOK"), Qt::LeftButton);
    f.site->refuse = false;

    ASSERT_EQ(f.boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(f.boxes.boxes().shown[0].text, "Error(5):The host refused the change\r\nSource: String host");
    EXPECT_EQ(f.button.GetValue("LABEL"), "Update");
    EXPECT_EQ(f.button.GetValue("CHARTID"), "Chart1");
    EXPECT_EQ(f.button.caption(), "Update");
    EXPECT_NE(frame.result(), QDialog::Accepted) << "the frame stays open";
}

TEST(PropertyFrame, PagesFollowTheFirstSelectedControl) {
    Fixture f;
    auto chartSite = std::make_shared<page::PageSite>("Chart1", 400, 300, nullptr, true);
    ChartDTC chart(chartSite);
    chart.InitNew();

    designer::PropertyFrame chartFrame({&chart, &f.button});
    EXPECT_EQ(Captions(Child<QTabWidget>(&chartFrame, "Tabs")), (QStringList{"Styles", "Color"}));
    pvtest::Grab(&chartFrame, "PropertyFrame_Chart");

    designer::PropertyFrame empty({});
    EXPECT_EQ(Child<QTabWidget>(&empty, "Tabs")->count(), 0);
    QTest::mouseClick(Child<QPushButton>(&empty, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}
