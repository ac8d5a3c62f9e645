/*
 * Exercises the colour page of a chart with real clicks on its property list, its swatches and its
 * edit button. SelectionChanged copies the chart's colours into the page, each choice changes the
 * working colour of the selected property, and ApplyChanges writes back the ones that differ from
 * the chart. Tests take a snapshot of the chart's colours and the length of the site's
 * notification log beforehand, so both unwanted writes and unwanted notices show up.
 */
#include "controls/ButtonDTC.h"
#include "controls/ChartDTC.h"
#include "controls/page/PageSite.h"
#include "pages/StandardColorPage.h"
#include "ui/UiSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace pv;
using pvtest::Child;

namespace {

struct Fixture {
    Fixture() {
        chart.InitNew();
        page.setSelectedControls({&chart});
        // The clicks are aimed at item rectangles, so the page needs a size, must be shown and
        // must have handled its pending layout events before a test uses it.
        page.resize(440, 280);
        page.show();
        pvtest::Settle();
    }

    // Comparing the whole map instead of one colour also catches a write to a property the test
    // never touched.
    std::map<std::string, int32_t> chartColors() {
        std::map<std::string, int32_t> colors;
        for (const std::string& property : ChartDTC::ColorProperties())
            colors[property] = chart.GetColor(property);
        return colors;
    }

    void selectProperty(const char* name) {
        QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
        ASSERT_EQ(list->currentItem()->text(), name);
    }

    // Reads the middle pixel, where a frame around the sample cannot affect the result.
    QColor sampleColor() {
        QImage image = sample->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    pvtest::ScopedInstall install;
    pvtest::ScopedMessageBoxes boxes;
    pvtest::ScopedDialogs dialogs;
    std::shared_ptr<page::PageSite> site =
        std::make_shared<page::PageSite>("Chart1", 400, 300, nullptr, true);
    ChartDTC chart{site};
    pages::StandardColorPage page;
    QListWidget* list = Child<QListWidget>(&page, "lstProperties");
    QLabel* hex = Child<QLabel>(&page, "lblHex");
    QLabel* sample = Child<QLabel>(&page, "picSample");
    QPushButton* edit = Child<QPushButton>(&page, "cmdEdit");
};

} // namespace

TEST(StandardColorPage, AnAuthorRecoloursTwoPropertiesAndOnlyThoseAreWritten) {
    Fixture f;
    f.page.SelectionChanged();
    ASSERT_EQ(f.list->count(), 10);
    EXPECT_EQ(f.list->currentRow(), 0);
    EXPECT_EQ(f.hex->text().toStdString(), f.chart.getStyles().text(f.list->item(0)->text().toStdString()));
    EXPECT_FALSE(f.page.Changed()) << "loading marks nothing";
    const std::map<std::string, int32_t> before = f.chartColors();
    ASSERT_EQ(before.at("BackgroundColor"), 0xFFFFFF);

    // The swatch applies to the current list entry, so the property has to be selected first.
    f.selectProperty("GridColor");
    QToolButton* red = Child<QToolButton>(&f.page, "cmdSwatch9");
    EXPECT_EQ(red->toolTip(), "#FF0000");
    QTest::mouseClick(red, Qt::LeftButton);
    EXPECT_EQ(f.hex->text(), "#FF0000");
    EXPECT_EQ(f.sampleColor(), QColor(255, 0, 0));
    EXPECT_TRUE(f.page.Changed());

    f.selectProperty("hmMaxColor");
    // This is the answer the replaced colour dialog will give, so it must be set before the click.
    // The number keeps red in its lowest byte: 0x123456 is red 0x56, green 0x34 and blue 0x12,
    // shown as #563412.
    f.dialogs.dialogs().color = 0x123456;
    QTest::mouseClick(f.edit, Qt::LeftButton);
    EXPECT_EQ(f.dialogs.dialogs().asked, std::vector<std::string>{"color"});
    EXPECT_EQ(f.hex->text(), "#563412") << "red is the lowest byte of the chosen number";
    EXPECT_EQ(f.sampleColor(), QColor(0x56, 0x34, 0x12));

    // White on a property that is already white is no change for the chart.
    f.selectProperty("BackgroundColor");
    QTest::mouseClick(Child<QToolButton>(&f.page, "cmdSwatch15"), Qt::LeftButton);
    f.selectProperty("GridColor");
    EXPECT_EQ(f.hex->text(), "#FF0000") << "each property keeps its own working colour";
    pvtest::Grab(&f.page, "StandardColorPage");
    EXPECT_EQ(f.chartColors(), before) << "nothing reaches the chart before apply";

    // The log already holds earlier notices. Remembering its length lets the test look only at
    // those added by apply.
    size_t notified = f.site->changedProperties().size();
    f.page.ApplyChanges();
    EXPECT_FALSE(f.page.Changed());
    std::map<std::string, int32_t> expected = before;
    // Red again, this time as the chart's number: #FF0000 is stored as 0x0000FF.
    expected["GridColor"] = 0x0000FF;
    expected["hmMaxColor"] = 0x123456;
    EXPECT_EQ(f.chartColors(), expected);
    EXPECT_EQ(f.chart.getStyles().text("GridColor"), "#FF0000");
    EXPECT_EQ(f.chart.getStyles().text("hmMaxColor"), "#563412");
    std::vector<std::string> told(f.site->changedProperties().begin() + notified,
                                  f.site->changedProperties().end());
    // BackgroundColor is absent although a swatch was clicked for it, because white equals what
    // the chart already had.
    EXPECT_EQ(told, (std::vector<std::string>{"GridColor", "hmMaxColor"}));
}

TEST(StandardColorPage, CancellingTheColourChooserChangesNothing) {
    Fixture f;
    // Set before the page loads, so it counts as the starting colour: 0x00FFFF has red and green
    // full and blue zero, which reads as #FFFF00.
    f.chart.SetColor("TagColor", 0x00FFFF);
    f.page.SelectionChanged();
    f.selectProperty("TagColor");
    EXPECT_EQ(f.hex->text(), "#FFFF00");
    const std::map<std::string, int32_t> before = f.chartColors();

    // No answer was given to the dialog in this test, and that stands for the author cancelling.
    // The asked list proves that the chooser really opened.
    QTest::mouseClick(f.edit, Qt::LeftButton);
    EXPECT_EQ(f.dialogs.dialogs().asked, std::vector<std::string>{"color"});
    EXPECT_EQ(f.hex->text(), "#FFFF00");
    EXPECT_FALSE(f.page.Changed());

    size_t notified = f.site->changedProperties().size();
    f.page.ApplyChanges();
    EXPECT_EQ(f.chartColors(), before);
    EXPECT_EQ(f.site->changedProperties().size(), notified);
    EXPECT_TRUE(f.boxes.boxes().shown.empty());
}

// With a button in first place the page loads nothing, even though a chart follows it in the
// selection.
TEST(StandardColorPage, OnlyAChartFirstInTheSelectionIsEdited) {
    Fixture f;
    auto buttonSite = std::make_shared<page::PageSite>("Button1", 100, 30, nullptr);
    ButtonDTC button(buttonSite);
    button.InitNew();
    f.page.setSelectedControls({&button, &f.chart});
    f.page.SelectionChanged();
    EXPECT_EQ(f.list->count(), 0);
    EXPECT_FALSE(f.edit->isEnabled());
    // The swatch is clicked with no property listed, so its handler has to cope with having no
    // current entry.
    QTest::mouseClick(Child<QToolButton>(&f.page, "cmdSwatch0"), Qt::LeftButton);
    EXPECT_FALSE(f.page.Changed());
    const std::map<std::string, int32_t> before = f.chartColors();
    f.page.ApplyChanges();
    EXPECT_EQ(f.chartColors(), before);
}
