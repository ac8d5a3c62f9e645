/*
 * Tests the page for a chart's table: sizes of single rows and columns, automatic resizing, and
 * selection, label and scrollbar settings. Sizes are kept per index, and a row or column without
 * one of its own shows the default. Tests set up the styles, load them with SelectionChanged,
 * operate the widgets and look at the styles again after ApplyChanges. Several steps load a second
 * time, to show that merely viewing a value does not store it.
 */
#include "chart/ChartStyles.h"
#include "pages/ChartPageFixture.h"
#include "pages/TableStyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace pv;

namespace {

using Fixture = pvtest::ChartPageFixture<pages::TableStyles>;

} // namespace

TEST(TableStyles, AHeightTypedForOneRowIsStoredForThatRowAlone) {
    Fixture f;
    // With automatic resizing on, the size boxes are disabled, so it has to be off before the page
    // loads.
    f.styles().set("doAutoResize", false);
    // Indexes start at 0 both here and in the row list, so index 2 is the row called 3.
    f.styles().rowHeight(2, 33);
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QLineEdit>("txtRowHeight")->text(), "20") << "row 1 shows the default height";
    pvtest::Grab(&f.page, "TableStyles");

    auto* row = f.child<QComboBox>("cbRowIndex");
    ASSERT_EQ(row->count(), 257);
    row->setCurrentIndex(2);
    EXPECT_EQ(f.child<QLineEdit>("txtRowHeight")->text(), "33") << "a height the engine reports";
    row->setCurrentIndex(4);
    f.type("txtRowHeight", "45");
    // Leaving row index 4 before apply shows that its 45 is remembered when the box goes on to
    // display another row.
    row->setCurrentIndex(0);
    f.page.ApplyChanges();

    for (int i = 0; i < pages::TableStyles::SizedCount; ++i) {
        // Here -1 stands for a row without a height of its own. Only index 4, typed, and index 2,
        // set beforehand, may have one.
        int expected = i == 4 ? 45 : i == 2 ? 33 : -1;
        ASSERT_EQ(f.styles().hasRowHeight(i) ? f.styles().getRowHeight(i) : -1, expected) << "row " << i + 1;
    }
    // Seen again, no row is given a height by being looked at.
    f.page.SelectionChanged();
    row->setCurrentIndex(7);
    f.page.ApplyChanges();
    EXPECT_FALSE(f.styles().hasRowHeight(0));
    EXPECT_FALSE(f.styles().hasRowHeight(7));
}

TEST(TableStyles, AutoResizeWritesMinusOneForEveryRowAndColumnAndResetClearsThem) {
    Fixture f;
    f.styles().set("doAutoResize", false);
    f.styles().colWidth(0, 90);
    // Index 256 is the last of the 257 rows, so this also covers the upper end of the range.
    f.styles().rowHeight(256, 12);
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QLineEdit>("txtColWidth")->text(), "90");
    f.click("cmdResetWidth");
    EXPECT_EQ(f.child<QLineEdit>("txtColWidth")->text(), "60") << "the default width";
    f.page.ApplyChanges();
    EXPECT_FALSE(f.styles().hasColWidth(0));
    // Resetting the widths must leave the heights alone.
    EXPECT_TRUE(f.styles().hasRowHeight(256));

    f.page.SelectionChanged();
    f.click("cbAutoResize");
    for (const char* field : {"txtDefaultRowHeight", "txtDefaultColWidth", "txtRowHeight", "txtColWidth", "cbRowIndex", "cbColIndex"})
        EXPECT_FALSE(f.child<QWidget>(field)->isEnabled()) << field;
    f.page.ApplyChanges();
    EXPECT_TRUE(f.styles().boolean("doAutoResize"));
    // A size of -1 counts as no size, so writing it everywhere leaves both collections empty.
    EXPECT_TRUE(f.styles().rowHeights().empty() && f.styles().colWidths().empty()) << "-1 for all 257 of each";
}

TEST(TableStyles, SelectionLabelsAndSwitchesReachTheStyles) {
    Fixture f;
    f.page.SelectionChanged();
    f.click("rbCols");
    f.click("rbMulti");
    // Extended selection is available only together with multiple selection; choosing single
    // further down disables it again.
    EXPECT_TRUE(f.child<QRadioButton>("rbExtended")->isEnabled());
    f.click("rbExtended");
    f.click("cbShowRowLabels");
    EXPECT_FALSE(f.child<QComboBox>("cmbOnRowLabelClick")->isEnabled()) << "no label to click";
    EXPECT_FALSE(f.child<QLineEdit>("txtRowLabelWidth")->isEnabled());
    f.click("chkRedNegativeValues");
    f.type("txtFixedCols", "2");
    auto* policy = f.child<QComboBox>("cmbVScrollbarPolicy");
    policy->setCurrentIndex(policy->findText("Never"));
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("SelectionMode"), 1) << "Column";
    EXPECT_TRUE(f.styles().boolean("MultipleSelection"));
    EXPECT_TRUE(f.styles().boolean("ExtendedSelection"));
    EXPECT_FALSE(f.styles().boolean("bshowRowLabels"));
    // The checkbox stands for a colour text, not a boolean: ticked writes "red", and unticked
    // writes the word "null".
    EXPECT_EQ(f.styles().text("negativeForeColor"), "red");
    EXPECT_EQ(f.styles().number("FixedCols"), 2);
    EXPECT_EQ(f.styles().number("VScrollbarPolicy"), 2);

    f.page.SelectionChanged();
    // Choosing none disables the single and multiple group; picking rows afterwards makes it
    // usable again for the next click.
    f.click("rbNone");
    EXPECT_FALSE(f.child<QGroupBox>("frmSelectionMode")->isEnabled());
    f.click("rbRows");
    f.click("rbSingle");
    EXPECT_FALSE(f.child<QRadioButton>("rbExtended")->isEnabled());
    f.click("chkRedNegativeValues");
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("SelectionMode"), 2) << "Row";
    EXPECT_EQ(f.styles().text("negativeForeColor"), "null");

    // A code no entry carries leaves the list without a choice, and the member as it is.
    f.styles().set("OnColClick", 42);
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QComboBox>("cmbOnColLabelClick")->currentIndex(), -1);
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("OnColClick"), 42);
}
