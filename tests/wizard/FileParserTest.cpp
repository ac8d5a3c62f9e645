// The file list: its site types, the section Finish reads, and the documents, URLs and folders
// its entries stand for.

#include "WizardTestSupport.h"
#include "wizard/FileParser.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pv::wizard;
using namespace wizardtest;

namespace {

// Splits a list such as filestr or urlstr, in which a newline closes each entry. An empty list
// gives no lines, and the closing newline adds no empty one.
std::vector<std::string> lines(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('\n', start);
        out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Parses the section of the selected type of a file list text.
FileParser parse(const std::string& text, int selectedType, const std::string& root = "/opt/pv",
                 const std::string& base = "Base") {
    FileListFile file = FileListFile::FromText(text);
    // The number of types decides which section is read: [FileList] when there are none, otherwise
    // [FileList0], [FileList1] and so on by the selected type.
    int types = static_cast<int>(ReadSiteTypes(file).size());
    FileParser parser(root, base);
    // Find chooses the section that Parse then reads, so it has to come first and get the same
    // file.
    parser.Find(file, types, selectedType);
    parser.Parse(file);
    return parser;
}

} // namespace

// Types are numbered without gaps from WEB0, so the first number without a value ends the list
// even when higher ones follow.
TEST(WizardFileList, SiteTypesRunFromZeroToTheFirstMissingOrEmptyValue) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"no [info]", "[FileList]\nx=y\n", {}},
        {"one type", "[info]\nWEB0=Only;The only one\n", {"Only"}},
        {"two types, CR LF", "[info]\r\nWEB0=A;a\r\nWEB1=B;b\r\n", {"A", "B"}},
        {"a gap ends the list", "[info]\nWEB0=A;a\nWEB2=C;c\n", {"A"}},
        {"an empty value ends it", "[info]\nWEB0=A;a\nWEB1=\nWEB2=C;c\n", {"A"}},
        {"the last value of a key counts", "[info]\nWEB0=A;a\nWEB0=A2;a2\n", {"A2"}},
        {"the section ends at a header", "[info]\nWEB0=A;a\n[FileList0]\nWEB1=B;b\n", {"A"}},
        {"WEB10 is not WEB1", "[info]\nWEB0=A;a\nWEB10=X;x\n", {"A"}},
        {"at most six",
         "[info]\nWEB0=0\nWEB1=1\nWEB2=2\nWEB3=3\nWEB4=4\nWEB5=5\nWEB6=6\n",
         {"0", "1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> captions;
        for (const SiteType& type : ReadSiteTypes(FileListFile::FromText(c.text)))
            captions.push_back(type.caption);
        EXPECT_EQ(captions, c.captions) << c.name;
    }
    // Only the first semicolon separates the caption from the explanation; later ones belong to
    // the explanation, and without one the explanation is empty.
    auto types =
        ReadSiteTypes(FileListFile::FromText("[info]\nWEB0=Pages;Copies pages; and more\nWEB1=Bare\n"));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].explanation, "Copies pages; and more");
    EXPECT_EQ(types[1].explanation, "");
}

TEST(WizardFileList, FinishReadsTheSectionOfTheSelectedTypeUpToTheNextHeader) {
    TempDir dir;
    // Each source has to exist, because a missing one would stop the list and hide which section
    // was read.
    for (const char* name : {"plain.txt", "zero.txt", "one.txt", "after.txt"})
        WriteFile(dir.file(name), name);
    std::string root = dir.path();
    const std::string noTypes =
        "[FileList]\n$(ROOT)/plain.txt=plain.txt\n[Other]\n$(ROOT)/after.txt=after.txt\n";
    // Holds both kinds of section, so the result shows that a single type already leads to
    // [FileList0] and no longer to [FileList].
    const std::string oneType = "[info]\nWEB0=Only;x\n[FileList]\n$(ROOT)/plain.txt=plain.txt\n"
                                "[FileList0]\n$(ROOT)/zero.txt=zero.txt\n";
    // The comment and the blank line in [FileList1] must add no entry, and after.txt would show up
    // if reading ran past the next header.
    const std::string twoTypes =
        "[info]\nWEB0=A;a\nWEB1=B;b\n[FileList0]\n$(ROOT)/zero.txt=zero.txt\n"
        "[FileList1]\n; a comment\n$(ROOT)/one.txt=one.txt\n\n[FileList2]\n$(ROOT)/after.txt=after.txt\n";
    EXPECT_EQ(parse(noTypes, 0, root).urlstr, "plain.txt\n");
    EXPECT_EQ(parse(oneType, 0, root).urlstr, "zero.txt\n");
    EXPECT_EQ(parse(twoTypes, 0, root).urlstr, "zero.txt\n");
    FileParser second = parse(twoTypes, 1, root);
    EXPECT_EQ(second.urlstr, "one.txt\n");
    EXPECT_EQ(second.filestr, root + "/one.txt\n");
    EXPECT_EQ(second.ErrorDescription, "");
}

TEST(WizardFileList, EntriesReplaceRootAndBaseAndListTheirFolders) {
    TempDir dir;
    WriteFile(dir.file("DTC/a.js"), "a");
    // The spaces around both sides of the first entry are dropped, but the one inside the base "my
    // base" has to stay.
    std::string text = "[FileList]\n"
                       "  $(ROOT)\\DTC\\a.js  =  $(BASE)/deep/er/a.js  \n" // "\" separates folders too
                       "$(ROOT)/DTC/a.js=$(BASE)/deep/er/b.js\n"           // same folder again
                       "$(ROOT)/DTC/a.js=top.js\n"                         // no folder
                       "no equals sign here\n";
    FileParser parser = parse(text, 0, dir.path(), "my base");
    EXPECT_EQ(parser.ErrorDescription, "");
    EXPECT_EQ(lines(parser.filestr), std::vector<std::string>(3, dir.path() + "/DTC/a.js"));
    EXPECT_EQ(lines(parser.urlstr),
              (std::vector<std::string>{"my base/deep/er/a.js", "my base/deep/er/b.js", "top.js"}));
    // A folder is listed once for each entry that needs it, so the same one appears twice; top.js
    // lies directly in the web and adds none.
    EXPECT_EQ(parser.folders, (std::vector<std::string>{"my base/deep/er", "my base/deep/er"}));
}

TEST(WizardFileList, AMissingSourceStopsTheListWithItsName) {
    TempDir dir;
    WriteFile(dir.file("a.js"), "a");
    std::filesystem::create_directories(dir.file("folder"));
    // The second source exists but is a folder, which does not count as a file to copy.
    for (const char* missing : {"$(ROOT)\\gone.js", "$(ROOT)/folder"}) {
        std::string text =
            "[FileList]\n$(ROOT)/a.js=a.js\n" + std::string(missing) + "=x.js\n$(ROOT)/a.js=late.js\n";
        FileParser parser = parse(text, 0, dir.path());
        // The 7 is the length of "$(ROOT)". The rest is kept as written, so the message shows the
        // backslash of the first source.
        std::string source = std::string(missing).replace(0, 7, dir.path());
        EXPECT_EQ(parser.ErrorDescription,
                  "Cannot locate " + source + ".\r\nYou might need to reinstall Plotvane .");
        // The entry before the failure stays in the list, while late.js, whose source exists, is
        // not reached.
        EXPECT_EQ(parser.urlstr, "a.js\n") << "nothing after the failure is read";
    }
}

TEST(WizardFileList, PatternsMatchFilesOnlyWithoutRegardToCaseInNameOrder) {
    TempDir dir;
    for (const char* name : {"b.JS", "a.js", "C.Js", "notes.txt", "x.js.bak"})
        WriteFile(dir.file("rt/" + std::string(name)), "x");
    // The name fits the pattern, but a folder must not be listed as a document.
    std::filesystem::create_directories(dir.file("rt/folder.js"));
    WriteFile(dir.file("elsewhere/linked.js"), "x");
    // Unlike the folder, a link to a file counts as a file and is listed under the name of the
    // link.
    std::filesystem::create_symlink(dir.file("elsewhere/linked.js"), dir.file("rt/d-link.js"));

    FileParser parser = parse(
        "[FileList]\n$(ROOT)\\rt\\*.js=$(BASE)/run/*.js\n$(ROOT)/rt/none*.xyz=n/*.xyz\n", 0, dir.path());
    EXPECT_EQ(parser.ErrorDescription, "");
    // Case is ignored for matching but not for sorting: "C.Js" comes before "a.js" because
    // capitals have lower byte values. Each document keeps the case of its source name.
    EXPECT_EQ(lines(parser.urlstr), (std::vector<std::string>{"Base/run/C.Js", "Base/run/a.js",
                                                              "Base/run/b.JS", "Base/run/d-link.js"}));
    EXPECT_EQ(lines(parser.filestr).front(), dir.path() + "/rt/C.Js");
    // A pattern that matches nothing adds no document, but its folder is still listed.
    EXPECT_EQ(parser.folders, (std::vector<std::string>{"Base/run", "n"}));

    EXPECT_TRUE(MatchesPattern("Plotvane.JS", "p?otvane.*"));
    EXPECT_TRUE(MatchesPattern("", "*"));
    // A question mark stands for exactly one character, so this pattern needs five characters and
    // the name has four.
    EXPECT_FALSE(MatchesPattern("a.js", "?a.js"));
    // Thirty stars against 200 letters: a matcher that tried each way of dividing the letters
    // among the stars would not finish in practical time.
    EXPECT_FALSE(MatchesPattern(std::string(200, 'a'), std::string(30, '*') + "b"));
}

TEST(WizardFileList, RecursionListsEachSubfolderAfterItsContents) {
    TempDir dir;
    for (const char* name :
         {"t/top.gif", "t/b/in-b.gif", "t/a/in-a.gif", "t/a/deep/in-deep.gif", "t/a/deep/skip.txt"})
        WriteFile(dir.file(name), "x");
    // A link back to a parent folder would never end; links to folders are not descended.
    std::filesystem::create_directory_symlink(dir.file("t"), dir.file("t/a/loop"));

    // The first entry goes down into the subfolders because of its /recursive; the second has none
    // and finds only top.gif.
    FileParser parser = parse(
        "[FileList]\n$(ROOT)/t/*=$(BASE)/img/* /recursive\n$(ROOT)/t/*.gif=flat/*.gif\n", 0, dir.path());
    EXPECT_EQ(parser.ErrorDescription, "");
    // The files of a folder come before its subfolders, which follow in name order: top.gif, then
    // everything in a, then b. The loop link adds nothing, although "*" fits its name.
    EXPECT_EQ(
        lines(parser.urlstr),
        (std::vector<std::string>{"Base/img/top.gif", "Base/img/a/in-a.gif", "Base/img/a/deep/in-deep.gif",
                                  "Base/img/a/deep/skip.txt", "Base/img/b/in-b.gif", "flat/top.gif"}));
    EXPECT_EQ(lines(parser.filestr)[2], dir.path() + "/t/a/deep/in-deep.gif");
    // Here the order is the reverse, a folder after those inside it: a/deep, a, b and last
    // Base/img. Code that makes folders in the order of this list would meet children before their
    // parents.
    EXPECT_EQ(parser.folders,
              (std::vector<std::string>{"Base/img/a/deep", "Base/img/a", "Base/img/b", "Base/img", "flat"}));
}

TEST(WizardFileList, RecursionIsBoundedInDepth) {
    TempDir dir;
    std::string path = dir.file("t");
    // Counting from 0 to MaxFolderDepth + 1 inclusive makes MaxFolderDepth + 2 folders below t,
    // which is past the limit whether or not t itself is counted.
    for (int i = 0; i <= MaxFolderDepth + 1; ++i)
        path += "/d";
    WriteFile(path + "/f.txt", "x");
    FileParser parser = parse("[FileList]\n$(ROOT)/t/*=x/* /recursive\n", 0, dir.path());
    // Going too deep is reported as an error that names the limit, so files are not left out
    // silently.
    EXPECT_NE(parser.ErrorDescription.find("MaxFolderDepth"), std::string::npos) << parser.ErrorDescription;
}
