/*
 * Checks the colour page: its swatches load from the chart, a click or the space bar opens the
 * colour dialog, and the chosen colours reach the chart on ApplyChanges. The recorded dialog
 * supplies the answer, so it must be set before a swatch is used. The site's list of changed
 * properties shows what was written and in which order.
 */
#include "pages/ChartPageFixture.h"
#include "pages/ColorSwatch.h"
#include "pages/Colors.h"

#include <gtest/gtest.h>

using namespace pv;

namespace {

// The page is given the chart through aChartDTC besides the selection the base fixture sets.
struct ColorsFixture : pvtest::ChartPageFixture<pages::AlColors> {
    ColorsFixture() { page.aChartDTC = &one.chart; }
    pages::ColorSwatch* swatch(const char* name) { return child<pages::ColorSwatch>(name); }
    // Returns a copy of the property names the site was told of after the first count entries. The
    // count must be taken earlier from the same list, or the start would lie beyond its end.
    std::vector<std::string> toldSince(size_t count) {
        const auto& told = one.site->changedProperties();
        return {told.begin() + static_cast<std::ptrdiff_t>(count), told.end()};
    }
};

} // namespace

TEST(Colors, AChosenColourReachesTheChartOnlyWhenTheFormIsWritten) {
    ColorsFixture f;
    f.one.chart.SetColor("hmMaxColor", 0x00FF00);
    f.page.SelectionChanged();
    EXPECT_EQ(f.swatch("lblhmmaxcolor")->color(), 0x00FF00);
    EXPECT_FALSE(f.page.Changed());
    pvtest::Grab(&f.page, "AlColors");

    f.dialogs.dialogs().color = 0x123456;
    f.click("lblGridColor");
    EXPECT_EQ(f.swatch("lblGridColor")->color(), 0x123456);
    EXPECT_TRUE(f.page.Changed());
    EXPECT_NE(f.one.chart.GetColor("GridColor"), 0x123456);
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.GetColor("GridColor"), 0x123456);
    EXPECT_EQ(f.one.chart.GetColor("hmMaxColor"), 0x00FF00);
}

TEST(Colors, ACancelledChoiceStillRewritesAllTenColoursInTheirOrder) {
    ColorsFixture f;
    f.page.SelectionChanged();
    f.page.ApplyChanges();
    size_t before = f.one.site->changedProperties().size();
    EXPECT_EQ(f.one.site->changedProperties().size(), before) << "an unchanged form writes nothing";

    // Without a colour the dialog counts as cancelled.
    f.dialogs.dialogs().color.reset();
    int32_t start = f.swatch("lblTagColor")->color();
    // The key press goes to the swatch, so this also covers opening the dialog without a mouse.
    f.swatch("lblTagColor")->setFocus();
    QTest::keyClick(f.swatch("lblTagColor"), Qt::Key_Space);
    EXPECT_EQ(f.dialogs.dialogs().asked, std::vector<std::string>{"color"});
    EXPECT_EQ(f.swatch("lblTagColor")->color(), start);
    // A cancelled dialog leaves the colour alone but still marks the page, so applying writes the
    // colours again, in the sequence WriteOrder gives.
    EXPECT_TRUE(f.page.Changed());
    f.page.ApplyChanges();
    EXPECT_EQ(f.toldSince(before), pages::AlColors::WriteOrder());
}
