/*
 * Checks the chart's general styles page and the smaller tab form that edits name and size. Each
 * test loads a chart with SelectionChanged, changes widgets by name through the shared page
 * fixture, and reads the chart's styles and properties after ApplyChanges. The cases cover number
 * fallbacks, the menu editor's result, a selection of several charts and a form that must not
 * write when nothing changed.
 */
#include "engine/IniModule.h"
#include "menu/MenuBuilder.h"
#include "pages/ChartPageFixture.h"
#include "pages/Styles.h"
#include "ui/UiSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pv;
using pvtest::Child;

namespace {

using Chart = pvtest::TestChart;
using Fixture = pvtest::ChartPageFixture<pages::Styles>;

} // namespace

TEST(Styles, AnAuthorChangesClassSwitchesFontAndSelectionAndApplies) {
    Fixture f;
    f.page.SelectionChanged();
    auto* classes = f.child<QComboBox>("cmbDiagramType");
    EXPECT_EQ(classes->currentText().toStdString(), f.one.chart.DiagramClass());
    EXPECT_EQ(f.child<QLineEdit>("txtSelectedRow")->text(), "-1");
    EXPECT_EQ(f.child<QComboBox>("cmbFontSize")->count(), 15);
    pvtest::Grab(&f.page, "Styles");

    // Clears whatever loading did to the mark, so the next check concerns the class choice alone.
    f.page.setChanged(false);
    classes->setCurrentIndex(classes->findText("PIE CHART"));
    EXPECT_TRUE(f.page.Changed());
    QTest::mouseClick(f.child<QCheckBox>("chkHasBorder"), Qt::LeftButton);
    QTest::mouseClick(f.child<QCheckBox>("cbXGridVisible"), Qt::LeftButton);
    f.type("txtSelectedRow", "2");
    f.type("txtSelectedCol", "");
    f.type("txtBucketCount", "12");
    f.type("txtDataViewRatio", "0.25");
    auto* size = f.child<QComboBox>("cmbFontSize");
    size->setCurrentIndex(size->findText("14"));
    QTest::mouseClick(f.child<QCheckBox>("chkFontBold"), Qt::LeftButton);
    // Read after the checkbox was clicked but before apply. The page has not written yet, so this
    // is still the chart's original value and apply must turn it round.
    bool borderBefore = f.styles().boolean("HasBorder");
    f.page.ApplyChanges();

    EXPECT_EQ(f.one.chart.DiagramClass(), "PIE CHART");
    EXPECT_NE(f.styles().boolean("HasBorder"), borderBefore);
    EXPECT_TRUE(f.styles().boolean("bIsXGridVisible"));
    EXPECT_EQ(f.one.chart.RowSelection(), 2);
    EXPECT_EQ(f.one.chart.ColSelection(), 0) << "an empty box is row 0, not none";
    EXPECT_EQ(f.styles().number("nBuckets"), 12);
    EXPECT_DOUBLE_EQ(f.styles().real("dataTableRatio"), 0.25);
    EXPECT_EQ(f.styles().Font()->number("FontSize"), 14);
    EXPECT_TRUE(f.styles().Font()->boolean("FontBold"));
    EXPECT_FALSE(f.page.Changed());
    EXPECT_EQ(f.one.site->changedProperties().back(), "CustomProperties");
}

// Bucket counts and font sizes below 1, or text that is no number, become 1. The ratio is kept
// only strictly between 0 and 1: "0.9" stays, while "0", "1", "1.5", "-0.5" and "half" all give 1.
TEST(Styles, TypedNumbersFallBackToTheirDefaults) {
    struct Case {
        const char* buckets;
        int bucketsWritten;
        const char* ratio;
        double ratioWritten;
        const char* fontSize;
        int fontSizeWritten;
    };
    const Case cases[] = {{"0", 1, "0", 1, "big", 1},   {"-3", 1, "1", 1, "0", 1},     {"many", 1, "1.5", 1, "-2", 1},
                          {"12", 12, "-0.5", 1, "9", 9}, {"7", 7, "half", 1, "11", 11}, {"3", 3, "0.9", 0.9, "36", 36}};
    for (const Case& c : cases) {
        Fixture f;
        f.page.SelectionChanged();
        f.type("txtBucketCount", c.buckets);
        f.type("txtDataViewRatio", c.ratio);
        // Sets the text of the editable box directly, which allows sizes that are not numbers, as
        // no list entry could.
        f.child<QComboBox>("cmbFontSize")->setEditText(c.fontSize);
        f.page.ApplyChanges();
        EXPECT_EQ(f.styles().number("nBuckets"), c.bucketsWritten) << c.buckets;
        EXPECT_DOUBLE_EQ(f.styles().real("dataTableRatio"), c.ratioWritten) << c.ratio;
        EXPECT_EQ(f.styles().Font()->number("FontSize"), c.fontSizeWritten) << c.fontSize;
    }
}

// Only the three spellings of false in this table switch the menu off. Other text, including "no"
// and an empty value, leaves both the builder button and the popup checkbox enabled.
TEST(Styles, TheMenuIsOfferedUnlessTheChartSaysFalse) {
    for (const char* hasMenu : {"false", "FALSE", "False", "no", "", "true"}) {
        Fixture f;
        f.one.chart.CustomProperties()->atPut("HASMENU", hasMenu);
        f.page.SelectionChanged();
        bool allowed = std::string(hasMenu) != "false" && std::string(hasMenu) != "FALSE" && std::string(hasMenu) != "False";
        EXPECT_EQ(f.child<QPushButton>("cmdMenuBuilder")->isEnabled(), allowed) << hasMenu;
        EXPECT_EQ(f.child<QCheckBox>("chkHasPopupMenu")->isEnabled(), allowed) << hasMenu;
    }
}

TEST(Styles, TheMenuEditorsResultReachesTheChartOnApply) {
    Fixture f;
    f.page.SelectionChanged();
    f.page.setChanged(false);
    const std::string menu = "<xml><ITEM type=\"script\" param=\"go()\">Go</></>";
    // The callback has to be registered before the click, because the click does not return until
    // the modal dialog closes. It plays the author: it fills in the editor's result and accepts,
    // which lets the click return.
    pvtest::WhenModalOpens([&](QWidget* dialog) {
        auto* editor = static_cast<menu::frmMenuBuilder*>(dialog);
        EXPECT_GT(editor->choices->Count(), 0) << "the template's built-in functions";
        editor->xml = menu;
        editor->useCustomMenu = true;
        editor->accept();
    });
    QTest::mouseClick(f.child<QPushButton>("cmdMenuBuilder"), Qt::LeftButton);
    EXPECT_TRUE(f.page.Changed());
    EXPECT_EQ(f.one.chart.GetProperty("MENU"), "") << "nothing is written before apply";
    f.page.ApplyChanges();
    // The text arrives exactly as the editor left it, with its short closing tags, and the flag
    // useCustomMenu is stored as "Yes".
    EXPECT_EQ(f.one.chart.GetProperty("MENU"), menu);
    EXPECT_EQ(f.one.chart.GetProperty("USEMENU"), "Yes");

    QTest::mouseClick(f.child<QPushButton>("cmdAbout"), Qt::LeftButton);
    EXPECT_EQ(f.dialogs.dialogs().aboutShown, 1);
}

TEST(Styles, TheClassListMatchesWithoutRegardToCaseAndAnUnknownClassIsKept) {
    Fixture f;
    f.one.chart.getDiagram()->SetDiagramClass("pie chart");
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QComboBox>("cmbDiagramType")->currentText(), "PIE CHART");
    // Loading a second time must not append the font sizes again, so the count stays at 15 and
    // does not become 30.
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QComboBox>("cmbFontSize")->count(), 15) << "the sizes once each";

    // An index of -1 means no entry is chosen; apply must not take that as an empty class name.
    f.child<QComboBox>("cmbDiagramType")->setCurrentIndex(-1);
    f.page.ApplyChanges();
    EXPECT_EQ(f.one.chart.DiagramClass(), "PIE CHART") << "no choice leaves the class alone";
}

TEST(Styles, OnlyTheFirstOfThreeSelectedChartsIsLoadedAndWritten) {
    Fixture f;
    Chart two("Chart2"), three("Chart3");
    // Gives the second chart a value unlike the default of 10, so the box shows which chart was
    // loaded: 10 is the first, 5 would be the second.
    two.chart.getStyles().set("nBuckets", 5);
    f.page.setSelectedControls({&f.one.chart, &two.chart, &three.chart});
    f.page.SelectionChanged();
    EXPECT_EQ(f.child<QLineEdit>("txtBucketCount")->text(), "10");
    f.type("txtBucketCount", "20");
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().number("nBuckets"), 20);
    EXPECT_EQ(two.chart.getStyles().number("nBuckets"), 5);
    EXPECT_EQ(three.chart.getStyles().number("nBuckets"), 10);
}

TEST(Styles, TheTabFormEditsNameAndSizeAndWritesOnlyWhenChanged) {
    pvtest::ScopedInstall install;
    Chart one;
    pages::AlStyles form;
    // The form gets its chart through this pointer and not through a selection, and needs it
    // before SelectionChanged. The chart is declared first, so it outlives the form.
    form.aChartDTC = &one.chart;
    form.SelectionChanged();
    EXPECT_EQ(Child<QLineEdit>(&form, "txtWidth")->text(), "300");
    EXPECT_EQ(Child<QLineEdit>(&form, "txtHeight")->text(), "200");
    pvtest::Grab(&form, "AlStyles");
    form.ApplyChanges();
    EXPECT_EQ(one.chart.GetProperty("WIDTH"), "300") << "written the first time it applies";
    EXPECT_EQ(one.chart.GetProperty("HEIGHT"), "200");

    // Loaded again, nothing differs from what the form shows: it is unchanged and writes nothing.
    form.SelectionChanged();
    // Changed behind the form's back, after it loaded. The 33 survives only if the second apply
    // writes nothing.
    one.chart.getStyles().set("nBuckets", 33);
    form.ApplyChanges();
    EXPECT_EQ(one.chart.getStyles().number("nBuckets"), 33);
}
