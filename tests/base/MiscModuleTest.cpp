/*
 * Checks the conversions between text and numbers or colours, and the file test, mostly by tables
 * of inputs and expected results. The three number readers treat bad input differently: SafeInt
 * falls back to 0, StrictInt16 returns nullopt, and SafeDouble returns the caller's fallback.
 * Colour text that cannot be read throws instead.
 */
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pv::MiscModule;

// The range is checked after rounding: "32767.5" rounds to the even 32768, which is out of range
// and gives 0, while "-32768.5" rounds to -32768 and is kept.
TEST(MiscModule, SafeIntReadsPlainNumbersAndRoundsHalvesToEven) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},     {"  -7  ", -7},  {"+12", 12},    {"2.5", 2},       {"3.5", 4},
        {"-2.5", -2},   {"0.4999", 0},   {"1e3", 1000},  {".5", 0},        {"32767", 32767},
        {"-32768", -32768}, {"32767.5", 0}, {"-32768.5", -32768}, {"40000", 0}, {"", 0},
        {"   ", 0},     {"abc", 0},      {"12abc", 0},   {"0x10", 0},      {"1,000", 0},
        {"inf", 0},     {"nan", 0},      {"1e", 0},      {"-", 0},         {"\xff\xfe", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeInt(c.text), c.expected) << '"' << c.text << '"';
}

// Wholeness is judged by value, not spelling, so "12.0" passes; "2.5" is refused rather than
// rounded.
TEST(MiscModule, StrictInt16TakesOnlyWholeNumbersInRange) {
    struct Case {
        const char* text;
        std::optional<int16_t> expected;
    } cases[] = {
        {"42", 42},           {" -7 ", -7},          {"12.0", 12},         {"32767", 32767},
        {"-32768", -32768},   {"32768", std::nullopt}, {"-32769", std::nullopt}, {"2.5", std::nullopt},
        {"", std::nullopt},   {"abc", std::nullopt}, {"12abc", std::nullopt}, {"1e9", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(StrictInt16(c.text), c.expected) << '"' << c.text << '"';
}

TEST(MiscModule, SafeDoubleGivesTheFallbackForAnythingButANumber) {
    EXPECT_DOUBLE_EQ(SafeDouble(" 2.75 "), 2.75);
    EXPECT_DOUBLE_EQ(SafeDouble("-1.5e2"), -150.0);
    EXPECT_DOUBLE_EQ(SafeDouble(""), 0.0);
    EXPECT_DOUBLE_EQ(SafeDouble("", 9.5), 9.5);
    // Too large for a double, so the fallback comes back and not infinity.
    EXPECT_DOUBLE_EQ(SafeDouble("1e999", 7), 7);
    EXPECT_DOUBLE_EQ(SafeDouble("2,5", 7), 7);  // the C locale's decimal point only
    EXPECT_DOUBLE_EQ(SafeDouble("nan", 7), 7);
}

TEST(MiscModule, ColourTextAndNumberConvertBothWays) {
    // The low byte is red and the high one blue: 0x123456 has red 56, green 34 and blue 12, hence
    // "#563412".
    struct Case {
        int32_t number;
        const char* text;
    } cases[] = {{255, "#FF0000"}, {0, "#000000"}, {0xFF0000, "#0000FF"}, {0x00FF00, "#00FF00"},
                 {0x123456, "#563412"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColorToHex(c.number), c.text);
        EXPECT_EQ(ColorFromHex(c.text), c.number);
    }
    EXPECT_EQ(ColorFromHex("#ff0000"), 255);
    EXPECT_EQ(ColorFromHex("FF0000"), 255);      // only the last six characters count
    EXPECT_EQ(ColorFromHex("colour: #FF0000"), 255);
    EXPECT_EQ(ColorToHex(-1), "#FFFFFF");        // digits 7-8, 3-4, 1-2 of FFFFFFFF
    // Of the eight digits 12345678, the pairs 78, 34 and 12 are used and 56 is dropped.
    EXPECT_EQ(ColorToHex(0x12345678), "#783412");
}

TEST(MiscModule, MalformedColourTextIsATypeMismatch) {
    for (const char* bad : {"#F00", "", "#GG0000", "#12 456"}) {
        try {
            ColorFromHex(bad);
            // Reached only if nothing was thrown; without it a bad text that was accepted would
            // pass unnoticed.
            ADD_FAILURE() << bad;
        } catch (const pv::DtcError& e) {
            EXPECT_EQ(e.number(), pv::ErrTypeMismatch) << bad;
        }
    }
}

TEST(MiscModule, FileExistsOnlyForFiles) {
    pvtest::TempDir dir;
    pvtest::WriteFile(dir.file("a.txt"), "x");
    EXPECT_TRUE(FileExists(dir.file("a.txt")));
    EXPECT_FALSE(FileExists(dir.file("missing.txt")));
    EXPECT_FALSE(FileExists(dir.file("no/such/folder/a.txt")));
    // A folder exists but is not a file.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(""));
}
