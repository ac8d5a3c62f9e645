/*
 * Checks the charset functions against tables of cases: labels to charset names, characters to
 * bytes, and bytes back to characters. The loops add the case to the failure message, so a failing
 * row can be told from the others. They use EXPECT checks, so one failure does not stop the rows
 * after it.
 */
#include "base/Charsets.h"
#include "base/DtcError.h"

#include <gtest/gtest.h>

using namespace pv;

TEST(Charsets, LabelsNameTheSetsBrowsersReadThemAs) {
    struct Case {
        const char* label;
        std::optional<std::string> charset;
    } cases[] = {
        {"utf-8", "UTF-8"},          {" UTF8\t", "UTF-8"},        {"Latin1", "windows-1252"},
        {"iso-8859-1", "windows-1252"}, {"us-ascii", "windows-1252"}, {"ISO-8859-15", "ISO-8859-15"},
        {"sjis", "Shift_JIS"},       {"windows-31j", "Shift_JIS"}, {"utf-16", "UTF-16LE"},
        {"utf-8x", std::nullopt},    {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CharsetForLabel(c.label), c.charset) << c.label;
    EXPECT_TRUE(IsWritableCharset("Shift_JIS"));
    // A label can lead to UTF-16LE, as "utf-16" does above, but the set is for reading only: the
    // encoder's constructor refuses it.
    EXPECT_FALSE(IsWritableCharset("UTF-16LE"));
    EXPECT_FALSE(IsWritableCharset("ISO-2022-JP"));
    EXPECT_THROW(CharsetEncoder("UTF-16LE"), DtcError);
}

TEST(Charsets, EachSetWritesWhatItHoldsAndSaysWhatItLacks) {
    struct Case {
        const char* charset;
        unsigned code;
        std::optional<std::string> bytes;  // nothing: the set lacks it
    } cases[] = {
        {"UTF-8", 0xE9, "\xc3\xa9"},
        {"UTF-8", 0x1F600, "\xf0\x9f\x98\x80"},
        {"UTF-8", 0xD800, std::nullopt},  // a lone surrogate is no character
        {"windows-1252", 0x20AC, "\x80"},
        {"windows-1252", 0x6771, std::nullopt},
        {"ISO-8859-15", 0x20AC, "\xa4"},
        {"ISO-8859-15", 0xA4, std::nullopt},  // the sign it gave up for the euro
        {"Shift_JIS", 0x6771, "\x93\x8c"},
        {"Shift_JIS", 0xE9, std::nullopt},
        {"Shift_JIS", 0xA5, std::nullopt},  // would be written as the backslash
        {"Shift_JIS", 'a', "a"},
    };
    for (const Case& c : cases) {
        // A new encoder for each case, so no state carries over from the one before.
        CharsetEncoder encoder(c.charset);
        // The leading "<" shows that append adds to the end, and leaves the text alone when the
        // set lacks the character.
        std::string out = "<";
        bool held = encoder.append(out, c.code);
        EXPECT_EQ(held, c.bytes.has_value()) << c.charset << " " << c.code;
        EXPECT_EQ(out, "<" + c.bytes.value_or("")) << c.charset << " " << c.code;
    }
}

TEST(Charsets, ReadingStopsAtTheFirstByteThatIsNoCharacter) {
    // The literal is split because "b" is a hex digit and would be read as part of the escape.
    DecodedText shiftJis = DecodeCharset("a\x93\x8c" "b", "Shift_JIS");
    EXPECT_EQ(shiftJis.codes, U"a\u6771b");
    // The middle character takes bytes 1 and 2, so "b" starts at 3.
    EXPECT_EQ(shiftJis.offsets, (std::vector<size_t>{0, 1, 3}));
    EXPECT_FALSE(shiftJis.badByte);

    struct Case {
        std::string bytes, charset;
        std::optional<size_t> bad;
    } cases[] = {
        {"Z\xc3\xbcrich", "UTF-8", std::nullopt},
        {"Z\xfcrich", "UTF-8", 1},
        {"ab\xc0\xaf", "UTF-8", 2},          // an overlong "/"
        {"\xed\xa0\x80", "UTF-8", 0},        // a surrogate
        {"a\xe6\x9d", "UTF-8", 1},           // cut short
        {"Z\xfcrich\x81", "windows-1252", std::nullopt},
        {"x\x93", "Shift_JIS", 1},
    };
    for (const Case& c : cases) {
        // The position is where the broken sequence starts, not where it fails: 1 for "a\xe6\x9d".
        EXPECT_EQ(DecodeCharset(c.bytes, c.charset).badByte, c.bad) << c.bytes;
        EXPECT_EQ(ReadsAsCharset(c.bytes, c.charset), !c.bad) << c.bytes;
    }
}
