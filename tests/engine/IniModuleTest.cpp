/*
 * Exercises template lookup, section reading, listing and rewriting, the settings store and the
 * whole-file read and write helpers against real files in temporary folders. The TemplateFiles
 * fixture names one temporary folder as the installation and makes a second one current, so the
 * path a lookup returns shows which place supplied the file. Most tests write exact bytes, call
 * one function and compare the full text, line ends included. Settings and the current folder are
 * shared by the whole process, so tests hold them through scoped objects.
 */
#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/MiscModule.h"
#include "base/TextUtil.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace pv::IniModule;
using pvtest::ReadFile;
using pvtest::WriteFile;

namespace {

// A template file in the installation's DTC folder, with the installation folder set.
class TemplateFiles : public ::testing::Test {
protected:
    // Runs after the members below are constructed, so the setting is saved while `settings` is in
    // place and `install` already has its path.
    void SetUp() override { SaveSettingValue("Default", "PATH", install.path()); }
    // Joins plain text without looking at the name. A full path passed in therefore lands below
    // the DTC folder, which the lookup test uses to plant a decoy.
    std::string dtc(const std::string& name) const { return install.path() + "/DTC/" + name; }

    // The order of these members matters: they are destroyed in reverse, so the settings outlive
    // both folders.
    pvtest::ScopedSettings settings;
    pvtest::TempDir install;
    pvtest::TempDir elsewhere;
    // Declared after `elsewhere` because it needs that folder's path, and so destroyed before that
    // folder is.
    pvtest::ScopedCwd cwd{elsewhere.path()};
};

// Each line probes one layout rule: ";" starts a comment only in the first column, header names
// match by case, and a blank after "]" turns a header into ordinary text. [TEMPLATE] occurs twice
// as a true header, so its parts must be joined in file order.
const std::string Sample = "before any section\r\n"
                           "[TEMPLATE]\r\n"
                           "line 1\r\n"
                           "; a comment\r\n"
                           " ; not a comment\r\n"
                           "[template]\r\n"
                           "lower case header\r\n"
                           "[TEMPLATE] \r\n"
                           "trailing space: still in template\r\n"
                           "[OTHER]\r\n"
                           "other\r\n"
                           "[TEMPLATE]\r\n"
                           "line 2\r\n";

} // namespace

// The separator added after "C:\x" is a backslash. A folder already ending in either kind of slash
// gets none, and an empty folder leaves the name bare, so the result stays relative.
TEST(IniModulePaths, JoinPathInsertsOneSeparatorOnlyWhenNeeded) {
    EXPECT_EQ(JoinPath("", "a.dat"), "a.dat");
    EXPECT_EQ(JoinPath("C:\\x", "a.dat"), "C:\\x\\a.dat");
    EXPECT_EQ(JoinPath("C:\\x\\", "a.dat"), "C:\\x\\a.dat");
    EXPECT_EQ(JoinPath("/opt/x/", "a.dat"), "/opt/x/a.dat");
}

// The result ends in "/", so a file name can be appended directly, as the test of the shipped
// files does with `beside`.
TEST(IniModulePaths, ModuleFolderIsTheLibrarysFolder) {
    std::string folder = ModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(folder.front(), '/');
}

TEST(IniModuleSettings, ValuesRoundTripExactlyAndFlagsAreCaseSensitive) {
    pvtest::ScopedSettings settings;
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_EQ(GetSettingValue("Format", "Pattern", "fallback"), "fallback");
    // Values that a line-based settings format could damage: separators, quotes, outer blanks,
    // line breaks, a header look-alike, control bytes and bytes above 127.
    const std::string values[] = {"#,##0.00", "a;b", "x=y", "\"quoted\"", "  spaced  ", "", "\\", "tab\there",
                                  "line\r\nbreak", "\x01\x7f\xe9\xff", "[Section]", "'"};
    int i = 0;
    // All values are written before any is read, so a value that spoils a neighbouring entry is
    // noticed too.
    for (const std::string& value : values) SaveSettingValue("Format", "K" + std::to_string(i++), value);
    i = 0;
    // Stored under "Format" and "K0", read as "format" and "k0": section and key ignore case. The
    // default "?" tells a stored empty value from a missing one.
    for (const std::string& value : values)
        EXPECT_EQ(GetSettingValue("format", "k" + std::to_string(i++), "?"), value);

    EXPECT_EQ(BoolText(true), "true");
    EXPECT_TRUE(GetSettingFlag("Format", "Missing", true));
    SaveSettingFlag("Format", "Flag", true);
    EXPECT_TRUE(GetSettingFlag("Format", "Flag", false));
    // A stored "TRUE" is not the text "true", so it reads as false. Because the entry exists, the
    // default of true does not apply.
    SaveSettingValue("Format", "Flag", "TRUE");
    EXPECT_FALSE(GetSettingFlag("Format", "Flag", true));
}

TEST_F(TemplateFiles, LocateTriesInstallationThenLibraryThenCurrentFolder) {
    EXPECT_EQ(LocateTemplate("NOWHERE.DAT"), "");
    WriteFile(elsewhere.file("HERE.DAT"), "x");
    // Found in the current folder, the file is named relative to it, without a folder in front.
    EXPECT_EQ(LocateTemplate("HERE.DAT"), "HERE.DAT");
    WriteFile(dtc("HERE.DAT"), "y");
    // The copy in the current folder still exists, so this shows that the installation's copy
    // wins.
    EXPECT_EQ(LocateTemplate("HERE.DAT"), dtc("HERE.DAT"));
    EXPECT_EQ(LocateTemplate(elsewhere.file("HERE.DAT")), elsewhere.file("HERE.DAT"));
    // A full path names its own file, not one of that path below the installation's folder.
    WriteFile(dtc(elsewhere.file("HERE.DAT")), "below");
    EXPECT_EQ(LocateTemplate(elsewhere.file("HERE.DAT")), elsewhere.file("HERE.DAT"));
    EXPECT_EQ(LocateTemplate(elsewhere.file("GONE.DAT")), "");

    SaveSettingValue("Default", "PATH", "");  // no installation folder: "DTC" below the current folder
    WriteFile(elsewhere.file("DTC/ONLY.DAT"), "z");
    EXPECT_EQ(LocateTemplate("ONLY.DAT"), "DTC/ONLY.DAT");
}

TEST_F(TemplateFiles, TheShippedFilesLieBesideTheLibrary) {
    // An installation folder without the files: the build tree's own copies are found.
    const std::string beside = ModuleFolder();
    // The result carries the name as it is spelled on disk, not as it was asked for.
    EXPECT_EQ(LocateTemplate("Diagram.DAT"), beside + "DIAGRAM.DAT");
    for (const char* name : {"BUTTON.DAT", "SNIPPET.DAT", "APPLET.DAT"})
        EXPECT_EQ(LocateTemplate(name), beside + name);
    EXPECT_EQ(LocateRuntimeFolder(), beside + "runtime");
    EXPECT_TRUE(pv::MiscModule::FileExists(LocateRuntimeFolder() + "/plotvane.js"));

    // The installation's own run-time files come first, found without regard to case.
    WriteFile(install.path() + "/Runtime/plotvane.js", "x");
    EXPECT_EQ(LocateRuntimeFolder(), install.path() + "/Runtime");
    SaveSettingValue("Default", "PATH", "");  // no installation: not "runtime" below the current folder
    WriteFile(elsewhere.file("runtime/plotvane.js"), "x");
    EXPECT_EQ(LocateRuntimeFolder(), beside + "runtime");
}

TEST_F(TemplateFiles, NamesMatchWithoutRegardToCase) {
    WriteFile(dtc("diagram.dat"), "[A]\r\nx\r\n");
    EXPECT_EQ(LocateTemplate("DIAGRAM.DAT"), dtc("diagram.dat"));
    EXPECT_EQ(LocateTemplate("Diagram.DAT"), dtc("diagram.dat"));
    // Reading resolves the name in the same way, so a section is reached through any spelling of
    // its file name.
    EXPECT_EQ(ReadSection("Diagram.DAT", "A"), "x\r\n");
    WriteFile(elsewhere.file("Sub/Inner.dat"), "y");
    EXPECT_EQ(LocateTemplate("sub\\INNER.DAT"), "Sub/Inner.dat");  // "\" is the separator
}

// A section missing from an existing file gives empty text, while a missing file gives an error
// comment that names it. In that comment "$(" and "#(" gain a backslash, and CR and LF each become
// a blank, so "#INCLUDE" in a name cannot begin a line of its own.
TEST_F(TemplateFiles, ReadSectionFollowsTheFileLayout) {
    WriteFile(dtc("T.DAT"), Sample);
    EXPECT_EQ(ReadSection("T.DAT", "TEMPLATE"), "line 1\r\n ; not a comment\r\nline 2\r\n");
    // "[TEMPLATE] " is no header, so it and its line belong to "[template]".
    EXPECT_EQ(ReadSection("T.DAT", "template"),
              "lower case header\r\n[TEMPLATE] \r\ntrailing space: still in template\r\n");
    EXPECT_EQ(ReadSection("T.DAT", "MISSING"), "");
    EXPECT_EQ(ReadSection("T.DAT", ""), Sample);  // comments and headers included
    EXPECT_EQ(ReadSection("NOFILE.DAT", "TEMPLATE"), "<!-- ERROR: NO TEMPLATE FILE NOFILE.DAT-->\r\n");
    // The comment is read as template text: what a name holds must not become directives or references.
    EXPECT_EQ(ReadSection("a$(B)#(C)\r\n#INCLUDE x.dat", "T"),
              "<!-- ERROR: NO TEMPLATE FILE a\\$(B)\\#(C)  #INCLUDE x.dat-->\r\n");
}

TEST_F(TemplateFiles, LineEnds) {
    // Whatever the file uses, each line of the result ends with CR LF, even a last line that had
    // no end. LF separates lines only in a file without CR: "[S]\r\na\nb\r\n" holds the single
    // line "a\nb". A CR directly before CR LF ends a line itself, so an empty line follows it.
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"CR LF", "[S]\r\na\r\nb", "a\r\nb\r\n"},
        {"lone CR", "[S]\ra\rb\r", "a\r\nb\r\n"},
        {"LF inside a CR LF file is a character", "[S]\r\na\nb\r\n", "a\nb\r\n"},
        {"LF-only file", "[S]\na\n\nb\n", "a\r\n\r\nb\r\n"},
        {"empty lines kept", "[S]\r\n\r\n\r\n", "\r\n\r\n"},
        {"bytes above 127", "[S]\r\n\xe9\xff\x01\r\n", "\xe9\xff\x01\r\n"},
        // Sections that are most of their file, which are read where they lie when their lines
        // follow one another each with CR LF, and otherwise built line by line.
        {"whole file after the header", "[S]\r\nthe first line\r\nthe second line\r\n",
         "the first line\r\nthe second line\r\n"},
        {"up to the next section", "[S]\r\nthe first line\r\nthe second line\r\n[T]\r\nt\r\n",
         "the first line\r\nthe second line\r\n"},
        {"a comment left out", "[S]\r\nthe first line\r\n;c\r\nthe second line\r\n",
         "the first line\r\nthe second line\r\n"},
        {"continued by a later header", "[S]\r\nthe first line\r\n[T]\r\n[S]\r\nthe second line\r\n",
         "the first line\r\nthe second line\r\n"},
        {"last line without an end", "[S]\r\nthe first line\r\nthe second line",
         "the first line\r\nthe second line\r\n"},
        {"lone CR among CR LF", "[S]\r\nthe first line\rthe second line\r\n",
         "the first line\r\nthe second line\r\n"},
        {"CR before CR LF", "[S]\r\nthe first line\r\r\nthe second line\r\n",
         "the first line\r\n\r\nthe second line\r\n"},
        {"LF-only, most of the file", "[S]\nthe first line\nthe second line\n",
         "the first line\r\nthe second line\r\n"},
    };
    for (const Case& c : cases) {
        // One file name serves all cases, so text kept from an earlier case would show up as a
        // mismatch.
        WriteFile(dtc("L.DAT"), c.bytes);
        EXPECT_EQ(ReadSection("L.DAT", "S"), c.expected) << c.name;
    }
}

TEST_F(TemplateFiles, ALargeSectionReadsWhole) {
    // Past a megabyte the file is read into memory of another kind (huge pages).
    std::string body;
    // Grows to at least 3 MiB. The numbered lines make a lost, repeated or misplaced block
    // visible.
    for (int i = 0; body.size() < (size_t(3) << 20); ++i) body += "line " + std::to_string(i) + "\r\n";
    // The small section at the end shows that a header lying beyond megabytes of text is still
    // found.
    WriteFile(dtc("BIG.DAT"), "[S]\r\n" + body + "[T]\r\nt\r\n");
    EXPECT_EQ(ReadSection("BIG.DAT", "S"), body);
    EXPECT_EQ(ReadSection("BIG.DAT", "T"), "t\r\n");
}

TEST_F(TemplateFiles, ListSectionsByPrefix) {
    WriteFile(dtc("SNIPPET.DAT"), "[SNIPPET.Clock]\r\n[PROPERTY.Clock]\r\n;[SNIPPET.Hidden]\r\n"
                                  "[SNIPPET.Counter] \r\nx\r\n[snippet.lower]\r\n[SNIPPET.Clock]\r\n[SNIPPET.]\r\n");
    // Prefixes match by case, so "snippet.lower" is left out, and duplicates stay in file order.
    // "[SNIPPET.Counter] " is listed despite its trailing blank, although ReadSection takes such a
    // line for text. The final comma comes from "[SNIPPET.]", whose remaining name is empty.
    EXPECT_EQ(ListSections("SNIPPET.DAT", "SNIPPET."), "Clock,Counter,Clock,");
    EXPECT_EQ(ListSections("SNIPPET.DAT", ""), "SNIPPET.Clock,PROPERTY.Clock,SNIPPET.Counter,snippet.lower,SNIPPET.Clock,SNIPPET.");
    EXPECT_EQ(ListSections("SNIPPET.DAT", "NONE"), "");
    // A missing file and a prefix without matches both give empty text, so the result alone cannot
    // tell them apart.
    EXPECT_EQ(ListSections("MISSING.DAT", "SNIPPET."), "");
    WriteFile(dtc("ODD.DAT"), "[A \r\n[A x]\r\n[A\r\n");  // prefix longer than the trimmed line: an empty name
    // "[A " is trimmed to "[A", shorter than the prefix, and gives an empty name; "[A x]" gives
    // "x"; the last line lacks the blank and does not match. Joined, that is ",x".
    EXPECT_EQ(ListSections("ODD.DAT", "A "), ",x");
}

TEST_F(TemplateFiles, ReplaceSectionRewritesEveryOccurrenceWithCrLf) {
    WriteFile(dtc("Diagram.DAT"), "; head\n[A]\nkeep\n[TARGETCONFIG]\n#DEFINE TARGETCONFIG APPLET\n; gone\n"
                                  "[B]\nb\n[TARGETCONFIG]\nold\n");
    // The new text has no line end and gets CR LF at both places. The comment inside the old
    // section goes with it, while the one above [A] stays.
    ReplaceSection("DIAGRAM.DAT", "TARGETCONFIG", "#DEFINE TARGETCONFIG IMAGE");
    EXPECT_EQ(ReadFile(dtc("Diagram.DAT")),
              "; head\r\n[A]\r\nkeep\r\n[TARGETCONFIG]\r\n#DEFINE TARGETCONFIG IMAGE\r\n"
              "[B]\r\nb\r\n[TARGETCONFIG]\r\n#DEFINE TARGETCONFIG IMAGE\r\n");
    // One entry means that neither a temporary file nor a second spelling of the name was left in
    // the folder.
    EXPECT_EQ(pvtest::ListFolder(install.path() + "/DTC"), std::vector<std::string>{"Diagram.DAT"});

    ReplaceSection("Diagram.DAT", "ABSENT", "lost");  // rewritten unchanged
    EXPECT_EQ(ReadSection("Diagram.DAT", "ABSENT"), "");
    ReplaceSection("NOFILE.DAT", "A", "x");  // nothing to do
    EXPECT_FALSE(pv::MiscModule::FileExists(elsewhere.file("NOFILE.DAT")));
}

// A file created anew takes its mode from the umask, so replacing the old one by rename keeps 0640
// only if the mode is carried over.
TEST_F(TemplateFiles, ReplaceSectionKeepsPermissions) {
    WriteFile(dtc("P.DAT"), "[A]\r\nx\r\n");
    ::chmod(dtc("P.DAT").c_str(), 0640);
    ReplaceSection("P.DAT", "A", "y");
    struct stat st {};
    ASSERT_EQ(::stat(dtc("P.DAT").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicWrite, AFailedReplaceLeavesTheTargetAndNoTemporary) {
    pvtest::TempDir dir;
    WriteFile(dir.file("target/inside"), "keep");  // a folder that rename cannot replace
    EXPECT_THROW(pv::WriteFileAtomically(dir.file("target"), "new", "test"), pv::DtcError);
    EXPECT_EQ(pvtest::ListFolder(dir.path()), std::vector<std::string>{"target"});
    EXPECT_EQ(ReadFile(dir.file("target/inside")), "keep");
    // A missing parent folder is reported by the same exception type.
    EXPECT_THROW(pv::WriteFileAtomically(dir.file("no/folder/file"), "x", "test"), pv::DtcError);
}

TEST(FileRead, ReadsWholeFilesUpToTheLimit) {
    pvtest::TempDir dir;
    std::string big(size_t(3) << 20, 'x');
    // Varied bytes at an uneven stride make swapped or shifted blocks differ; a run of equal
    // characters would hide them.
    for (size_t i = 0; i < big.size(); i += 4093) big[i] = static_cast<char>(i % 251);
    WriteFile(dir.file("big"), big);
    WriteFile(dir.file("empty"), "");
    // The limit is inclusive: a file of exactly `limit` bytes is read, and one byte more fails
    // with EFBIG. Each case runs through both overloads, which must agree on success and on the
    // error number.
    struct Case {
        std::string path;
        size_t limit;
        int error;  // 0: read whole
    } cases[] = {
        {dir.file("big"), size_t(1) << 30, 0},
        {dir.file("big"), big.size(), 0},
        {dir.file("big"), big.size() - 1, EFBIG},
        {dir.file("empty"), 10, 0},
        {"/proc/self/status", size_t(1) << 20, 0},  // states no size
        {"/proc/self/status", 5, EFBIG},
        {dir.path(), 10, EISDIR},
        {dir.file("missing"), 10, ENOENT},
    };
    // A pipe states no size, and here holds more than the room first made for it.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::string piped(200000, 'p');
    for (int reader = 0; reader < 2; ++reader) {
        // Opening a pipe blocks until its other end is opened too, so the writer needs a thread of
        // its own.
        std::thread writer([&] { WriteFile(dir.file("pipe"), piped); });
        std::string text;
        pv::LargeText large;
        int error = 0;
        bool read = reader == 0 ? pv::TryReadFile(dir.file("pipe"), text, error) : pv::TryReadFile(dir.file("pipe"), large, error);
        // Joined before the checks, since destroying a thread that is still joinable ends the
        // process.
        writer.join();
        EXPECT_TRUE(read) << reader;
        EXPECT_TRUE((reader == 0 ? std::string_view(text) : large.view()) == piped) << reader;
    }
    for (const Case& c : cases) {
        std::string text;
        pv::LargeText large;
        int textError = 0, largeError = 0;
        bool textRead = pv::TryReadFile(c.path, text, textError, c.limit);
        bool largeRead = pv::TryReadFile(c.path, large, largeError, c.limit);
        EXPECT_EQ(textRead, c.error == 0) << c.path << " " << c.limit;
        EXPECT_EQ(largeRead, c.error == 0) << c.path << " " << c.limit;
        if (c.error) {
            EXPECT_EQ(textError, c.error) << c.path << " " << c.limit;
            EXPECT_EQ(largeError, c.error) << c.path << " " << c.limit;
        } else if (c.path.starts_with("/proc")) {
            // This file's content can change between reads, so the test looks for a known field
            // instead of comparing with a second read.
            EXPECT_NE(text.find("Name:"), std::string::npos);
            EXPECT_NE(large.view().find("Name:"), std::string::npos);
        } else {
            EXPECT_EQ(text, ReadFile(c.path));
            EXPECT_EQ(large.view(), ReadFile(c.path));
        }
    }
}

TEST_F(TemplateFiles, UnreadableTemplateIsAFileError) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    WriteFile(dtc("LOCKED.DAT"), "[A]\r\nx\r\n");
    ::chmod(dtc("LOCKED.DAT").c_str(), 0);
    // The file exists but cannot be read, so this is an exception and not the error comment that a
    // missing file gives.
    EXPECT_THROW(ReadSection("LOCKED.DAT", "A"), pv::DtcError);
    EXPECT_THROW(ListSections("LOCKED.DAT", ""), pv::DtcError);
}
