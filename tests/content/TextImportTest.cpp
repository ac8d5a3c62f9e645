#include "base/DtcError.h"
#include "content/TextDocumentWriter.h"
#include "content/TextImport.h"
#include "support/TestSupport.h"
#include "support/TextImportReference.h"

#include <algorithm>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Texts that stress the splitting rules, the line ends and the places where blocks end.
std::vector<std::string> awkwardTexts() {
    using namespace std::string_literals;
    std::vector<std::string> texts = {
        "", "\r\n", "\n", "\r", "\r\n\r\n", "\n\r", "a", "a,", ",", ",,", "a,b,c\r\n1,2,3",
        ",A,B\r\nX,1,2\r\nY,3,4\r\n",
        "x\r\n\r\ny\r\n", "h\n\nx\r\n\r\n", "\r\nx\r\n", "x\n\n\n",
        "\"q,1\"tail,2\r\n\"open,3\n'a''b',\"c\"\"d\"\n",
        "a\tb\t\"c\td\"\r\n<&>,'\"\r",
        "mixed\rline\nends\r\n\r\rlast",
        " a ; b ;; c ;\r\n;\r\n",
        "\"\",\"\"\r\n\"\"\r\n\"\n",
        "\"a\"x\"y\",b\n'a'x'y',b\r",
        "\"a\"\r\n\"b\"\n\"c\"",
        "\xe9,\xff\x80\r\n\0,z\0"s,  // bytes of the code page, and NUL
    };
    // Long lines and fields, so that fields and CR LF pairs straddle the reader's blocks.
    std::string big;
    for (int i = 0; big.size() < 300000; ++i) {
        big += i % 7 ? "R" + std::to_string(i) : "\"Q<" + std::to_string(i) + ">,\"x";
        for (int j = 0; j < i % 13; ++j) big += (j % 5 ? "," : ";") + std::to_string(i * j % 101) + (j % 4 ? "" : "&'\t");
        big += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
        if (i % 1000 == 0) big += std::string(20000, 'w');
    }
    texts.push_back(big);
    return texts;
}

std::vector<TextImportOptions> everyOptions() {
    std::vector<TextImportOptions> all;
    for (char separator : {',', '\t', ';', ' ', '"'})
        for (std::optional<char> qualifier : {std::optional<char>(), std::optional<char>('"'), std::optional<char>('\'')})
            for (int labels = 0; labels < 4; ++labels)
                all.push_back(TextImportOptions{separator, qualifier, bool(labels & 1), bool(labels & 2)});
    return all;
}

std::string describe(const TextImportOptions& o) {
    return std::string("separator ") + o.separator + ", qualifier " + (o.qualifier ? *o.qualifier : '-') +
           (o.firstRowLabels ? ", header" : "") + (o.firstColLabels ? ", row labels" : "");
}

// The document written through a sink, fed `blockSize` bytes at a time; nullopt on failure.
std::optional<std::string> streamed(const std::string& text, const TextImportOptions& options, size_t blockSize) {
    std::string document;
    StringSink sink(document);
    TextMemorySource source(text, blockSize);
    try {
        WriteTextDocument(source, options, sink);
    } catch (const pv::DtcError&) {
        EXPECT_EQ(document, "") << "a failure must come before the first byte";
        return std::nullopt;
    }
    return document;
}

class RecordingSink : public DocumentSink {
public:
    void write(std::string_view bytes) override {
        document += bytes;
        ++writes;
        largest = std::max(largest, bytes.size());
    }
    std::string document;
    size_t writes = 0, largest = 0;
};

} // namespace

TEST(TextImport, StreamedDocumentIsTheWholeDocumentForEveryInputAndOption) {
    pvtest::TempDir dir;
    const std::string path = dir.file("data.csv");
    for (const std::string& text : awkwardTexts()) {
        pvtest::WriteFile(path, text);
        for (const TextImportOptions& options : everyOptions()) {
            // The long text with two of the separators only, which keeps the run short.
            if (text.size() > 1000 && options.separator != ',' && options.separator != '\t') continue;
            SCOPED_TRACE(describe(options) + "; text: " + text.substr(0, 80));
            std::optional<std::string> expected = pvtest::ReferenceTextDocument(text, options);
            std::optional<std::string> whole;
            try {
                whole = ConvertTextFile(path, options);
            } catch (const pv::DtcError&) {
            }
            ASSERT_EQ(whole, expected);
            ASSERT_EQ(streamed(text, options, 4096), expected);
            if (text.size() > 1000) continue;
            // Blocks that end inside fields, qualifiers and CR LF pairs.
            for (size_t blockSize : {1, 2, 3, 7}) {
                ASSERT_EQ(streamed(text, options, blockSize), expected) << blockSize;
            }
            // The import dialog's preview splits lines one at a time, by the same rules.
            for (std::string_view line : pvtest::ReferenceLines(text)) {
                ASSERT_EQ(SplitImportLine(line, options), pvtest::ReferenceFields(line, options)) << line;
            }
        }
    }
}

TEST(TextImport, WritesAsItGoesAndFailsBeforeWritingAnything) {
    std::string text = "Region,Q1,Q2\r\n";
    for (int i = 0; text.size() < 2000000; ++i) text += "R" + std::to_string(i) + ",1" + std::to_string(i % 10) + ",<2>\r\n";
    TextImportOptions options = labels(true, true);
    RecordingSink sink;
    TextMemorySource source(text);
    WriteTextDocument(source, options, sink);
    EXPECT_EQ(sink.document, pvtest::ReferenceTextDocument(text, options));
    EXPECT_GT(sink.writes, 4u);               // the document left in blocks as it was made ...
    EXPECT_LE(sink.largest, size_t(1) << 20); // ... none of them near its whole size

    // A line without its row label near the end fails the import before the first byte goes out.
    text += "\r\nlast,1,2\r\n";
    RecordingSink none;
    TextMemorySource failing(text);
    EXPECT_THROW(WriteTextDocument(failing, options, none), pv::DtcError);
    EXPECT_EQ(none.writes, 0u);
}

TEST(TextImport, FailuresNameTheFileAndTheLine) {
    pvtest::TempDir dir;
    const std::string path = dir.file("data.csv");
    struct Case {
        const char* text;
        bool header;
        const char* where;
    } cases[] = {
        {"x\r\n\r\ny\r\n", false, "line 2"}, {"\r\nx\r\n", true, "line 1"}, {"T,A\nX,1\n\n\n", true, "line 3"}};
    for (const Case& c : cases) {
        pvtest::WriteFile(path, c.text);
        try {
            ConvertTextFile(path, labels(c.header, true));
            ADD_FAILURE() << c.text;
        } catch (const pv::DtcError& e) {
            EXPECT_NE(e.description().find(std::string(c.where) + " of \"" + path + "\""), std::string::npos)
                << e.description();
        }
    }
}

TEST(TextImport, ReadsPipesAndRejectsWhatIsNoFile) {
    pvtest::TempDir dir;
    EXPECT_THROW(ConvertTextFile(dir.path(), TextImportOptions{}), pv::DtcError);  // a folder
    // A source that cannot be read twice is copied once, as far as a bound.
    std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { pvtest::WriteFile(fifo, "T,A\r\nX,1\r\n\r\n"); });
    std::string document = ConvertTextFile(fifo, labels(true, true));
    writer.join();
    EXPECT_EQ(document, "<xml><rows>T<row>X</></><cols><col>A</></><data><value>1</></></xml>");

    // The writer finds the pipe closed part way: the failed write is its end.
    auto previous = ::signal(SIGPIPE, SIG_IGN);
    std::thread endless([&] {
        int fd = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        std::string block(4096, 'x');
        for (int i = 0; i < 100 && fd >= 0 && ::write(fd, block.data(), block.size()) > 0; ++i) {
        }
        if (fd >= 0) ::close(fd);
    });
    try {
        pv::content::TextFileSource tooLong(fifo, 65536);
        ADD_FAILURE() << "a pipe past the bound was taken";
    } catch (const pv::DtcError& e) {
        EXPECT_NE(e.description().find("Cannot read \"" + fifo + "\": File too large"), std::string::npos)
            << e.description();
    }
    endless.join();
    ::signal(SIGPIPE, previous);
}

// Characters beyond the code page arrive as references whatever the file's encoding; files in the
// code page itself keep every byte as it is.
TEST(TextImport, EveryEncodingGivesTheCodePageAndReferences) {
    auto document = [](const std::string& cities) {
        return "<xml><rows>City" + cities + "</><cols><col>Pop</></><data><value>1</><value>2</></></xml>";
    };
    const std::string zurichTokyo = document("<row>Z\xfcrich</><row>&#26481;&#20140;</>");
    auto utf16 = [](const std::u16string& text, bool big) {
        std::string bytes = big ? "\xfe\xff" : "\xff\xfe";
        for (char16_t c : text) {
            char hi = char(c >> 8), lo = char(c & 0xff);
            bytes += big ? std::string{hi, lo} : std::string{lo, hi};
        }
        return bytes;
    };
    struct Case {
        std::string bytes, encoding, expected;
    } cases[] = {
        {"\xef\xbb\xbf" "City,Pop\nZ\xc3\xbcrich,1\n\xe6\x9d\xb1\xe4\xba\xac,2\n", "auto", zurichTokyo},
        {"City,Pop\nZ\xc3\xbcrich,1\n\xe6\x9d\xb1\xe4\xba\xac,2\n", "auto", zurichTokyo},
        {"\xef\xbb\xbf" "City,Pop\nZ\xc3\xbcrich,1\n\xe6\x9d\xb1\xe4\xba\xac,2\n", "utf-8", zurichTokyo},
        {utf16(u"City,Pop\nZ\u00fcrich,1\n\u6771\u4eac,2\n", false), "auto", zurichTokyo},
        {utf16(u"City,Pop\nZ\u00fcrich,1\n\u6771\u4eac,2\n", true), "auto", zurichTokyo},
        // Windows-1252 bytes are no UTF-8: kept as they are, "&" escaped as always.
        {"City,Pop\nZ\xfcrich & Co,1\nS\xe3o Paulo,2\n", "auto", document("<row>Z\xfcrich &amp; Co</><row>S\xe3o Paulo</>")},
        {"City,Pop\nZ\xfcrich,1\n\xa3\xf3\x64\xbc,2\n", "ISO-8859-2", document("<row>Z\xfcrich</><row>&#321;\xf3\x64&#378;</>")},
        {"City,Pop\nZ\xfcrich,1\nS\xe3o,2\n", "latin1", document("<row>Z\xfcrich</><row>S\xe3o</>")},
        // A reference's digits and ";" are never taken for separators; control characters are references.
        {"City;Pop\n\xe2\x82\xac & \xe6\x9d\xb1;1\nA\x10" "B;2\n", "utf-8", document("<row>\x80 &amp; &#26481;</><row>A&#16;B</>")},
    };
    for (const Case& c : cases) {
        TextImportOptions options = labels(true, true, c.bytes.find(';') != std::string::npos ? ';' : ',');
        options.encoding = c.encoding;
        EXPECT_EQ(import(c.bytes, options), c.expected) << c.encoding << ": " << c.bytes;
    }

    // A character cut by the reader's blocks, in the streamed document too.
    std::string big = "City,Pop\n" + std::string(65526, 'x') + "\xe6\x9d\xb1,1\nB,2\n";
    TextImportOptions options = labels(true, true);
    options.encoding = "auto";
    EXPECT_NE(import(big, options).find("x&#26481;</>"), std::string::npos);

    struct Failure {
        std::string bytes, encoding, says;
    } failures[] = {
        {"City\nA\xff" "B\n", "utf-8", "the text is not utf-8 at byte 7"},
        {"City\nA\xe6\x9d", "utf-8", "the text is not utf-8 at byte 7"},
        {"City\n", "klingon", "Unknown character set \"klingon\""},
    };
    for (const Failure& f : failures) {
        options.encoding = f.encoding;
        try {
            import(f.bytes, options);
            ADD_FAILURE() << f.says;
        } catch (const pv::DtcError& e) {
            EXPECT_NE(e.description().find(f.says), std::string::npos) << e.description();
        }
    }
}
