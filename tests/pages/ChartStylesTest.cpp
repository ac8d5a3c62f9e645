/*
 * Works the chart styles page as an author would and compares the chart's axis, scrolling, series,
 * tip and pie styles before and after ApplyChanges. The axis list and the series list each lock
 * after an edit to the chosen entry and open again once the page is written, so a test has to
 * choose the entry first and edit second. The number of series comes from the XML document given
 * to the chart's diagram, which must be set before SelectionChanged loads the page.
 */
#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "chart/ChartStyles.h"
#include "engine/IniModule.h"
#include "pages/ChartPageFixture.h"
#include "pages/ChartStyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace pv;

namespace {

using Fixture = pvtest::ChartPageFixture<pages::ChartStyles>;

// Three "col" entries make three series, numbered from 1 in the list and from 0 in getStyleAt. The
// short "</>" closes the innermost open element.
const char* const ThreeSeries =
    "<xml><rows>Year<row>2024</></><cols>Segment<col>A</><col>B</><col>C</></><data>Revenue<value>1</><value>2</><value>3</></></>";
const char* const OneSeries = "<xml><rows>Year<row>2024</></><cols>Segment<col>A</></><data>Revenue<value>1</></></>";
// The names of the rows, columns and data are there, but with no "col" entry the series list stays
// empty.
const char* const NoSeries = "<xml><rows>Year</><cols>Segment</><data>Revenue</></>";

} // namespace

TEST(ChartStyles, AxisEditsLockTheAxisListUntilThePageIsWritten) {
    Fixture f;
    f.page.SelectionChanged();
    auto* axis = f.child<QComboBox>("cmbAxis");
    EXPECT_EQ(axis->currentText(), "Primary Y-Axis");
    EXPECT_FALSE(f.child<QRadioButton>("rbGroup")->isEnabled()) << "only the X axis may be a category axis";
    pvtest::Grab(&f.page, "ChartStyles");

    // This click has to come before the typing below: the Min and Max boxes are enabled by it. It
    // is also the first edit, which locks the axis list.
    f.click("chkIsAbsolute");
    EXPECT_TRUE(f.page.Changed());
    EXPECT_FALSE(axis->isEnabled());
    EXPECT_TRUE(f.child<QLineEdit>("txtScaleMin")->isEnabled()) << "Min and Max need Value and IsAbsolute";
    f.type("txtScaleMin", "5");
    f.type("txtScaleMax", "50");
    f.type("txtLabelTitle", "Units ");
    // These characters have no place in Cp1252. The cursor stands after the text just typed, so
    // the title becomes "Units " followed by them.
    f.compose("txtLabelTitle", QString::fromUtf8("\xe6\x9d\xb1\xe4\xba\xac"));
    f.type("txtBase", "not a number");
    f.page.ApplyChanges();

    auto y = f.styles().yAxis();
    EXPECT_TRUE(y->boolean("bIsAbsolute"));
    EXPECT_DOUBLE_EQ(y->real("scaleMin"), 5);
    EXPECT_DOUBLE_EQ(y->real("scaleMax"), 50);
    EXPECT_EQ(chart::Cp1252ToUtf8(y->text("Title")), "Units \xe6\x9d\xb1\xe4\xba\xac") << "carried, as the engine draws it";
    EXPECT_DOUBLE_EQ(y->real("base"), 10) << "a base that is no number is 10";
    EXPECT_TRUE(axis->isEnabled());
    EXPECT_FALSE(f.page.Changed());

    // Index 2 is the X axis. The list can be used again because the page has just been written,
    // and the edits from here on belong to the X axis alone.
    axis->setCurrentIndex(2);
    EXPECT_TRUE(f.child<QRadioButton>("rbGroup")->isEnabled());
    f.click("rbGroup");
    for (const char* field : {"rbNormal", "rbLogarithmic", "txtBase", "chkIsAbsolute", "txtLabelCount", "txtScaleMin"})
        EXPECT_FALSE(f.child<QWidget>(field)->isEnabled()) << field << " of a category axis";
    f.page.ApplyChanges();
    // A category axis is stored as type 0.
    EXPECT_EQ(f.styles().xAxis()->number("axisType"), 0);
    EXPECT_TRUE(y->boolean("bIsAbsolute")) << "the Y axis was not written again";
}

TEST(ChartStyles, ScrollingOffWritesExtentMinusOneAndAWrongBoxWritesNothing) {
    Fixture f;
    // Set before loading, to show at the end of the test that turning scrolling off leaves the
    // origin alone.
    f.styles().set("scrollOrigin", 4);
    f.page.SelectionChanged();
    EXPECT_FALSE(f.child<QCheckBox>("chkScrollEnable")->isChecked());
    EXPECT_EQ(f.child<QLineEdit>("txtScrollExtent")->text(), "1") << "an extent of 0 or less shows as 1";
    EXPECT_FALSE(f.child<QLineEdit>("txtScrollOrigin")->isEnabled());

    f.click("chkScrollEnable");
    f.type("txtScrollExtent", "6");
    // An increment of 70000 is refused, though the extent of 6 beside it is accepted. One wrong
    // box is enough to hold back the whole page.
    f.type("txtScrollIncrement", "70000");
    f.click("chkIsAbsolute");
    // The boxes are checked before anything is written, so the chart is never left half updated.
    // The page stays changed and can be applied again once the box is corrected.
    EXPECT_THROW(f.page.ApplyChanges(), DtcError);
    EXPECT_EQ(f.styles().number("scrollExtent"), -1) << "nothing was written";
    EXPECT_FALSE(f.styles().yAxis()->boolean("bIsAbsolute")) << "not even the axis, written before scrolling";
    EXPECT_TRUE(f.page.Changed());

    // Retyping the one wrong box is enough: the extent of 6 and the axis edit are still on the
    // page and are written with it.
    f.type("txtScrollIncrement", "2");
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("scrollExtent"), 6);
    EXPECT_EQ(f.styles().number("scrollDelta"), 2);
    EXPECT_TRUE(f.styles().yAxis()->boolean("bIsAbsolute"));

    // The extent of 6 loads as scrolling switched on, so this click switches it off. Off is stored
    // as an extent of -1.
    f.page.SelectionChanged();
    f.click("chkScrollEnable");
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("scrollExtent"), -1);
    EXPECT_EQ(f.styles().number("scrollOrigin"), 4) << "origin and delta stay as they were";
    EXPECT_EQ(f.styles().number("scrollDelta"), 2);
}

TEST(ChartStyles, SeriesEditsLockTheListAndResetsWriteAtOnce) {
    Fixture f;
    f.one.chart.getDiagram()->setXmlContents(ThreeSeries);
    // Index 1 is the second row of the list. It gets a colour of its own and marker 3, which the
    // page shows as "CIRCLE", while the first row keeps its defaults.
    f.styles().getStyleAt(1)->set("ForeColor", static_cast<int>(0x0000FF));
    f.styles().getStyleAt(1)->set("markerStyle", 3);
    f.page.SelectionChanged();
    auto* list = f.child<QListWidget>("lstSeries");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text(), "Series #3");
    EXPECT_EQ(f.child<QPushButton>("lblColor")->text(), " Default");

    // The row must be chosen before the first edit, since the list is locked from then until the
    // page is written.
    list->setCurrentRow(1);
    EXPECT_EQ(f.child<QPushButton>("lblColor")->text(), "") << "the series has a colour of its own";
    EXPECT_EQ(f.child<QComboBox>("cmdPoint")->currentText(), "CIRCLE");
    // The chart loses the colour without ApplyChanges, yet the click still counts as an edit and
    // locks the list.
    f.click("cmdResetColor");
    EXPECT_FALSE(f.styles().getStyleAt(1)->hasOwnColor()) << "Reset writes at once";
    EXPECT_EQ(f.child<QPushButton>("lblColor")->text(), " Default");
    EXPECT_FALSE(list->isEnabled());
    auto* marker = f.child<QComboBox>("cmdPoint");
    marker->setCurrentIndex(marker->findText("Default"));
    auto* shape = f.child<QComboBox>("cmdShape");
    shape->setCurrentIndex(shape->findText("CYLINDER"));
    f.page.ApplyChanges();
    // Having no colour of its own is stored as a null ForeColor, and the marker "Default" as -1.
    // The shape "CYLINDER" is stored as 7.
    EXPECT_TRUE(f.styles().getStyleAt(1)->get("ForeColor").isNull());
    EXPECT_EQ(f.styles().getStyleAt(1)->number("markerStyle"), -1);
    EXPECT_EQ(f.styles().getStyleAt(1)->number("shapeStyle"), 7);
    EXPECT_TRUE(list->isEnabled());

    // The colour dialog answers with this value when the click on lblColor opens it.
    f.dialogs.dialogs().color = 0x00FF00;
    list->setCurrentRow(2);
    f.click("lblColor");
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().getStyleAt(2)->getColor(), 0x00FF00);
}

TEST(ChartStyles, TheSeriesListFollowsTheDataBetweenVisits) {
    Fixture f;
    f.one.chart.getDiagram()->setXmlContents(ThreeSeries);
    f.page.SelectionChanged();
    auto* list = f.child<QListWidget>("lstSeries");
    EXPECT_EQ(list->count(), 3);

    // New data alone is followed by a fresh load. Going from three series to one, the list must
    // neither keep the old rows nor append to them.
    f.one.chart.getDiagram()->setXmlContents(OneSeries);
    f.page.SelectionChanged();
    EXPECT_EQ(list->count(), 1) << "filled anew for the data's one series";
    EXPECT_EQ(list->currentRow(), 0);

    f.one.chart.getDiagram()->setXmlContents(NoSeries);
    f.page.SelectionChanged();
    EXPECT_EQ(list->count(), 0);
    for (const char* field : {"lstSeries", "lblColor", "cmdShape", "cmdPoint", "cmdResetColor", "chkForceBreak"})
        EXPECT_FALSE(f.child<QWidget>(field)->isEnabled()) << field << " without series";
    // A page without series can still be edited elsewhere, and applying it must cope with there
    // being no chosen series.
    f.click("chkScrollEnable");
    f.page.ApplyChanges();  // writes no series
    EXPECT_FALSE(f.page.Changed());
}

TEST(ChartStyles, TipsSelectedRowAndPieListsReachTheStyles) {
    Fixture f;
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QComboBox>("cmbPieType")->currentText(), "Pie");
    f.click("rbTagOnClick");
    f.click("cbShowSelectedRow");
    auto* type = f.child<QComboBox>("cmbPieType");
    // The two clicks above have already marked the page; clearing the flag shows that the pie list
    // marks it on its own.
    f.page.setChanged(false);
    type->setCurrentIndex(type->findText("Doughnut"));
    EXPECT_TRUE(f.page.Changed());
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("tipStyle"), 1);
    EXPECT_TRUE(f.styles().boolean("bShowSelected"));
    EXPECT_EQ(f.styles().number("PieType"), 1);

    // A code no entry carries leaves the list without a choice, and the member as it is.
    f.styles().set("PieStyle", 9);
    // Code 9 matches no entry of the pie style list. An index of -1 stands for "no choice", and
    // applying must not turn it into a code.
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QComboBox>("cmbPieStyle")->currentIndex(), -1);
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("PieStyle"), 9);
}
