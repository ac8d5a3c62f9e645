/*
 * Drives the chart engine through its public calls and checks what comes out: documents, pictures,
 * image maps and exceptions. A test typically gives a ChartApplet a contents or style document,
 * picks a chart class and size, then reads back text or has an ImImageWriter encode the picture.
 * The image map also serves as a probe of the layout, since its links name the row and column of
 * the cells drawn. Styles are reached through live references into the engine, so a change made
 * there affects its next document, map or bound. Input that is refused must leave the earlier
 * state in place.
 */
#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "engine/IniSection.h"
#include "platform/Component.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace pv::chart;

namespace {
// Values run row by row, so row A holds 2 and 4 and row B holds 5 and 10. "</>" closes whichever
// element is open.
const char* Sample = "<XML><ROWS>Row Title<ROW>A</><ROW>B</></><COLS>Column Title<COL>1</><COL>2</></>"
                     "<DATA>Data Title<VALUE>2</><VALUE>4</><VALUE>5</><VALUE>10</></></>";
}

TEST(ChartApplet, ClassesAndTheDefault) {
    ChartApplet engine;
    auto classes = engine.getCharts();
    ASSERT_GE(classes.size(), 7u);
    // A new engine starts with the first class of the catalogue, so the catalogue's order decides
    // the default.
    EXPECT_EQ(engine.DiagramClass(), classes.front());
    EXPECT_NE(std::find(classes.begin(), classes.end(), "TABLE"), classes.end());
    engine.SetDiagramClass("pie chart");
    EXPECT_EQ(engine.DiagramClass(), "PIE CHART");  // the catalogue's own spelling
}

TEST(ChartApplet, StyleDocumentReadsBackAsStoredAndCarriesEveryChange) {
    ChartApplet engine;
    const std::string editorStart = "<XML>\n     <CHART CLASS=\"AREA CHART\"/>\n</>\n";
    engine.setXmlStyle(editorStart);
    // Until a style changes, the document comes back byte for byte, line breaks and indentation
    // included; after a change the engine writes its own text.
    EXPECT_EQ(engine.xmlStyle(), editorStart);
    EXPECT_EQ(engine.DiagramClass(), "AREA CHART");

    ChartStyles& styles = engine.getStyles();
    styles.set("HasLegend", false);
    styles.set("BackColor", "#a0b0c0");
    // Quotes and angle brackets would end the attribute or open a tag if written raw, so this
    // title fails to read back unless the writer escapes it.
    styles.yAxis()->set("Title", "Units \"sold\" <all>");
    styles.getStyleAt(2)->set("ForeColor", 255);
    styles.rowHeight(7, 30);
    styles.tableFormat()->setPattern("#,##0.00");
    styles.zExtent()->set("Y", -0.5);
    engine.setBackgroundImageURL("$(BGIMAGE)");
    std::string written = engine.xmlStyle();
    EXPECT_NE(written, editorStart);
    EXPECT_NE(written.find("$(BGIMAGE)"), std::string::npos);

    ChartApplet copy;
    copy.setXmlStyle(written);
    EXPECT_EQ(copy.DiagramClass(), "AREA CHART");
    ChartStyles& read = copy.getStyles();
    EXPECT_FALSE(read.boolean("HasLegend"));
    EXPECT_EQ(read.text("BackColor"), "#A0B0C0");
    EXPECT_EQ(read.yAxis()->text("Title"), "Units \"sold\" <all>");
    EXPECT_EQ(read.getStyleAt(2)->getColor(), 255);
    // Giving series 2 a colour must not give one to series 1, which stays null and so keeps its
    // palette colour.
    EXPECT_TRUE(read.getStyleAt(1)->get("ForeColor").isNull());
    EXPECT_EQ(read.getRowHeight(7), 30);
    EXPECT_EQ(read.tableFormat()->getPattern(), "#,##0.00");
    EXPECT_DOUBLE_EQ(read.zExtent()->real("Y"), -0.5);
    // Reading members through getStyles leaves the document alone: the copy still returns exactly
    // the text it was given.
    EXPECT_EQ(copy.xmlStyle(), written);

    // A document that names nothing else puts everything back to its initial value.
    copy.setXmlStyle("<XML><CHART CLASS=\"TABLE\"/></>");
    // The earlier document had turned the legend off. Loading a document starts from the initial
    // values rather than adding to the current ones.
    EXPECT_TRUE(copy.getStyles().boolean("HasLegend"));
    EXPECT_EQ(copy.DiagramClass(), "TABLE");
}

TEST(ChartApplet, MalformedStyleDocumentsKeepTheDefaults) {
    // The cases cover text that is no document, documents cut off inside an attribute, values that
    // do not fit their member, bad indexes and a missing attribute name. The unclosed
    // HasLegend="false is not applied, so the legend stays on.
    const char* documents[] = {"", "garbage", "<", "<XML><STYLES HasLegend=", "<XML><STYLES HasLegend=\"false",
                               "<XML><STYLES BackColor=\"not a colour\" nBuckets=\"99999\"/></>",
                               "<XML><SERIES INDEX=\"-4\" ForeColor=\"1\"/><ROWHEIGHT INDEX=\"x\" VALUE=\"3\"/></>",
                               "<XML><STYLES =\"x\" HasBorder=\"true\"/></>", "\xff\xfe<\x01>"};
    for (const char* document : documents) {
        ChartApplet engine;
        EXPECT_NO_THROW(engine.setXmlStyle(document)) << document;
        EXPECT_EQ(engine.getStyles().text("BackColor"), "#FFFFFF") << document;
        EXPECT_EQ(engine.getStyles().number("nBuckets"), 10) << document;
        EXPECT_TRUE(engine.getStyles().boolean("HasLegend")) << document;
        EXPECT_EQ(engine.DiagramClass(), "BAR CHART") << document;
    }
}

// Unlike a style document, where a bad value is passed over, a direct write of one throws. The
// member then keeps its old value, as GridColor does after "green".
TEST(ChartStyles, MembersConvertAndCheckWhatIsWritten) {
    ChartStyles styles;
    styles.set("gridcolor", "#00ff00");  // names without regard to case
    EXPECT_EQ(styles.text("GridColor"), "#00FF00");
    EXPECT_THROW(styles.set("GridColor", "green"), pv::DtcError);
    EXPECT_EQ(styles.text("GridColor"), "#00FF00");
    EXPECT_THROW(styles.get("NoSuchMember"), pv::DtcError);
    EXPECT_THROW(styles.set("markerSize", 40000), pv::DtcError);
    styles.set("Reverse", 7);  // codes the pages do not know are kept
    EXPECT_EQ(styles.number("Reverse"), 7);
    // This member is kept as plain text, so a colour name that GridColor refuses is accepted here
    // and returned unchanged.
    styles.set("negativeForeColor", "red");
    EXPECT_EQ(styles.text("negativeForeColor"), "red");

    auto series = styles.getStyleAt(0);
    EXPECT_FALSE(series->hasOwnColor());
    // With no colour of its own, a series takes the palette colour for its index.
    EXPECT_EQ(series->getColor(), ChartStyles::PaletteColor(0));
    series->set("ForeColor", 0x0000FF);
    EXPECT_EQ(series->getColor(), 0x0000FF);
    // Writing an empty value removes the series' own colour, which is different from setting it to
    // 0, the number for black.
    series->set("ForeColor", pv::chart::StyleValue());
    EXPECT_FALSE(series->hasOwnColor());
    series->set("shapeStyle", -1);
    EXPECT_EQ(series->number("shapeStyle"), -1);

    // 0 is a real height and is stored; -1 removes the entry. That is why hasRowHeight is asked as
    // well as getRowHeight.
    styles.rowHeight(256, 0);
    EXPECT_TRUE(styles.hasRowHeight(256));
    EXPECT_EQ(styles.getRowHeight(256), 0);
    styles.rowHeight(256, -1);
    EXPECT_FALSE(styles.hasRowHeight(256));
    EXPECT_THROW(styles.colWidth(-1, 3), pv::DtcError);

    auto axis = styles.xAxis();  // a live reference: writes reach the engine's styles
    axis->set("Title", "Quarter");
    EXPECT_EQ(styles.xAxis()->text("Title"), "Quarter");
    EXPECT_EQ(styles.xAxis()->number("axisType"), 0);
    EXPECT_EQ(styles.yAxis()->number("axisType"), 1);
}

// One format object is used throughout, so each setting lasts until changed: the German locale set
// for "1.234,50" also gives the comma in "25,6%".
TEST(NumberFormat, FormatsByTypePatternAndLocale) {
    ChartStyles styles;
    auto format = styles.tableFormat();
    format->SetType(NumberFormatStyle::Pattern);
    format->setPattern("#,##0.00");
    EXPECT_EQ(format->Format("1234.5"), "1,234.50");
    // Rounds to zero at two decimals, and the minus sign is dropped with the digits.
    EXPECT_EQ(format->Format("-0.004"), "0.00");
    // Text that is not a number passes through unchanged.
    EXPECT_EQ(format->Format("n/a"), "n/a");
    format->setUseDefaultLocale(false);
    format->setLanguage("de");
    EXPECT_EQ(format->Format("1234.5"), "1.234,50");
    format->setPattern("0.0%");
    // The percent pattern multiplies by 100: 0.256 becomes 25.6.
    EXPECT_EQ(format->Format("0.256"), "25,6%");
    format->setUseDefaultLocale(true);
    format->SetType(NumberFormatStyle::Date);
    format->setDateStyle(1);
    EXPECT_EQ(format->Format("2026-12-15"), "December 15, 2026");
    format->setDateStyle(3);
    EXPECT_EQ(format->Format("2026-12-15"), "12/15/26");
    // 2023 has no 29 February, April has 30 days, and hour 24, a missing day and leading text are
    // refused too. Each text comes back as it was, not moved to a nearby date.
    for (const char* impossible : {"2023-02-29", "2024-04-31", "2024-03-05 24:00", "2024-3", "x2024-03-05"})
        EXPECT_EQ(format->Format(impossible), impossible);
    // 2024 is a leap year, so this date is real; the time and zone after it are accepted and left
    // out of the result.
    EXPECT_EQ(format->Format("2024-02-29T23:59:59 UTC"), "2/29/24");
    format->SetType(NumberFormatStyle::Currency);
    format->setUseDefaultLocale(false);
    format->setLanguage("ja");
    format->setCountry("JP");
    EXPECT_EQ(Cp1252ToUtf8(format->Format("-1234.5")), "-\uFFE51,235");  // half away from zero, no yen decimals
    format->setLanguage("ar");
    format->setCountry("EG");
    format->SetType(NumberFormatStyle::Number);
    EXPECT_EQ(Cp1252ToUtf8(format->Format("12")), "\u0661\u0662");  // the locale's digits, carried
}

TEST(NumberFormat, OffersTheLocaleDataOfTheMachine) {
    using Pair = std::pair<std::string, std::string>;
    // Looks for one exact pair of code and English name. The full lists depend on the machine's
    // locale data, so only a few entries are checked.
    auto has = [](const pv::chart::CodeList& list, const Pair& pair) {
        return std::find(list.begin(), list.end(), pair) != list.end();
    };
    EXPECT_TRUE(has(NumberFormatStyle::getLanguages(), {"de", "German"}));
    EXPECT_TRUE(has(NumberFormatStyle::getCountries(), {"EG", "Egypt"}));
    EXPECT_TRUE(has(NumberFormatStyle::getCountriesFor("fr"), {"CH", "Switzerland"}));
    EXPECT_FALSE(has(NumberFormatStyle::getCountriesFor("fr"), {"JP", "Japan"}));
    EXPECT_TRUE(has(NumberFormatStyle::getVariantsFor("en", "US"), {"POSIX", "Computer"}));
    EXPECT_TRUE(NumberFormatStyle::getVariantsFor("en", "GB").empty());
    ChartStyles styles;
    styles.tableFormat()->setLanguage("de");
    EXPECT_EQ(styles.tableFormat()->getLanguageDescription(), (Pair{"de", "German"}));
}

TEST(ChartApplet, ContentsReadBackAndInvalidOnesAreRefused) {
    ChartApplet engine;
    EXPECT_TRUE(engine.isValidXmlContents(engine.XmlContents()));  // the sample
    engine.setXmlContents(Sample);
    EXPECT_EQ(engine.XmlContents(), Sample);
    EXPECT_FALSE(engine.isValidXmlContents(""));
    EXPECT_THROW(engine.setXmlContents("<xml><rows/>"), pv::DtcError);
    // The refused document has not replaced the contents or emptied them.
    EXPECT_EQ(engine.XmlContents(), Sample);
}

// Two layers are needed: HTML escapes for the attribute the text is put in, and a backslash before
// "$(" and "#(" so that the template language leaves them alone. A backslash already in the text
// becomes "&#92;", so it cannot pair up with an added one. Only the reference in BackgroundImage
// stays live.
TEST(ChartApplet, FormatXmlMakesDocumentsInertForTemplates) {
    ChartApplet engine;
    std::string text = "<xml><rows><row>$(DBHTMLUPASSWORD) #(%UPPER x) \\$(y) 'a' & b\r\n</></>"
                       "<STYLES BackgroundImage=\"$(BGIMAGE)\"/>";
    std::string formatted = engine.FormatXml(text, true);
    EXPECT_EQ(formatted, "&lt;xml&gt;&lt;rows&gt;&lt;row&gt;\\$(DBHTMLUPASSWORD) \\#(%UPPER x) &#92;\\$(y) &#39;a&#39; "
                         "&amp; b&#13;&#10;&lt;/&gt;&lt;/&gt;&lt;STYLES BackgroundImage=&quot;$(BGIMAGE)&quot;/&gt;");
    EXPECT_EQ(engine.FormatXml(text, false), text);

    // Through the template language: references come out literally, the background image is live.
    pvtest::ScopedMessageBoxes boxes;
    // The password is defined on purpose: if its reference were still live, the page would contain
    // "secret".
    pv::IniSection section;
    section.Define("XMLSTYLE", formatted);
    section.Define("BGIMAGE", "sky.png");
    section.Define("DBHTMLUPASSWORD", "secret");
    section.SetContents("<param value=\"$(XMLSTYLE)\">\r\n");
    std::string page = section.GetContents();
    EXPECT_EQ(page.find("secret"), std::string::npos) << page;
    // Expansion uses up the added backslashes, and the references appear as plain text.
    EXPECT_NE(page.find("$(DBHTMLUPASSWORD) #(%UPPER x) &#92;$(y)"), std::string::npos) << page;
    EXPECT_NE(page.find("BackgroundImage=&quot;sky.png&quot;"), std::string::npos) << page;
    EXPECT_TRUE(boxes.boxes().shown.empty());
}

TEST(ChartApplet, ImageMapHasOneAreaPerDrawnValueInsideThePicture) {
    ChartApplet engine;
    engine.setXmlContents(Sample);
    engine.setSize(400, 300);
    for (const std::string& chartClass : engine.getCharts()) {
        engine.SetDiagramClass(chartClass);
        std::string map = engine.GetImageMap("show.asp?id=7", "main");
        // The address already has a "?", so row and col are joined on with "&amp;". The \5 makes
        // TITLE repeat the ALT text exactly.
        std::regex area("<AREA SHAPE=\"(RECT|CIRCLE|POLY)\" COORDS=\"([0-9,]+)\" HREF=\"show.asp\\?id=7&amp;row=(\\d)&amp;col=(\\d)\" "
                        "TARGET=\"main\" ALT=\"([^\"]*)\" TITLE=\"\\5\">\r\n");
        int areas = 0;
        for (auto it = std::sregex_iterator(map.begin(), map.end(), area); it != std::sregex_iterator(); ++it) {
            ++areas;
            std::string coords = (*it)[2];
            static const std::regex number("\\d+");
            for (auto n = std::sregex_iterator(coords.begin(), coords.end(), number); n != std::sregex_iterator(); ++n)
                EXPECT_LE(std::stoi(n->str()), 400) << chartClass;
        }
        // Each area ends its own line, so equal counts mean that no line of the map failed to
        // match the pattern.
        size_t lines = std::count(map.begin(), map.end(), '\n');
        EXPECT_EQ(static_cast<size_t>(areas), lines) << chartClass << "\n" << map;
        // The sample has 2 x 2 = 4 values. The pie, scatter and stock charts make two areas from
        // it, every other class one for each value.
        int expected = chartClass == "PIE CHART" ? 2 : chartClass == "SCATTER CHART" ? 2 : chartClass == "STOCK CHART" ? 2 : 4;
        EXPECT_EQ(areas, expected) << chartClass << "\n" << map;
    }
    // Here the address has no "?", so one is added before row. Its quote is escaped, and an empty
    // target leaves out the TARGET attribute.
    EXPECT_NE(engine.GetImageMap("a\"b", "").find("HREF=\"a&quot;b?row=0&amp;col=0\" ALT="), std::string::npos);
}

// When transposed, the rows are drawn as series, yet the links must still carry the row number of
// the contents, 1, and not the place where it was drawn.
TEST(ChartApplet, ImageMapOfTheSelectedRowAloneLinksThatRow) {
    ChartApplet engine;
    engine.setXmlContents(Sample);
    engine.setSize(400, 300);
    engine.getStyles().set("bShowSelected", true);
    engine.RowSelection(1);
    static const std::regex link("row=(\\d+)&amp;col=(\\d+)");
    for (bool transposed : {false, true}) {
        engine.getStyles().set("IsTransposed", transposed);
        for (const char* chartClass : {"BAR CHART", "LINE CHART", "PIE CHART"}) {
            engine.SetDiagramClass(chartClass);
            std::string map = engine.GetImageMap("x", "");
            int areas = 0;
            for (auto it = std::sregex_iterator(map.begin(), map.end(), link); it != std::sregex_iterator(); ++it, ++areas)
                EXPECT_EQ((*it)[1], "1") << chartClass << " transposed " << transposed << "\n" << map;
            // Without this, a map with no links would pass, as the loop above would check nothing.
            EXPECT_GT(areas, 0) << chartClass << " transposed " << transposed;
            EXPECT_NE(map.find("ALT=\"B, "), std::string::npos) << map;  // row B's values, not row A's
        }
    }
}

// The bound must be right as soon as the contents, the orientation or the class change, without a
// picture being drawn first. The styles reference is taken once and stays current through all of
// it.
TEST(ChartStyles, SeriesBoundFollowsTheContentsBeforeAnyDrawing) {
    ChartApplet engine;
    ChartStyles& styles = engine.getStyles();
    engine.Load("/nowhere");
    EXPECT_EQ(styles.seriesUpperBound(), engine.colCount());
    EXPECT_GT(styles.seriesUpperBound(), 0);  // the sample's series

    engine.setXmlContents("<xml><rows><row>a</></><cols><col>x</><col>y</><col>z</></>"
                          "<data><value>1</><value>2</><value>3</></></>");
    EXPECT_EQ(styles.seriesUpperBound(), 3);
    styles.set("IsTransposed", true);  // the rows are the series now
    // The document has one row and three columns, so swapping their parts turns three series into
    // one.
    EXPECT_EQ(styles.seriesUpperBound(), 1);
    styles.set("IsTransposed", false);
    // Index -1 appends the column; the list holds one value for each row, here a single one.
    engine.insertColumn(-1, "w", {"4"});
    EXPECT_EQ(styles.seriesUpperBound(), 4);
    engine.SetDiagramClass("SCATTER CHART");
    engine.UseSampleContents();
    EXPECT_EQ(styles.seriesUpperBound(), engine.colCount());
    EXPECT_THROW(engine.setXmlContents("no document"), pv::DtcError);
    EXPECT_EQ(styles.seriesUpperBound(), engine.colCount());  // kept with the contents it had
}

TEST(ImageWriter, SvgIsSizedInThePixelsOfItsImageMap) {
    ChartApplet engine;
    engine.setSize(400, 300);
    ImImageWriter writer;
    writer.setImageFormat("SVG");
    std::vector<int8_t> bytes = writer.GetBytes(*engine.getChartImage());
    std::string svg(bytes.begin(), bytes.end());
    std::smatch root;
    // Only the root tag is examined, so a width or height on an inner element cannot satisfy the
    // checks.
    ASSERT_TRUE(std::regex_search(svg, root, std::regex("<svg[^>]*>")));
    std::string tag = root.str();
    // Unitless or "px" lengths are CSS pixels; points would show the picture a third larger.
    EXPECT_TRUE(std::regex_search(tag, std::regex("width=\"400(px)?\""))) << tag;
    EXPECT_TRUE(std::regex_search(tag, std::regex("height=\"300(px)?\""))) << tag;
    // With a view box equal to the size, one drawing unit is one pixel, and the image map's
    // coordinates fall on the shapes they belong to.
    EXPECT_NE(tag.find("viewBox=\"0 0 400 300\""), std::string::npos) << tag;
}

TEST(ChartApplet, DrawsAnythingWithoutFailing) {
    // In turn: no rows or columns at all; a value that is not a number and an empty one; a
    // negative value beside one so large that it strains the scale; and three values for a single
    // cell.
    const char* documents[] = {
        "<xml><cols/><rows/><data/></>",
        "<xml><rows><row>a</><row>b</></><cols><col>x</></><data><value>n/a</><value></></></>",
        "<xml><rows><row>a</></><cols><col>x</><col>y</></><data><value>-5</><value>1e300</></></>",
        "<xml><rows><row>a</></><cols><col>x</></><data><value>0</><value>9</><value>9</></></>",
    };
    ImImageWriter writer;
    for (const char* document : documents) {
        ChartApplet engine;
        engine.setXmlContents(document);
        for (const std::string& chartClass : engine.getCharts()) {
            engine.SetDiagramClass(chartClass);
            engine.getStyles().set("placeStyle", chartClass == "AREA CHART" ? 3 : 2);
            // At 1 by 1 no room is left for labels or margins, so the layout has to cope with
            // having no space for the plot.
            for (auto [w, h] : {std::pair{400, 300}, {1, 1}, {30, 20}}) {
                engine.setSize(w, h);
                EXPECT_FALSE(writer.GetBytes(*engine.getChartImage()).empty()) << document << chartClass;
                EXPECT_NO_THROW(engine.GetImageMap("x", "")) << document << chartClass;
            }
        }
    }
}

TEST(ImageWriter, EncodesPngAndSvgAndSavesWholeFiles) {
    ChartApplet engine;
    auto image = engine.getChartImage();
    ImImageWriter writer;
    std::vector<int8_t> png = writer.GetBytes(*image);
    // The PNG signature takes 8 bytes, so there must be data after it.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[0], -119);  // 0x89: a negative value v stands for v + 256
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    writer.setImageFormat("svg");
    std::vector<int8_t> svg = writer.GetBytes(*image);
    EXPECT_NE(std::string(svg.begin(), svg.end()).find("<svg"), std::string::npos);
    EXPECT_THROW(writer.setImageFormat("GIF"), pv::DtcError);
    // The refused format leaves the earlier one in force, and "svg" is reported in capitals.
    EXPECT_EQ(writer.imageFormat(), "SVG");

    pvtest::TempDir dir;
    writer.SaveToFile(*image, dir.file("chart.svg"));
    // The chart is the only file in the folder, so saving leaves no temporary file behind.
    EXPECT_EQ(pvtest::ListFolder(dir.path()), std::vector<std::string>{"chart.svg"});
    EXPECT_EQ(pvtest::ReadFile(dir.file("chart.svg")).rfind("<?xml", 0), 0u);
}

TEST(ChartApplet, TableViewEditsTheContents) {
    ChartApplet engine;
    engine.setXmlContents("<xml><rows><row>r0</><row>r1</></><cols><col>c0</><col>c1</><col>c2</></>"
                          "<data><value>1</><value>2</><value>3</><value>4</><value>5</><value>6</></></>");
    engine.SetDiagramClass("TABLE");
    // The new row takes index 1 and pushes r1 down to 2, which is why valueAt(2, 0) is then "4".
    engine.insertRow(1, "Row2", {"0", "0", "0"});
    EXPECT_EQ(engine.rowCount(), 3);
    EXPECT_EQ(engine.rowLabel(1), "Row2");
    EXPECT_EQ(engine.valueAt(1, 2), "0");
    EXPECT_EQ(engine.valueAt(2, 0), "4");
    // One value for each row from the top, so "9" lands in row 2, at the new column 3.
    engine.insertColumn(-1, "Col3", {"7", "8", "9"});
    EXPECT_EQ(engine.valueAt(2, 3), "9");
    // Before this the rows are 1 2 3 7, then 0 0 0 8, then 4 5 6 9. Removing column 0 and row 0
    // leaves 0 0 8 and 5 6 9, and the edit below turns the first 0 into x.
    engine.deleteColumn(0);
    engine.deleteRow(0);
    engine.setValueAt(0, 0, "x");
    engine.setColLabel(0, "first");
    engine.setRowTitle("Rows");
    EXPECT_EQ(engine.XmlContents(), "<xml><rows>Rows<row>Row2</><row>r1</></><cols><col>first</><col>c2</><col>Col3</></>"
                                    "<data><value>x</><value>0</><value>8</><value>5</><value>6</><value>9</></></>");
    EXPECT_THROW(engine.valueAt(5, 0), pv::DtcError);
    EXPECT_THROW(engine.deleteRow(9), pv::DtcError);

    int told = 0;
    engine.onSelectionChanged([&] { ++told; });
    engine.selectCell(1, 2);
    // Row and column change together, but the listener is told once.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(engine.RowSelection(), 1);
    EXPECT_EQ(engine.ColSelection(), 2);
}

// The table view scrolls past rows and columns and keeps its fixed ones in view.
TEST(ChartApplet, TableViewScrollsPastRowsAndColumnsButNotTheFixedOnes) {
    std::string xml = "<xml><rows>";
    for (int r = 0; r < 40; ++r) xml += "<row>r" + std::to_string(r) + "</>";
    xml += "</><cols>";
    for (int c = 0; c < 12; ++c) xml += "<col>c" + std::to_string(c) + "</>";
    xml += "</><data>";
    for (int v = 0; v < 40 * 12; ++v) xml += "<value>" + std::to_string(v) + "</>";
    ChartApplet engine;
    engine.setXmlContents(xml + "</></xml>");
    engine.SetDiagramClass("TABLE");
    // Automatic resizing is off so that cells keep their 50 by 20 size, which the counts below
    // depend on.
    engine.setXmlStyle("<XML><CHART CLASS=\"TABLE\"/><STYLES FixedRows=\"1\" FixedCols=\"1\" doAutoResize=\"false\" "
                       "DefaultColWidth=\"50\" DefaultRowHeight=\"20\" VScrollbarPolicy=\"2\" HScrollbarPolicy=\"2\"/></>");
    // That is 330 by 180 pixels. One of the 8 rows and one of the 5 columns are fixed, leaving 7
    // and 4 that scroll.
    engine.setSize(80 + 50 * 5, 20 + 20 * 8);  // labels, then 5 columns and 8 rows whole
    // Collects the distinct rows and columns linked in the map, in ascending order. The map text
    // is held in a local because the match results point into it.
    auto drawn = [&] {
        std::set<int> rows, cols;
        std::smatch m;
        const std::string map = engine.GetImageMap("x.html", "");
        for (auto it = map.cbegin(); std::regex_search(it, map.cend(), m, std::regex("row=(\\d+)&amp;col=(\\d+)")); it = m.suffix().first)
            rows.insert(std::stoi(m[1])), cols.insert(std::stoi(m[2]));
        return std::pair{std::vector<int>(rows.begin(), rows.end()), std::vector<int>(cols.begin(), cols.end())};
    };
    std::string atStart = engine.GetImageMap("x.html", "");
    EXPECT_EQ(engine.wholeCellsInView(), (std::pair{7, 4})) << "beside the fixed row and column";

    engine.scrollTable(30, 9);
    // Row 0 is fixed, and the 7 places after it show rows 30 to 36.
    EXPECT_EQ(drawn().first, (std::vector<int>{0, 30, 31, 32, 33, 34, 35, 36}));
    // The last of the 12 columns is 11, so only three columns follow the fixed one although there
    // is room for four.
    EXPECT_EQ(drawn().second, (std::vector<int>{0, 9, 10, 11}));
    EXPECT_EQ(engine.wholeCellsInView(), (std::pair{7, 3})) << "the last columns leave room";

    // Positions out of range are clamped, not refused: 500 becomes 39, the last of 40 rows, and -3
    // becomes 0.
    engine.scrollTable(500, -3);
    EXPECT_EQ(engine.tableTopRow(), 39);
    EXPECT_EQ(engine.tableLeftCol(), 0);
    engine.scrollTable(0, 0);
    // Scrolling back restores the first layout exactly, so nothing is left over from the earlier
    // positions.
    EXPECT_EQ(engine.GetImageMap("x.html", ""), atStart);
    engine.setXmlContents("<xml><rows><row>only</></><cols><col>one</></><data><value>1</></></xml>");
    engine.scrollTable(5, 5);
    EXPECT_EQ(drawn().first, (std::vector<int>{0})) << "a shorter document is shown from its start";
}

// A table smaller than the engine's box fills it: clicks anywhere in the box land on the cell
// drawn there, and every row and column counts as in view.
TEST(ChartApplet, ATableGrownToItsBoxFindsTheCellUnderAPoint) {
    ChartApplet engine;
    engine.setXmlContents("<xml><rows><row>a</><row>b</><row>c</></><cols><col>x</><col>y</></>"
                          "<data><value>1</><value>2</><value>3</><value>4</><value>5</><value>6</></></xml>");
    engine.SetDiagramClass("TABLE");
    engine.setXmlStyle("<XML><CHART CLASS=\"TABLE\"/><STYLES doAutoResize=\"false\" RowLabelWidth=\"80\" ColLabelHeight=\"20\" "
                       "DefaultColWidth=\"50\" DefaultRowHeight=\"20\"/></>");
    engine.setSize(480, 320);  // twice the table's width beside the labels, five times its height below them
    // Beside the labels, 400 pixels for 2 columns make each 200 wide, starting at 80 and 280.
    // Below them, 300 for 3 rows make each 100 high, starting at 20, 120 and 220. So (279, 119) is
    // still cell 0, 0 and (281, 121) is cell 1, 1.
    struct Case {
        int x, y, row, col;
    } cases[] = {{81, 21, 0, 0}, {279, 119, 0, 0}, {281, 121, 1, 1}, {479, 319, 2, 1}, {200, 250, 2, 0}};
    for (const Case& c : cases) {
        auto cell = engine.cellAt(c.x, c.y);
        ASSERT_TRUE(cell) << c.x << "," << c.y;
        EXPECT_EQ(*cell, (std::pair{c.row, c.col})) << c.x << "," << c.y;
    }
    // An x of 40 is left of the cells, which start at 80, so no cell is returned.
    EXPECT_FALSE(engine.cellAt(40, 100)) << "the row labels";
    EXPECT_EQ(engine.wholeCellsInView(), (std::pair{3, 2}));
    engine.scrollTable(2, 1);
    // The table can be scrolled even though all of it is already in view.
    EXPECT_EQ(engine.tableTopRow(), 2);
}

// Class identifiers are matched without regard to case. An unknown one throws, and so does a known
// one whose object is not of the type asked for, so a caller is not handed a wrong object.
TEST(ComponentFactory, CreatesByClassIdentifier) {
    auto engine = pv::ComponentFactory::CreateAs<ChartApplet>("plotvane3d.chartapplet");
    ASSERT_TRUE(engine);
    EXPECT_TRUE(pv::ComponentFactory::CreateAs<ImImageWriter>("TWImageServer.ImImageWriter"));
    EXPECT_THROW(pv::ComponentFactory::Create("No.Such"), pv::DtcError);
    EXPECT_THROW(pv::ComponentFactory::CreateAs<ImImageWriter>("Plotvane3D.ChartApplet"), pv::DtcError);
}

// Characters the code page lacks come in as numeric references, are drawn as themselves, and go
// out as the same references (never "&amp;#..."), in documents and in the image map alike.
TEST(ChartApplet, CharactersBeyondTheCodePageTravelAsReferences) {
    ChartApplet engine;
    // Both decimal and hexadecimal references are given. The last row holds three that name no
    // character: zero, 55296, which is a surrogate, and one whose digits are not hexadecimal.
    engine.setXmlContents("<xml><rows>Stadt<row>&#26481;&#x4EAC;</><row>&#321;&#xF3;d&#378;</><row>&amp;#26481;</>"
                          "<row>&#0;&#55296;&#xZ;</></><cols><col>Pop</></>"
                          "<data><value>1</><value>2</><value>3</><value>4</></></xml>");
    EXPECT_EQ(Cp1252ToUtf8(engine.rowLabel(0)), "\xe6\x9d\xb1\xe4\xba\xac");  // drawn as 東京
    EXPECT_EQ(Cp1252ToUtf8(engine.rowLabel(1)), "\xc5\x81\xc3\xb3" "d\xc5\xba");
    // A carried character is its decimal number between the bytes 1A and 1B, with 10 hex added to
    // each digit: 378 is 1A 13 17 18 1B. The literal is split after \xf3 because the "d" would
    // otherwise be read as another hex digit.
    EXPECT_EQ(engine.rowLabel(1).substr(engine.rowLabel(1).size() - 7), "\xf3" "d\x1a\x13\x17\x18\x1b")
        << "a character the code page has is its byte";
    EXPECT_EQ(engine.rowLabel(2), "&#26481;") << "an escaped reference is text";
    EXPECT_EQ(engine.rowLabel(3), "&#0;&#55296;&#xZ;") << "no character: the text as it stands";

    engine.setRowTitle("City");  // the engine now writes the document itself
    std::string written = engine.XmlContents();
    // References go out in decimal, so the &#x4EAC; that came in is now &#20140;. The escaped one
    // keeps its "&amp;" and will again be read as text.
    EXPECT_NE(written.find("City<row>&#26481;&#20140;</><row>&#321;\xf3" "d&#378;</><row>&amp;#26481;</>"),
              std::string::npos)
        << written;
    ChartApplet again;
    again.setXmlContents(written);
    // Reading the engine's own document gives the same carried bytes, so repeated saving and
    // loading does not change a label.
    EXPECT_EQ(again.rowLabel(0), engine.rowLabel(0));

    std::string map = engine.GetImageMap("x.html", "");
    EXPECT_NE(map.find("TITLE=\"&#26481;&#20140;, Pop: 1\""), std::string::npos) << map;
    // The value is part of the search because the third row's label rightly appears as
    // "&amp;#26481;", but with the value 3.
    EXPECT_EQ(map.find("&amp;#26481;, Pop: 1"), std::string::npos);
}
