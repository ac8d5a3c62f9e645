/*
 * Checks the helpers that carry text, lists and sizes between the program and Qt widgets. Counters
 * connected to the widgets' signals show whether a value put by code reaches a handler, and the
 * conversions are compared with fixed results.
 */
#include "ui/Text.h"
#include "ui/Twips.h"
#include "ui/ValueWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace pv::ui;

TEST(ValueWidgets, AValuePutByCodeRunsTheHandlerOnlyWhenItDiffers) {
    QLineEdit line;
    QPlainTextEdit text;
    int lineRuns = 0, textRuns = 0;
    QObject::connect(&line, &QLineEdit::textChanged, [&] { ++lineRuns; });
    QObject::connect(&text, &QPlainTextEdit::textChanged, [&] { ++textRuns; });
    // The second round puts the same values again, so each counter must stay at 1.
    for (int i = 0; i < 2; ++i) {
        SetText(&line, "Caf\xe9");
        SetText(&text, "two\r\nlines");
    }
    EXPECT_EQ(lineRuns, 1);
    EXPECT_EQ(textRuns, 1);
    EXPECT_EQ(TextOf(&line), "Caf\xe9");
    EXPECT_EQ(TextOf(&text), "two\r\nlines");
}

TEST(ValueWidgets, AFilledListShowsNoSelectionAndRunsNoHandler) {
    QComboBox combo;
    QListWidget list;
    int runs = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++runs; });
    QObject::connect(&list, &QListWidget::currentRowChanged, [&] { ++runs; });
    combo.addItem("old");
    // The first item added to an empty combo box becomes current and counts as a run, so counting
    // starts afresh here.
    runs = 0;
    FillList(&combo, {"a", "b"});
    FillList(&list, {"a", "b"});
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(TextOf(&combo), "");
    EXPECT_EQ(list.currentRow(), -1);
    combo.setCurrentIndex(1);
    EXPECT_EQ(runs, 1) << "choosing afterwards runs the handler";
    // A comma at the end adds an empty last item, while an empty text gives no item at all.
    EXPECT_EQ(SplitList("a,,b,"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_TRUE(SplitList("").empty());
}

TEST(ValueWidgets, EveryByteSurvivesAWidgetAndOtherCharactersBecomeReferences) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(ToCp1252(FromCp1252(all)), all);
    EXPECT_EQ(FromCp1252("\x80\x9f"), QString::fromUtf8("\u20ac\u0178"));
    // The last character is a surrogate pair in a QString, yet it must give one reference, not
    // two.
    EXPECT_EQ(ToCp1252(QString::fromUtf8("Z\u00fcrich \u20ac \u0416 \U0001F600")), "Z\xfcrich \x80 &#1046; &#128512;");
}

TEST(ValueWidgets, TwipsFollowTheScreen) {
    // The offscreen screen has 96 dots per inch, as most desktops.
    EXPECT_EQ(TwipsPerPixel(), 15);
    // An inch is 1440 twips, and 1440 / 15 = 96.
    EXPECT_EQ(TwipsToPixels(1440), 96);
    EXPECT_EQ(PixelsToTwips(100), 1500);
}
