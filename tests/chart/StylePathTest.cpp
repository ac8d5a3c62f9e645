/*
 * Exercises the setting and listing of chart style members by textual paths such as
 * "series[2].ForeColor". The first test sets members, checks the typed values behind them, writes
 * the styles to a style document, reads that into fresh styles and compares the listing. The
 * second feeds in wrong paths and values and checks the error number, the wording and that the
 * styles stay unchanged. It ends with a choice list handed in by the caller.
 */
#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "chart/StyleDocument.h"
#include "chart/StylePath.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace pv;
using namespace pv::chart;

namespace {
using Members = std::vector<std::pair<std::string, std::string>>;
}

// What is set by path reaches the member, survives the style document and is listed again by
// the same path, in the canonical spelling of its name.
TEST(StylePath, MembersSetByPathSurviveTheStyleDocument) {
    ChartStyles styles;
    // Names and choices are typed in loose forms on purpose: "bisrotated" in lower case, "Both",
    // "Percent" and "line" as words, a colour in lower-case digits. The list expected after
    // reading shows what they are normalised to.
    const Members typed = {
        {"bisrotated", "true"},         {"yAxis.Title", "Units & more"},  {"Reverse", "Both"},
        {"xAxis.labelFormat.Type", "Percent"}, {"tableFormat.Pattern", "#,##0.0"}, {"series[2].ForeColor", "#d62728"},
        {"series[2].shapeStyle", "line"}, {"zExtent.x", "0.25"},          {"Font.FontSize", "14"},
        {"BackgroundColor", "#102030"},   {"rowHeight[3]", "22"},         {"curveStyle", "2"},
        {"xAxis.Title", "&#26481;&#20140; Z\xfcrich &#38;"},
    };
    for (const auto& [path, value] : typed) SetStyleMember(styles, path, value);
    EXPECT_EQ(styles.yAxis()->text("Title"), "Units & more");
    // From #d62728, red D6 stays lowest, green 27 moves up 8 bits and blue 28 moves up 16, giving
    // 0x2827D6.
    EXPECT_EQ(styles.getStyleAt(2)->getColor(), 0x2827D6);  // red in the lowest byte
    EXPECT_EQ(styles.xAxis()->labelFormat()->getType(), NumberFormatStyle::Percent);
    // Characters the code page lacks are carried in the engine's text, as it draws them; the style
    // document writes them as references again.
    EXPECT_EQ(Cp1252ToUtf8(styles.xAxis()->text("Title")), "\xe6\x9d\xb1\xe4\xba\xac Z\xc3\xbcrich &#38;");
    // The typed "&#38;" is plain text, as the code page has an ampersand of its own. Its ampersand
    // is therefore escaped, giving "&amp;#38;"; left bare, it would be read back as a reference
    // and shrink to "&".
    EXPECT_NE(WriteStyleDocument("BAR CHART", styles).find("Title=\"&#26481;&#20140; Z\xfcrich &amp;#38;\""), std::string::npos);

    ChartStyles read;
    std::string chartClass;
    ReadStyleDocument(WriteStyleDocument("BAR CHART", styles), chartClass, read);
    // The comparison is of whole vectors, so the order counts, and it differs from the order of
    // setting above. A member that was never set must not appear either. Choices are listed by
    // number: "Both" as 3, "Percent" as 2.
    const Members listed = {
        {"BackgroundColor", "#102030"}, {"bIsRotated", "true"},         {"Reverse", "3"},
        {"curveStyle", "2"},            {"xAxis.Title", "&#26481;&#20140; Z\xfcrich &#38;"},
        {"xAxis.labelFormat.Type", "2"}, {"yAxis.Title", "Units & more"},
        {"tableFormat.Pattern", "#,##0.0"}, {"series[2].ForeColor", "#D62728"}, {"series[2].shapeStyle", "2"},
        {"zExtent.x", "0.25"},          {"Font.FontSize", "14"},         {"rowHeight[3]", "22"},
    };
    EXPECT_EQ(ChangedStyleMembers(read), listed);
    // A series colour of "none" gives the series back to the palette.
    SetStyleMember(read, "series[2].ForeColor", "none");
    EXPECT_FALSE(read.getStyleAt(2)->hasOwnColor());
}

TEST(StylePath, WrongPathsAndValuesAreRefusedNamingWhatThereIs) {
    // Each case gives a path, a value, the expected error number and a fragment of the expected
    // message. "bIsRotaded" stands twice to check two separate parts of the list of names in its
    // message. Indices count from 0, so with at most 1024 series, 1024 is the first one refused.
    const struct {
        const char* path;
        const char* value;
        int number;
        const char* said;
    } refused[] = {
        {"bIsRotaded", "true", ErrNoSuchProperty, "the styles have BackgroundColor"},
        {"bIsRotaded", "true", ErrNoSuchProperty, "yAxis., yAxis2."},
        {"yAxis.Titel", "x", ErrNoSuchProperty, "yAxis has bIsVisible, Title, axisType"},
        {"zAxis.Title", "x", ErrNoSuchProperty, "one of xAxis., yAxis."},
        {"series.ForeColor", "#000000", ErrNoSuchProperty, "is no style member"},
        {"series[1024].ForeColor", "#000000", ErrNoSuchProperty, "at most 1024 series"},
        {"series[-1].ForeColor", "#000000", ErrNoSuchProperty, "a whole number from 0"},
        {"a.b.c.d", "1", ErrNoSuchProperty, "is no style member"},
        {"bIs3D", "yes", ErrInvalidPropertyValue, "bIs3D takes true or false, not \"yes\""},
        {"markerSize", "40000", ErrInvalidPropertyValue, "-32768 to 32767"},
        {"markerSize", "2.5", ErrInvalidPropertyValue, "a whole number"},
        {"zExtent.x", "wide", ErrInvalidPropertyValue, "a number such as 0.25"},
        {"GridColor", "grey", ErrInvalidPropertyValue, "#RRGGBB"},
        {"series[0].ForeColor", "#12345", ErrInvalidPropertyValue, "#RRGGBB, or none"},
        {"paintStyle", "Fancy", ErrInvalidPropertyValue, "its values are 0 Plain, 1 Raise, 2 Shade, 3 Light"},
        {"paintStyle", "7", ErrInvalidPropertyValue, "0 Plain"},
        {"rowHeight[0]", "-2", ErrInvalidPropertyValue, "-1 for the default"},
    };
    for (const auto& r : refused) {
        // Fresh styles for each case, so that the check for changes after the catch sees only what
        // this refused call might have left behind.
        ChartStyles styles;
        try {
            SetStyleMember(styles, r.path, r.value);
            ADD_FAILURE() << r.path << "=" << r.value << " was taken";
        } catch (const DtcError& e) {
            // Reached only for a DtcError; an exception of another type leaves the loop and fails
            // the test.
            EXPECT_EQ(e.number(), r.number) << r.path;
            EXPECT_NE(e.description().find(r.said), std::string::npos) << e.description();
        }
        EXPECT_TRUE(ChangedStyleMembers(styles).empty()) << r.path;
    }
    // The template's lists come in through the extra choices.
    ChartStyles styles;
    // Maps a member name to its numbered choices, and gives an empty list for members it has
    // nothing to add to.
    ChoicesOf pies = [](std::string_view member) {
        return member == "PieType" ? StyleChoices{{0, "Pie"}, {1, "Doughnut"}} : StyleChoices{};
    };
    // The label is matched without regard to case and stored as its number, 1; "Donut" below
    // matches neither label and throws.
    SetStyleMember(styles, "PieType", "doughnut", pies);
    EXPECT_EQ(styles.number("PieType"), 1);
    EXPECT_THROW(SetStyleMember(styles, "PieType", "Donut", pies), DtcError);
}
