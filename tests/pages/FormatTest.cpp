/*
 * Works the Format page through its widgets and checks the NumberFormatStyle objects of the chart
 * behind it. The form edits the object of the chosen place directly, so a change is in the chart
 * before ApplyChanges; applying clears the changed flag and opens the list of places again. The
 * tests also follow the language, country and variant lists, which depend on each other, and the
 * defaults that are stored in the settings file and read back.
 */
#include "chart/ChartStyles.h"
#include "pages/ChartPageFixture.h"
#include "pages/Format.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace pv;
using chart::NumberFormatStyle;

namespace {

struct FormatFixture : pvtest::ChartPageFixture<pages::Format> {
    pages::AlFormat& form() { return page.alFormat(); }
    QComboBox* list(const char* name) { return child<QComboBox>(name); }
    // Matches on the start of an entry, so a code with its dash is enough: "CH-" finds
    // "CH-Switzerland". The assertion leaves only this helper, and the test goes on with the old
    // selection.
    void pick(const char* name, const QString& entry) {
        QComboBox* box = list(name);
        int index = box->findText(entry, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << entry.toStdString();
        box->setCurrentIndex(index);
    }
    void typeInto(const char* name, const char* text) {
        // Only an editable combo box has a line edit; for others Qt returns null, so this helper
        // is for the locale boxes. The keys arrive one by one, and the form reacts to each state
        // on the way.
        QLineEdit* edit = list(name)->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    std::string shown(const char* name) { return list(name)->currentText().toStdString(); }
    std::string sample() { return child<QLineEdit>("txtFormatted")->text().toStdString(); }
};

} // namespace

TEST(Format, EditsReachTheFormatObjectAndThePlaceIsKeptUntilApplied) {
    FormatFixture f;
    f.page.SelectionChanged();
    EXPECT_FALSE(f.page.Changed()) << "filling the form reports nothing";
    EXPECT_EQ(f.shown("cmbFormatElement"), "Primary Y-Axis");
    // Compares pointers, not contents: the form must hold the chart's own object, or its edits
    // would not reach the chart.
    EXPECT_EQ(f.form().currentFormat(), f.styles().yAxis()->labelFormat().get());
    pvtest::Grab(&f.page, "Format");

    f.pick("cmbFormatElement", "Table");
    EXPECT_EQ(f.form().currentFormat(), f.styles().tableFormat().get());
    EXPECT_TRUE(f.list("cmbFormatElement")->isEnabled());
    EXPECT_FALSE(f.child<QLineEdit>("txtPattern")->isEnabled()) << "type Default has no pattern";

    f.click("cbPattern");
    EXPECT_TRUE(f.page.Changed()) << "the form reported the edit to the page";
    EXPECT_FALSE(f.list("cmbFormatElement")->isEnabled()) << "a place with unapplied changes is not left";
    ASSERT_TRUE(f.child<QLineEdit>("txtPattern")->isEnabled());
    f.type("txtPattern", "#,##0.0 kg");
    f.type("txtRaw", "-1234.56");
    // The pattern has one decimal, so -1234.56 is rounded to -1,234.6, and the literal " kg"
    // follows.
    EXPECT_EQ(f.sample(), "-1,234.6 kg");
    EXPECT_EQ(f.styles().tableFormat()->getType(), NumberFormatStyle::Pattern) << "edits go straight to the object";

    f.page.ApplyChanges();
    EXPECT_TRUE(f.list("cmbFormatElement")->isEnabled());
    EXPECT_FALSE(f.form().Changed());
    EXPECT_EQ(f.styles().tableFormat()->getPattern(), "#,##0.0 kg");
    EXPECT_EQ(f.styles().yAxis()->labelFormat()->getType(), NumberFormatStyle::Default) << "other places untouched";
}

TEST(Format, TheLocaleBoxesFollowTheCurrentLocaleSwitchAndTypedCodes) {
    FormatFixture f;
    f.page.SelectionChanged();
    ASSERT_TRUE(f.child<QCheckBox>("chkUseDefaultLocale")->isChecked());
    for (const char* box : {"cmbLanguage", "cmbCountry", "cmbVariant"}) EXPECT_FALSE(f.list(box)->isEnabled()) << box;
    EXPECT_EQ(f.shown("cmbLanguage"), "en-English");
    EXPECT_EQ(f.shown("cmbCountry"), "US-United States");

    f.click("chkUseDefaultLocale");
    NumberFormatStyle* format = f.form().currentFormat();
    EXPECT_FALSE(format->getUseDefaultLocale());
    EXPECT_TRUE(f.list("cmbLanguage")->isEnabled());

    f.typeInto("cmbLanguage", "d");
    EXPECT_EQ(format->getLanguage(), "en") << "one letter is no code yet";
    // After "d" nothing happens; the "e" completes a known code. The form then writes "de" to the
    // object, expands the text to the list entry and refills the countries for that language.
    f.typeInto("cmbLanguage", "de");
    EXPECT_EQ(f.shown("cmbLanguage"), "de-German") << "a typed code shows as the list shows it";
    EXPECT_EQ(format->getLanguage(), "de");
    EXPECT_GE(f.list("cmbCountry")->findText("CH-Switzerland"), 0) << "the countries of German";
    EXPECT_LT(f.list("cmbCountry")->findText("JP-Japan"), 0);
    f.pick("cmbCountry", "CH-");
    EXPECT_EQ(format->getCountry(), "CH");
    f.click("cbNumber");
    f.type("txtRaw", "1234567.891");
    // The bytes are the UTF-8 form of U+2019. The literal is split because a hex escape takes in
    // all hex digits that follow, so "\x99" joined to "234" would be read as one number.
    EXPECT_EQ(f.sample(), "1\xE2\x80\x99" "234\xE2\x80\x99" "567.891") << "Swiss German groups with an apostrophe";

    f.typeInto("cmbCountry", "AT");
    EXPECT_EQ(f.shown("cmbCountry"), "AT-Austria");
    EXPECT_EQ(format->getCountry(), "AT");
    // Austria was chosen under German. The new language refills the country list, and the shown
    // entry has to survive that.
    f.pick("cmbLanguage", "en-");
    EXPECT_EQ(f.shown("cmbCountry"), "AT-Austria") << "a refill keeps the shown country";
    f.pick("cmbCountry", "US-");
    EXPECT_GE(f.list("cmbVariant")->findText("POSIX-Computer"), 0) << "variants come from the locale data";
}

TEST(Format, DatesTakeTheirStyleCodesAndAPatternStyleOpensThePattern) {
    FormatFixture f;
    f.page.SelectionChanged();
    auto* dateFrame = f.child<QGroupBox>("fraDateStyle");
    EXPECT_FALSE(dateFrame->isVisibleTo(&f.page));
    f.click("cbDate");
    EXPECT_TRUE(dateFrame->isVisibleTo(&f.page));
    NumberFormatStyle* format = f.form().currentFormat();
    // Pattern comes last on purpose: the style left selected by the loop is the one that opens the
    // pattern box checked below.
    const std::pair<const char*, int> styles[] = {{"MediumDateTime", 34}, {"FullTime", 64}, {"ShortDate", 3}, {"Pattern", 0}};
    for (const auto& [entry, code] : styles) {
        f.pick("cmbDateStyle", entry);
        EXPECT_EQ(format->getDateStyle(), code) << entry;
    }
    EXPECT_TRUE(f.child<QLineEdit>("txtPattern")->isEnabled()) << "date style Pattern";
    f.type("txtPattern", "d.M.yyyy");
    f.type("txtRaw", "2024-03-05");
    // Single letters in the pattern do not pad, so 2024-03-05 gives 5.3.2024 and not 05.03.2024.
    EXPECT_EQ(f.sample(), "5.3.2024");
    pvtest::Grab(&f.form(), "AlFormat");
}

TEST(Format, DefaultsAreSetAndResetThroughThePerUserSettings) {
    FormatFixture f;
    f.page.SelectionChanged();
    NumberFormatStyle* format = f.form().currentFormat();

    // Nothing stored: the default type, the current locale, en-US, and the pattern left alone.
    format->setPattern("0.0");
    // Moves type and locale away from their defaults first, so that the reset has something to
    // undo.
    f.click("cbPercent");
    f.click("chkUseDefaultLocale");
    f.click("cmdGetdefault");
    EXPECT_EQ(format->getType(), NumberFormatStyle::Default);
    EXPECT_TRUE(format->getUseDefaultLocale());
    EXPECT_TRUE(f.child<QRadioButton>("cbDefault")->isChecked());
    EXPECT_EQ(f.shown("cmbLanguage"), "en-English");
    EXPECT_EQ(f.shown("cmbCountry"), "US-United States");
    EXPECT_EQ(format->getPattern(), "0.0");

    f.click("chkUseDefaultLocale");
    f.pick("cmbLanguage", "fr-");
    f.pick("cmbCountry", "CH-");
    f.click("cbPattern");
    f.type("txtPattern", "#,##0.000");
    f.click("cmdSetDefault");
    f.click("cbDate");
    // The second store runs while the type is Date, so "Format=Pattern" in the file shows that the
    // first store's type was left in place.
    f.click("cmdSetDefault");  // type Date has no settings name: the stored type stays
    std::string stored = pvtest::ReadFile(f.install.settingsFile());
    EXPECT_NE(stored.find("Format=Pattern"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Language=fr"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Country=CH"), std::string::npos) << stored;
    EXPECT_NE(stored.find("Pattern=#,##0.000"), std::string::npos) << stored;

    EXPECT_FALSE(f.list("cmbFormatElement")->isEnabled()) << "unapplied changes keep the place";
    // Needed before the move to X-Axis, because unapplied changes keep the list of places shut.
    f.page.ApplyChanges();
    f.pick("cmbFormatElement", "X-Axis");
    // The X-axis format was not edited here, so the values checked next can only come from the
    // stored settings. Taking them over counts as an edit, as the last check shows.
    f.click("cmdGetdefault");
    NumberFormatStyle* axis = f.form().currentFormat();
    EXPECT_EQ(axis, f.styles().xAxis()->labelFormat().get());
    EXPECT_EQ(axis->getType(), NumberFormatStyle::Pattern);
    EXPECT_EQ(axis->getPattern(), "#,##0.000");
    EXPECT_FALSE(axis->getUseDefaultLocale());
    EXPECT_EQ(axis->getLanguage(), "fr");
    EXPECT_EQ(axis->getCountry(), "CH");
    EXPECT_TRUE(f.page.Changed());
}

TEST(Format, ThePropertyPageStartsUnchangedAndAppliesThroughItsForm) {
    FormatFixture f;
    f.page.SelectionChanged();
    EXPECT_FALSE(f.page.Changed());
    f.click("cbCurrency");
    EXPECT_TRUE(f.page.Changed());
    f.page.ApplyChanges();
    EXPECT_EQ(f.styles().yAxis()->labelFormat()->getType(), NumberFormatStyle::Currency);
    EXPECT_FALSE(f.form().Changed());
    EXPECT_TRUE(f.list("cmbFormatElement")->isEnabled());
}
