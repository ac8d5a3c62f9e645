// Text files and workbooks imported by the command into content documents.

#include "cli/CliFixture.h"
#include "support/TextImportReference.h"

#include <filesystem>

#include <gtest/gtest.h>

using pvtest::RunResult;
using pvtest::Cli;

// Text import ends in one of three statuses here: 0 with the document on standard output, 1 with
// only an error when the file cannot be imported, and 2 when an argument itself is refused, such
// as a separator of two characters.
TEST_F(Cli, ImportTextPrintsTheDocumentExactly) {
    pvtest::WriteFile(work.file("d.txt"), "\"Region\"\t\"Q1\"\n\"North\"\t12\n");
    RunResult r = plotvane({"import", "text", work.file("d.txt"), "--separator", "tab", "--qualifier", "double",
                            "--header", "--row-labels"});
    EXPECT_EQ(r.status, 0);
    // The header's first cell heads the rows: Region becomes the text of the rows element, Q1 the
    // one column, North the one row and 12 the one value. The short closing tag ends whichever
    // element was opened last. No newline follows the document.
    EXPECT_EQ(r.out, "<xml><rows>Region<row>North</></><cols><col>Q1</></><data><value>12</></></xml>");
    r = plotvane({"import", "text", work.file("missing.csv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match only at the very start, so this is a starts-with test; the
    // rest of the message may vary.
    EXPECT_EQ(r.err.rfind("Cannot Import File: ", 0), 0u);
    EXPECT_EQ(plotvane({"import", "text", work.file("d.txt"), "--separator", "::"}).status, 2);

    // The import feeds a page's chart through a pipe.
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    std::string html = work.file("p.html");
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", html, "--class", "chart", "--id", "C1"}).status, 0);
    std::string document = plotvane({"import", "text", work.file("d.txt"), "--separator", "tab", "--qualifier", "double",
                                     "--header", "--row-labels"}).out;
    EXPECT_EQ(plotvane({"--install", inst, "page", "set", html, "--id", "C1", "--contents", "-"}, document).status, 0);
    // The get command ends its output with a newline that the import does not print, so one is
    // added to the expected text.
    EXPECT_EQ(plotvane({"--install", inst, "page", "get", html, "--id", "C1", "Contents"}).out, document + "\n");
    // An unfinished document is a failure of the input, status 1, and not of the arguments.
    EXPECT_EQ(plotvane({"--install", inst, "page", "set", html, "--id", "C1", "--contents", "-"}, "<xml>").status, 1);
}

TEST_F(Cli, ImportTextStreamsLargeFilesAndPipes) {
    // Large enough for the document to go out in many blocks.
    std::string text = "Region,Q1,Q2\r\n";
    // The loop is bounded by size, not by rows. It mixes quoted numbers, angle brackets that clash
    // with the document's own tags, and both line endings. For i = 5 it adds R5,"5",<5> with CR
    // LF, since 5 % 5 is 0; for i = 6 the line ends in LF alone.
    for (int i = 0; text.size() < 3000000; ++i)
        text += "R" + std::to_string(i) + ",\"" + std::to_string(i % 97) + "\",<" + std::to_string(i % 13) + ">" +
                (i % 5 ? "\n" : "\r\n");
    pvtest::WriteFile(work.file("big.csv"), text);
    // These options must stay in step with the flags below: comma, double quote, header and row
    // labels. The flags name no separator, so the comparison also relies on the command settling
    // on the comma by itself.
    pv::content::TextImportOptions options{',', '"', true, true};
    const std::string expected = *pvtest::ReferenceTextDocument(text, options);
    const std::vector<std::string> flags = {"--qualifier", "double", "--header", "--row-labels"};
    auto import = [&](const std::string& file, const std::string& input = {}) {
        std::vector<std::string> args = {"import", "text", file};
        args.insert(args.end(), flags.begin(), flags.end());
        return plotvane(args, input);
    };
    RunResult r = import(work.file("big.csv"));
    EXPECT_EQ(r.status, 0);
    // The comparison sits inside EXPECT_TRUE so that a mismatch prints two sizes instead of two
    // documents of several megabytes.
    EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes, expected " << expected.size();
    // A pipe cannot be read once per part of the document, and still gives the same.
    r = import("/dev/stdin", text);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes, expected " << expected.size();

    // A line without its row label fails before anything is printed.
    pvtest::WriteFile(work.file("gap.csv"), text + "\n\nlast,1,2\n");
    r = import(work.file("gap.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Cannot Import File: ", 0), 0u) << r.err;

    // Output that cannot be written fails the command.
    if (std::filesystem::exists("/dev/full")) {
        // Redirecting needs a shell. The two words after the script become $0 and $1, so the paths
        // stay quoted and are not parsed as shell text. Writes to /dev/full fail as if the disk
        // were full.
        r = pvtest::Run({"/bin/sh", "-c", "\"$0\" import text \"$1\" > /dev/full", PLOTVANE_BIN, work.file("big.csv")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Cannot Import File: "), std::string::npos) << r.err;
    }
}

TEST_F(Cli, ImportSheetPrintsTheDocumentOrTheErrorAlone) {
    const std::string book = std::string(PV_TEST_DIR) + "/content/workbooks/sample.xlsx";
    RunResult r = plotvane({"import", "sheet", book, "--sheet", "Third & last", "--corner", "B2", "--header"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<xml><rows><row></></><cols><col>x</><col>y</></><data><value>1</><value>2</></></>");
    // A numeric sheet is a position counted from 1, so 3 is Squares, the third name in the listing
    // below. The range A200 to B200 is one row of two cells, 200 and its square 40000; without the
    // header flag the columns have no text.
    r = plotvane({"import", "sheet", book, "--sheet", "3", "--origin", "$A$200", "--corner", "B200"});
    EXPECT_EQ(r.out, "<xml><rows><row></></><cols><col></><col></></><data><value>200</><value>40000</></></>");
    EXPECT_EQ(plotvane({"import", "sheet", book, "--list-sheets"}).out, "Sales\nEmpty\nSquares\nThird & last\n");

    struct Failure {
        std::vector<std::string> args;
        std::string err;
    } failures[] = {
        {{"--sheet", "Nope"}, "Subscript out of range: the workbook has no sheet named \"Nope\" (its sheets: Sales, Empty, "
                              "Squares, Third & last)\n"},
        {{"--sheet", "9"}, "Subscript out of range: the workbook has no sheet 9\n"},
        {{"--origin", "B"}, "Type mismatch: cell address \"B\" has no row number\n"},
    };
    for (const auto& f : failures) {
        std::vector<std::string> args = {"import", "sheet", book};
        args.insert(args.end(), f.args.begin(), f.args.end());
        r = plotvane(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // Standard error is compared whole, so an extra line or a changed list of sheets fails the
        // test too.
        EXPECT_EQ(r.err, f.err);
    }
    // The name ends in .xls, yet the file is judged by what it holds.
    pvtest::WriteFile(work.file("notes.xls"), "not a workbook");
    r = plotvane({"import", "sheet", work.file("notes.xls")});
    EXPECT_EQ(r.err, work.file("notes.xls") + " is not a readable workbook: it is neither an .xls nor an .xlsx workbook\n");
}

// A terminal shows the document in its character set; a pipe and --raw keep the bytes a page keeps.
TEST_F(Cli, ImportTextShowsTheDocumentInTheTerminalsCharacterSet) {
    if (!std::filesystem::exists("/usr/bin/script")) GTEST_SKIP() << "script(1) is needed for a terminal";
    // Enough rows for the document to go out in many blocks.
    std::string text = "City,Jan\n";
    for (int i = 0; i < 40000; ++i) text += "Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac " + std::to_string(i) + "," + std::to_string(i) + "\n";
    pvtest::WriteFile(work.file("u.csv"), text);
    auto onTerminal = [&](const std::string& extra) {
        std::string command = std::string(PLOTVANE_BIN) + " import text " + work.file("u.csv") + " --header --row-labels" + extra;
        // script runs the command under a pseudo-terminal, which a pipe cannot stand in for, and
        // writes its log to /dev/null. The command is one string that a shell splits, so the paths
        // in it must hold no spaces.
        return pvtest::Run({"/usr/bin/script", "-qec", command, "/dev/null"}, {}, {{"LC_ALL", "C.UTF-8"}}).out;
    };
    std::string shown = onTerminal("");
    EXPECT_NE(shown.find("<row>Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac 0</>"), std::string::npos) << shown.substr(0, 200);
    // Row 39999 is the last one, so the conversion must hold across the borders between blocks and
    // not only in the first.
    EXPECT_NE(shown.find("<row>Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac 39999</>"), std::string::npos);
    EXPECT_EQ(shown.find("&#"), std::string::npos) << "every reference is shown as its character";
    // In windows-1252 the letter \xfc is one byte, while the two characters 26481 and 20140 are
    // not in the set and are kept as numeric references. The flag gives the terminal the same
    // bytes that the pipe receives below.
    EXPECT_NE(onTerminal(" --raw").find("<row>Z\xfcrich &#26481;&#20140; 0</>"), std::string::npos);
    std::string piped = plotvane({"import", "text", work.file("u.csv"), "--header", "--row-labels"}).out;
    EXPECT_NE(piped.find("<row>Z\xfcrich &#26481;&#20140; 0</>"), std::string::npos) << piped.substr(0, 200);
}
