#include "content/TextImport.h"
#include "engine/DtcError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pv::content;

namespace {

std::string import(const std::string& bytes, TextImportOptions options) {
    pvtest::TempDir dir;
    pvtest::WriteFile(dir.file("data.csv"), bytes);
    return ConvertTextFile(dir.file("data.csv"), options);
}

TextImportOptions labels(bool header, bool rowLabels, char separator = ',', std::optional<char> qualifier = {}) {
    return TextImportOptions{separator, qualifier, header, rowLabels};
}

} // namespace

TEST(TextImport, SplitsFieldsAsTheImportDialogDoes) {
    struct Case {
        const char* line;
        std::optional<char> qualifier;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,c", {}, {"a", "b", "c"}},
        {"a,,c", {}, {"a", "", "c"}},
        {"a,b,", {}, {"a", "b"}},  // no trailing empty field
        {"", {}, {}},
        {",", {}, {""}},
        {"\"x,y\"z,w", '"', {"x,y", "w"}},       // text after the closing qualifier is dropped
        {"\"a\"\"b\",c", '"', {"a", "c"}},       // a doubled qualifier is no escape
        {"\"open,rest", '"', {"open,rest"}},     // no closing qualifier: the rest of the line
        {"x\"y\",z", '"', {"x&quot;y&quot;", "z"}},  // only the first character opens a quoted field
        {"'t\tab',<&>", '\'', {"t&tab;ab", "&lt;&amp;&gt;"}},
        {"\xe9,\xff", {}, {"\xe9", "\xff"}},
    };
    for (const Case& c : cases) {
        TextImportOptions options;
        options.qualifier = c.qualifier;
        EXPECT_EQ(SplitImportLine(c.line, options), c.fields) << c.line;
    }
}

TEST(TextImport, ArrangesLabelsTitlesAndValues) {
    EXPECT_EQ(import("", labels(true, true)), "<xml><cols/><rows/><data/></>");
    EXPECT_EQ(import(",A,B\r\nX,1,2\r\nY,3,4\r\n", labels(true, true)),
              "<xml><rows><row>X</><row>Y</></><cols><col>A</><col>B</></><data><value>1</><value>2</>"
              "<value>3</><value>4</></></xml>");
    EXPECT_EQ(import("T,A\r\nX,1\r\n", labels(true, true)),
              "<xml><rows>T<row>X</></><cols><col>A</></><data><value>1</></></xml>");
    EXPECT_EQ(import("1,2\r\n3,4,5", labels(false, false)),
              "<xml><rows><row/><row/></><cols></><data><value>1</><value>2</><value>3</><value>4</><value>5</></></xml>");
    // A trailing empty line adds no row; an empty line in the middle adds a row without values.
    EXPECT_EQ(import("1\r\n\r\n2\r\n\r\n", labels(false, false)),
              "<xml><rows><row/><row/><row/></><cols></><data><value>1</><value>2</></></xml>");
}

TEST(TextImport, EveryLineEndingWorks) {
    const std::string expected = "<xml><rows><row>a</><row>b</><row>c</></><cols></><data><value>1</><value>2</><value>3</></></xml>";
    for (const char* bytes : {"a;1\r\nb;2\r\nc;3", "a;1\nb;2\nc;3\n", "a;1\rb;2\rc;3\r"})
        EXPECT_EQ(import(bytes, labels(false, true, ';')), expected) << bytes;
}

TEST(TextImport, FailuresGiveTheMessageAndNoDocument) {
    EXPECT_THROW(import("x\r\n\r\ny\r\n", labels(false, true)), pv::DtcError);  // a data line without a label
    EXPECT_THROW(import("\r\nx\r\n", labels(true, true)), pv::DtcError);        // a header without fields
    pvtest::ScopedMessageBoxes boxes;
    EXPECT_EQ(ImportTextFile("/no/such/file.csv", TextImportOptions{}), "");
    ASSERT_EQ(boxes.boxes().shown.size(), 1u);
    EXPECT_EQ(boxes.boxes().shown[0].text.rfind("Cannot Import File: ", 0), 0u);
}
