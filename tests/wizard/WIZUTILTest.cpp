// The exchange with the host editor: the path on the command line, the INI values read and
// written, and which exchange file the wizard may delete at the end.

#include "wizard/WIZUTIL.h"
#include "WizardTestSupport.h"
#include "base/DtcError.h"

#include <filesystem>

#include <gtest/gtest.h>

using namespace pv::wizard::WIZUTIL;
using namespace wizardtest;

// Blanks around the text are trimmed, and a leading quote makes the path run to the next quote,
// with anything after it dropped and the inside trimmed too. A quote that is never closed gives an
// empty path rather than the rest of the text. In the last row a blank comes first, so the quotes
// stay as part of the path.
TEST(WizardCommandLine, PathIsTakenFromQuotedOrPlainText) {
    struct Case {
        const char* commandLine;
        const char* path;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"/tmp/x.ini", "/tmp/x.ini"},
        {"  /tmp/x.ini  ", "/tmp/x.ini"},
        {"/tmp/my site/x.ini", "/tmp/my site/x.ini"}, // unquoted spaces stay: the whole text
        {"\"/tmp/my site/x.ini\"", "/tmp/my site/x.ini"},
        {"\"  /tmp/my site/x.ini  \" trailing", "/tmp/my site/x.ini"},
        {"\"/tmp/unterminated.ini", ""},
        {"\"\"", ""},
        {" \"/tmp/x.ini\"", "\"/tmp/x.ini\""}, // only a first character that is a quote counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandLinePath(c.commandLine), c.path) << "[" << c.commandLine << "]";
}

// The number at the start of the value decides and text after it is ignored, so "1x" counts as 1.
// It is not cut to an integer first: "1.0" equals 1, but "1.5" does not.
TEST(WizardCommandLine, BlockingIsTheWholeNumberOne) {
    for (const char* yes : {"1", " 1 ", "01", "1.0", "1x", "+1"})
        EXPECT_TRUE(IsBlockingValue(yes)) << yes;
    for (const char* no : {"", "0", "2", "11", "1.5", "yes", "true", "-1", "x1"})
        EXPECT_FALSE(IsBlockingValue(no)) << no;
}

TEST(WizardExchange, NamesCompareWithoutCaseAndValuesStopAt2047Characters) {
    TempDir dir;
    std::string file = dir.file("exchange.ini");
    // 3000 characters exceed the limit, so a read without the cut would return a longer string and
    // fail.
    std::string longValue(3000, 'v');
    WriteFile(file, "[input]\r\nBLOCKING=1\r\nLong=" + longValue + "\r\n[Other]\r\nKey=other\r\n");

    EXPECT_EQ(ReadProfileValue(file, "Input", "blocking"), "1");
    EXPECT_EQ(ReadProfileValue(file, "INPUT", "long"), std::string(2047, 'v'));
    EXPECT_EQ(ReadProfileValue(file, "Input", "Key"), ""); // in another section
    EXPECT_EQ(ReadProfileValue(file, "Input", "Missing"), "");
    // A file that is missing reads like a key that is missing: an empty value, no exception.
    EXPECT_EQ(ReadProfileValue(dir.file("none.ini"), "Input", "Blocking"), "");

    Exchange exchange("\"" + file + "\"");
    EXPECT_TRUE(exchange.blocking());
    EXPECT_EQ(exchange.GetInputValue("LONG").size(), 2047u);
}

TEST(WizardExchange, TheStatusReplacesTheLastOneAndKeepsTheRestOfTheFile) {
    TempDir dir;
    std::string file = dir.file("exchange.ini");
    // The byte E9 followed by a line end is not valid UTF-8, so a rewrite that re-encoded the text
    // would change the title.
    WriteFile(file, "[Input]\r\nBlocking=1\r\nTitle=Caf\xE9\r\n");
    Exchange exchange(file);
    exchange.SetExitStatus("ok");
    exchange.SetExitStatus("error");

    EXPECT_EQ(ReadProfileValue(file, "Output", "ExitStatus"), "error");
    EXPECT_EQ(ReadProfileValue(file, "Input", "Title"), "Caf\xE9"); // bytes of the code page pass
    std::string text = ReadFile(file);
    // The first and the last match agree when the key stands once. They would also agree if it
    // were absent, which the value read above rules out.
    EXPECT_EQ(text.find("ExitStatus"), text.rfind("ExitStatus")) << text;
}

// An empty path is a normal state: the status is dropped silently, whereas a file that vanishes
// during the run makes the same call throw.
TEST(WizardExchange, WithoutAPathNothingIsReadWrittenOrDeleted) {
    Exchange exchange("");
    EXPECT_FALSE(exchange.blocking());
    EXPECT_EQ(exchange.GetInputValue("Blocking"), "");
    EXPECT_NO_THROW(exchange.SetExitStatus("ok"));
    EXPECT_NO_THROW(exchange.End());
}

TEST(WizardExchange, OnlyANonBlockingExchangeFileWithAnInputSectionIsDeleted) {
    struct Case {
        const char* name;
        const char* text; // nullptr: no file at start
        bool deleted;
    };
    const Case cases[] = {
        {"non-blocking exchange file", "[Input]\r\nBlocking=0\r\n", true},
        {"exchange file without Blocking", "[ input ]\r\n", true},
        {"blocking exchange file", "[Input]\r\nBlocking=1\r\n", false},
        {"any other file", "important notes\r\n", false},
        {"INI file of something else", "[Settings]\r\nInput=1\r\n", false},
        {"no file at start", nullptr, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string file = dir.file("named.ini");
        if (c.text) WriteFile(file, c.text);
        Exchange exchange(file);
        exchange.SetExitStatus("ok"); // a status written during the run does not make it deletable
        exchange.End();
        // The file must remain only if it was there at the start and its row does not expect
        // deletion. Deletion needs both an "Input" section and a Blocking value other than 1; a
        // missing Blocking counts as not blocking.
        EXPECT_EQ(Exists(file), c.text != nullptr && !c.deleted) << c.name << ": a missing one is never made";
    }
}

TEST(WizardExchange, APathNamingNoExchangeFileIsRefusedAndNeverWritten) {
    struct Case {
        const char* name;
        const char* text; // nullptr: no file
        const char* reason;
        bool folder = false;
    };
    const Case cases[] = {
        {"a mistyped path", nullptr, "does not exist"},
        {"notes", "my notes\r\nBlocking=1\r\n", "has no \"Input\" section"},
        {"an empty file", "", "has no \"Input\" section"},
        {"INI file of something else", "[Settings]\r\nInput=1\r\n", "has no \"Input\" section"},
        {"a folder", nullptr, "cannot be read", true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string file = dir.file("named.ini");
        // A folder exists but cannot be read as a file, so it gets a reason of its own, not the
        // one for a missing path.
        if (c.folder)
            std::filesystem::create_directory(file);
        else if (c.text)
            WriteFile(file, c.text);
        Exchange exchange("\"" + file + "\"");
        EXPECT_NE(exchange.refusal().find(c.reason), std::string::npos)
            << c.name << ": " << exchange.refusal();
        EXPECT_NE(exchange.refusal().find(file), std::string::npos) << c.name;
        // The notes contain "Blocking=1" outside any section, and a refused exchange still must
        // not report itself as blocking.
        EXPECT_FALSE(exchange.blocking()) << c.name;
        EXPECT_NO_THROW(exchange.SetExitStatus("ok")) << c.name;
        // The end of the run comes before the files are looked at, so the checks below cover
        // deletion as well as writing; ReadFile throws if the file is gone.
        exchange.End();
        if (c.text) {
            EXPECT_EQ(ReadFile(file), c.text) << c.name;
        } else if (!c.folder) {
            EXPECT_FALSE(Exists(file)) << c.name;
        }
    }
    EXPECT_EQ(Exchange("").refusal(), "");
}

TEST(WizardExchange, AnExchangeFileGoneOrReplacedDuringTheRunReceivesNothing) {
    for (bool replaced : {false, true}) {
        TempDir dir;
        std::string file = dir.file("exchange.ini");
        WriteFile(file, "[Input]\r\nBlocking=1\r\n");
        Exchange exchange(file);
        ASSERT_EQ(exchange.refusal(), "");
        // The file goes after the constructor has accepted it, so the refusal stays empty and the
        // failure can only show when the status is written. The replacement has no "Input" section
        // and must keep its bytes.
        std::filesystem::remove(file);
        if (replaced) WriteFile(file, "my notes\r\n");
        EXPECT_THROW(exchange.SetExitStatus("ok"), pv::DtcError) << replaced;
        if (replaced) {
            EXPECT_EQ(ReadFile(file), "my notes\r\n");
        } else {
            EXPECT_FALSE(Exists(file)) << "not made again";
        }
    }
}
