/*
 * Checks the chart presentation page, which holds edits in two places: the preview's engine takes
 * them at once, the chart's styles when ApplyChanges runs. The tests set styles on the chart, load
 * them with SelectionChanged, work the page's controls by name and then compare page, preview and
 * chart. Depth offsets and option codes outside the accepted values are covered as well.
 */
#include "chart/ChartApplet.h"
#include "chart/ChartStyles.h"
#include "pages/ChartPageFixture.h"
#include "pages/ChartPresentation.h"
#include "pages/EnginePicture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace pv;

namespace {

using Fixture = pvtest::ChartPageFixture<pages::ChartPresentation>;

pages::EnginePicture* Preview(QWidget* page) { return pvtest::Child<pages::EnginePicture>(page, "ctlChartApplet"); }

} // namespace

TEST(ChartPresentation, EditsReachThePreviewAtOnceAndTheChartOnlyOnApply) {
    Fixture f;
    f.page.SelectionChanged();
    EXPECT_FALSE(f.page.Changed()) << "loading marks nothing";
    pages::EnginePicture* preview = Preview(&f.page);
    EXPECT_EQ(preview->engine().XmlContents().find("Row Title") != std::string::npos, true) << "the sample data";
    pvtest::Grab(&f.page, "ChartPresentation");
    // Taken before the first edit, so that the later comparison shows the picture itself changed
    // and not just the engine's styles.
    QImage before = preview->drawing();

    f.click("cbIs3D");
    f.click("rbPaintShade");
    f.type("txtThickness", "not a number");
    EXPECT_TRUE(f.page.Changed());
    EXPECT_TRUE(preview->engine().getStyles().boolean("bIs3D"));
    EXPECT_EQ(preview->engine().getStyles().number("paintStyle"), 2);
    EXPECT_NE(preview->drawing(), before) << "drawn again at once";
    EXPECT_FALSE(f.styles().boolean("bIs3D")) << "the chart waits for the page to be written";

    f.page.ApplyChanges();
    EXPECT_TRUE(f.styles().boolean("bIs3D"));
    EXPECT_EQ(f.styles().number("paintStyle"), 2);
    EXPECT_EQ(f.styles().number("Thickness"), 0) << "a thickness that is no number";
    EXPECT_FALSE(f.page.Changed());
}

TEST(ChartPresentation, TheDepthArrowsStayWithinBothBounds) {
    Fixture f;
    f.styles().zExtent()->set("x", 0.0);
    f.styles().zExtent()->set("Y", -0.72);
    f.page.SelectionChanged();
    // The presses together would carry x past 0.75 if nothing stopped it; the single press on the
    // other arrow takes Y from -0.72 to its bound of -0.75.
    for (int i = 0; i < 20; ++i) f.click("cmdZL");
    f.click("cmdZD");
    EXPECT_DOUBLE_EQ(f.page.depthX(), 0.75);
    EXPECT_DOUBLE_EQ(f.page.depthY(), -0.75);
    f.page.ApplyChanges();
    EXPECT_DOUBLE_EQ(f.styles().zExtent()->real("x"), 0.75);
    EXPECT_DOUBLE_EQ(f.styles().zExtent()->real("Y"), -0.75);

    // Loaded beyond the bounds, a press brings the offset within them.
    f.styles().zExtent()->set("x", 2.0);
    f.page.SelectionChanged();
    // The press ends on the bound 0.75 itself, however far beyond it the loaded 2.0 was.
    f.click("cmdZR");
    EXPECT_DOUBLE_EQ(f.page.depthX(), 0.75);
}

TEST(ChartPresentation, ACodeNoOptionStandsForLeavesItsGroupAsItWas) {
    Fixture f;
    f.styles().set("Reverse", 2);
    f.page.SelectionChanged();
    EXPECT_TRUE(f.child<QRadioButton>("rbReverseY")->isChecked());
    f.styles().set("Reverse", 7);
    f.page.SelectionChanged();
    EXPECT_TRUE(f.child<QRadioButton>("rbReverseY")->isChecked()) << "7 chooses nothing";
    // A click on an unrelated box makes the page changed. The write then takes Reverse from the
    // option still checked, so the stored 7 is replaced by 2.
    f.click("cbShowXTitle");
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("Reverse"), 2) << "the option still chosen";
}
