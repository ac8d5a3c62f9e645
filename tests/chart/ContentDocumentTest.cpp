/*
 * Exercises the reader, the validity check and the writer of content documents, the markup text
 * that carries a chart's row labels, column labels and values. Valid texts are parsed and compared
 * member by member, and malformed ones must be refused by both the parser and the validity check.
 * The writer is tested by its exact output and by parsing that output again. Expected texts are
 * the unescaped ones, while the documents carry the escapes.
 */
#include "chart/ContentDocument.h"

#include <gtest/gtest.h>

using namespace pv::chart;
using Texts = std::vector<std::string>;

namespace {
// A bare "</>" closes the innermost open element, so the three at the end close the last VALUE,
// then DATA, then XML.
const char* Sample = "<XML><ROWS>Row Title<ROW>A</><ROW>B</></><COLS>Column Title<COL>1</><COL>2</></>"
                     "<DATA>Data Title<VALUE>2</><VALUE>4</><VALUE>5</><VALUE>10</></></>";
}

TEST(ContentDocument, ReadsTheSample) {
    auto doc = ParseContentDocument(Sample);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->rowTitle, "Row Title");
    EXPECT_EQ(doc->colTitle, "Column Title");
    EXPECT_EQ(doc->dataTitle, "Data Title");
    EXPECT_EQ(doc->rowLabels, (Texts{"A", "B"}));
    EXPECT_EQ(doc->colLabels, (Texts{"1", "2"}));
    EXPECT_EQ(doc->rowCount(), 2);
    EXPECT_EQ(doc->colCount(), 2);
    EXPECT_EQ(doc->value(0, 1), "4");
    // Values lie row after row: with two columns, row 1, column 0 is the third value, 0 + 1 * 2 =
    // index 2, which is "5".
    EXPECT_EQ(doc->value(1, 0), "5");
    // A row past the last one reads as empty text instead of failing.
    EXPECT_EQ(doc->value(2, 0), "");
}

// Inside a row, col or value, text runs on to "</>" or to a closing tag of the element's own name
// in either case. That is why "x</rows>y" and "<row/>" come back as plain label text. Escapes that
// are not recognised, such as "&x;" or a lone "&", stay as written.
TEST(ContentDocument, AcceptsEveryFormTheWritersProduce) {
    struct Case {
        const char* name;
        std::string text;
        Texts rows, cols, values;
        // Held apart from cols, because a document may leave its columns unlabelled: six values
        // over two rows still make three columns.
        int colCount;
    } cases[] = {
        {"empty document", "<xml><cols/><rows/><data/></>", {}, {}, {}, 0},
        {"text import, unlabelled columns", "<xml><rows><row/><row/></><cols></><data><value>1</><value>2</>"
                                            "<value>3</><value>4</><value>5</><value>6</></></xml>",
         {"", ""}, {}, {"1", "2", "3", "4", "5", "6"}, 3},
        {"full closing tags, mixed case, any order, line breaks",
         "\r\n<Xml>\r\n<DATA><value>7</VALUE>\r\n</data>\r\n<cols><COL>c</col></Cols>\r\n<ROWS><row>r</row></rows>\r\n</XML>\r\n",
         {"r"}, {"c"}, {"7"}, 1},
        {"empty leaves", "<xml><rows><row></></><cols><col/></><data><value/></></>", {""}, {""}, {""}, 1},
        {"escapes", "<xml><rows><row>&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;&tab;d &x; &</></><cols/><data/></>",
         {"<a> & \"b\" 'c'\td &x; &"}, {}, {}, 0},
        {"cell texts unescaped, as the spreadsheet import writes them",
         "<xml><rows><row><East></><row>a<b</><row><row/></ROW><row>x</rows>y</row></><cols><col>< /></></>"
         "<data><value><</><value>1 <value>2</><value>&lt;&</value><value>\x01\r\n<</></></>",
         {"<East>", "a<b", "<row/>", "x</rows>y"}, {"< />"}, {"<", "1 <value>2", "<&", "\x01\r\n<"}, 1},
        {"bytes above 127", "<xml><rows><row>\xe9t\xe9</></><cols><col>\xff</></><data><value>\x80</></></>",
         {"\xe9t\xe9"}, {"\xff"}, {"\x80"}, 1},
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = ParseContentDocument(c.text, &error);
        // Stops the test at the first text that fails to parse, since the lines below dereference
        // the result.
        ASSERT_TRUE(doc) << c.name << ": " << error;
        EXPECT_EQ(doc->rowLabels, c.rows) << c.name;
        EXPECT_EQ(doc->colLabels, c.cols) << c.name;
        EXPECT_EQ(doc->values, c.values) << c.name;
        EXPECT_EQ(doc->colCount(), c.colCount) << c.name;
        EXPECT_TRUE(IsValidContentDocument(c.text)) << c.name;
    }
}

TEST(ContentDocument, RejectsWhatNoReaderCanUse) {
    // In the case of the unclosed label, the label takes the tags after it as its text, so the
    // input ends with elements still open.
    const char* bad[] = {
        "",
        "plain text",
        "<xml><rows/><cols/></>",                            // no data
        "<xml><rows/><cols/><data/>",                        // root left open
        "<xml><rows><row>A</><cols/><data/></>",             // rows left open: cols inside rows
        "<xml><rows/><cols/><data/></></>",                  // a closing tag that closes nothing
        "<xml><rows/><cols/><data/></rows>",                 // closes the wrong element
        "<xml><rows/><rows/><cols/><data/></>",              // a section twice
        "<xml><rows/><cols/><data/><extra/></>",             // unknown element
        "<xml><rows><col>x</></><cols/><data/></>",          // col among the rows
        "<xml><rows><row>A<cols/><data/>",                   // a label never closed
        "<xml a='1'><rows/><cols/><data/></>",               // attributes
        "<xml><rows/><cols/><data/></>trailing",             // text after the document
        "lead<xml><rows/><cols/><data/></>",                 // text before it
        "<xml><rows><row>A</>text<row>B</></><cols/><data/></>",  // text between labels
        "<xml><rows/><cols/><data/",                         // unterminated tag
        "<data><rows/><cols/><data/></>",                    // wrong root
    };
    for (const char* text : bad) {
        EXPECT_FALSE(IsValidContentDocument(text)) << text;
        // Starts empty for each text, so finding "at byte" below proves that this parse reported a
        // position.
        std::string error;
        EXPECT_FALSE(ParseContentDocument(text, &error)) << text;
        EXPECT_NE(error.find("at byte"), std::string::npos) << text;
    }
}

// Line breaks around a title are dropped but its blanks are kept, hence "Region " with the blank
// at its end. A section with nothing but a line break before its first child has an empty title.
TEST(ContentDocument, TitlesComeBeforeTheFirstChild) {
    auto doc = ParseContentDocument("<xml><rows>\r\nRegion \r\n<row>N</></><cols>Q&amp;A<col>1</></><data>\r\n<value>3</></></>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->rowTitle, "Region ");
    EXPECT_EQ(doc->colTitle, "Q&A");
    EXPECT_EQ(doc->dataTitle, "");
}

TEST(ContentDocument, WritesTheSystemsFormAndReadsItBack) {
    ContentDocument doc;
    doc.rowTitle = "Rows <1>";
    doc.rowLabels = {"A", ""};
    doc.colLabels = {"x\ty"};
    doc.values = {"1", "it's"};
    std::string text = WriteContentDocument(doc);
    // Empty titles leave no text behind, an empty label becomes "<row/>", and the sections come in
    // the order rows, cols, data.
    EXPECT_EQ(text, "<xml><rows>Rows &lt;1&gt;<row>A</><row/></><cols><col>x&tab;y</></>"
                    "<data><value>1</><value>it&apos;s</></></>");
    auto back = ParseContentDocument(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rowTitle, doc.rowTitle);
    EXPECT_EQ(back->rowLabels, doc.rowLabels);
    EXPECT_EQ(back->colLabels, doc.colLabels);
    EXPECT_EQ(back->values, doc.values);
    // The ampersands that the escapes bring in are not escaped again: "<" gives "&lt;", not
    // "&amp;lt;".
    EXPECT_EQ(EscapeContentText("a<b & \"c\"\t'"), "a&lt;b &amp; &quot;c&quot;&tab;&apos;");
}

// A reference to a control character keeps its reference: its byte in a title would be read as the
// line break allowed between elements.
TEST(ContentDocument, ReferencesToControlCharactersSurviveARoundTrip) {
    auto document = ParseContentDocument("<xml><rows>&#13;T<row>A&#10;</></><cols><col>1</></><data><value>2</></></xml>");
    ASSERT_TRUE(document);
    std::string written = WriteContentDocument(*document);
    // Looks at the written text itself, because the comparisons below would also hold if both
    // parses lost the character.
    EXPECT_NE(written.find("&#13;T"), std::string::npos) << written;
    auto again = ParseContentDocument(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rowTitle, document->rowTitle);
    EXPECT_EQ(again->rowLabels, document->rowLabels);
}
