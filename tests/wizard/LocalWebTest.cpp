// The local web that stands in for the site manager: folders and documents land below its folder
// and nowhere else.

#include "WizardTestSupport.h"
#include "wizard/LocalWeb.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pv::wizard;
using namespace wizardtest;
namespace fs = std::filesystem;

// An empty URL is the sign that no web is open. A path that is missing or names a file counts the
// same as no path.
TEST(WizardLocalWeb, NoFolderOrAMissingOneIsNoOpenWeb) {
    TempDir dir;
    EXPECT_EQ(LocalWeb("").vtiGetWebURL(), "");
    EXPECT_EQ(LocalWeb(dir.file("missing")).vtiGetWebURL(), "");
    WriteFile(dir.file("file"), "x");
    EXPECT_EQ(LocalWeb(dir.file("file")).vtiGetWebURL(), "");
    fs::create_directories(dir.file("my web"));
    // The URL percent-encodes the space and ends with a slash, though the path given had none.
    EXPECT_EQ(LocalWeb(dir.file("my web")).vtiGetWebURL(), "file://" + dir.path() + "/my%20web/");
    EXPECT_EQ(LocalWeb("").vtiCreateFolder("a"), 0);
}

TEST(WizardLocalWeb, FoldersAreMadeBelowTheWebParentFirst) {
    TempDir dir;
    LocalWeb web(dir.path());
    EXPECT_FALSE(web.vtiIsFolderInWeb("a"));
    // Creating a folder does not create its parents; a caller has to start from the top, as the
    // next lines do.
    EXPECT_EQ(web.vtiCreateFolder("a/b"), 0) << "the parent must exist";
    EXPECT_EQ(web.vtiCreateFolder("a"), 1);
    EXPECT_EQ(web.vtiCreateFolder("a/b"), 1);
    EXPECT_TRUE(web.vtiIsFolderInWeb("a/b"));
    EXPECT_EQ(Tree(dir.path()), (std::vector<std::string>{"a/", "a/b/"}));
}

TEST(WizardLocalWeb, URLsThatNameNoPlaceOfTheirOwnAreRefused) {
    TempDir outside;
    TempDir dir;
    std::string webFolder = dir.file("web");
    fs::create_directories(webFolder + "/ok");
    // The link lies in the web but its target does not, so the URLs through it look ordinary and
    // only following the link shows where they lead.
    fs::create_directory_symlink(outside.path(), webFolder + "/escape");
    WriteFile(dir.file("source.txt"), "x");
    LocalWeb web(webFolder);
    // The groups are: empty, absolute, leading up, segments that are empty or a dot, a backslash,
    // a drive letter, control characters, and paths through the link. The newline matters twice,
    // as it also separates the entries of a document list.
    for (const char* url :
         {"", "/etc", "..", "../x", "ok/../../x", ".", "ok/./x", "ok//x", "ok/", "a\\b", "C:", "c:x",
          "ok/tab\there", "ok/line\nbreak", "escape", "escape/x", "escape/x/y"}) {
        EXPECT_FALSE(web.vtiIsFolderInWeb(url)) << url;
        EXPECT_EQ(web.vtiCreateFolder(url), 0) << url;
        // Each URL is tried as the folder of a document and then, below, as the document itself,
        // since the two need separate refusals.
        EXPECT_EQ(web.vtiPutDocuments(dir.file("source.txt") + "\n", std::string(url) + "/doc.txt\n"), 0)
            << url;
        EXPECT_EQ(web.vtiPutDocuments(dir.file("source.txt") + "\n", std::string(url) + "\n"), 0) << url;
    }
    EXPECT_TRUE(Tree(outside.path()).empty());
    // Tree lists the link without a closing slash and does not go into it, so the folder outside
    // needs its own check above.
    EXPECT_EQ(Tree(webFolder), (std::vector<std::string>{"escape", "ok/"}));
    // A name merely beginning with a letter and holding a colon later is a name like any other.
    EXPECT_EQ(web.vtiCreateFolder("ok/a-b:c"), 1);
}

TEST(WizardLocalWeb, AFolderIsCheckedWithTheFoldersAboveItBeforeAnyIsMade) {
    TempDir outside;
    TempDir dir;
    std::string webFolder = dir.file("web");
    fs::create_directories(webFolder + "/ok/deeper");
    WriteFile(webFolder + "/ok/file", "x");
    fs::create_directory_symlink(outside.path(), webFolder + "/escape");
    // The target is relative to the folder of the link, so it leads to web/ok and stays inside.
    fs::create_directory_symlink("ok", webFolder + "/inside");
    fs::create_symlink("nowhere", webFolder + "/dangling");
    LocalWeb web(webFolder);
    struct Case {
        std::string url;
        const char* refusal; // found in the reason; empty: accepted
    };
    // Folders still to be made are accepted, as with ok/new/newer. A file is refused both on the
    // way and as the last segment, and the name of 256 bytes is one over the limit.
    const Case cases[] = {
        {"ok", ""},
        {"ok/deeper", ""},
        {"ok/new/newer", ""},
        {"inside/new", ""}, // a link within the web is a folder of the web
        {"new//x", "has an empty segment"},
        {"ok/./x", "its segment \".\""},
        {"ok/file/x", "is a file, not a folder"},
        {"ok/file", "is a file, not a folder"},
        {"escape/x", "leads outside the web"},
        {"dangling/x", "is a link that leads nowhere"},
        {"ok/" + std::string(256, 'n') + "/x", "is longer than 255 bytes"},
    };
    for (const Case& c : cases) {
        std::string refusal = web.folderRefusal(c.url);
        // An empty refusal expects the URL to be accepted, so the reason must then be exactly
        // empty; otherwise it only has to contain the words given.
        if (*c.refusal)
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.url << ": " << refusal;
        else
            EXPECT_EQ(refusal, "") << c.url;
    }
    EXPECT_EQ(Tree(webFolder),
              (std::vector<std::string>{"dangling", "escape", "inside", "ok/", "ok/deeper/", "ok/file"}))
        << "checking makes nothing";
    EXPECT_TRUE(Tree(outside.path()).empty());
}

TEST(WizardLocalWeb, DocumentsArriveWholeAndNeverThroughALinkLeadingOut) {
    TempDir outside;
    TempDir dir;
    fs::create_directories(dir.file("web/site"));
    WriteFile(outside.file("victim.txt"), "keep");
    fs::create_symlink(outside.file("victim.txt"), dir.file("web/site/out.txt"));
    // in.txt points to a.txt beside it, so writing through the link would overwrite the document
    // put just before.
    fs::create_symlink("a.txt", dir.file("web/site/in.txt"));
    // The explicit length of 3 keeps the zero byte in the string; a copy that stopped at it or
    // converted text would change the content.
    WriteFile(dir.file("a.txt"), std::string("A\0\xFF", 3));
    WriteFile(dir.file("b.txt"), "B");
    LocalWeb web(dir.file("web"));

    EXPECT_EQ(
        web.vtiPutDocuments(dir.file("a.txt") + "\n" + dir.file("b.txt") + "\n", "site/a.txt\nsite/in.txt\n"),
        1);
    EXPECT_EQ(ReadFile(dir.file("web/site/a.txt")), std::string("A\0\xFF", 3));
    // A link into the web is replaced by the document, not written through.
    EXPECT_FALSE(fs::is_symlink(dir.file("web/site/in.txt")));
    EXPECT_EQ(ReadFile(dir.file("web/site/in.txt")), "B");
    // Still A: the document B put as in.txt did not pass through the link into a.txt.
    EXPECT_EQ(ReadFile(dir.file("web/site/a.txt")), std::string("A\0\xFF", 3));

    // A link that leads out is neither followed nor replaced; the call fails and the link stays as
    // it was.
    EXPECT_EQ(web.vtiPutDocuments(dir.file("b.txt") + "\n", "site/out.txt\n"), 0);
    EXPECT_EQ(ReadFile(outside.file("victim.txt")), "keep");
    EXPECT_TRUE(fs::is_symlink(dir.file("web/site/out.txt")));
    EXPECT_EQ(Tree(dir.file("web")),
              (std::vector<std::string>{"site/", "site/a.txt", "site/in.txt", "site/out.txt"}))
        << "no temporaries left";
}

TEST(WizardLocalWeb, ListsOfDifferentLengthsAreRefusedAndOneFailureFailsTheCall) {
    TempDir dir;
    fs::create_directories(dir.file("web"));
    WriteFile(dir.file("a.txt"), "A");
    LocalWeb web(dir.file("web"));
    // Sources and targets are paired by position, so a surplus on either side is refused before
    // the first copy.
    EXPECT_EQ(web.vtiPutDocuments(dir.file("a.txt") + "\n" + dir.file("a.txt") + "\n", "a.txt\n"), 0);
    EXPECT_EQ(web.vtiPutDocuments(dir.file("a.txt") + "\n", "a.txt\nb.txt\n"), 0);
    EXPECT_TRUE(Tree(dir.file("web")).empty()) << "nothing of a refused call arrives";

    // The missing source fails; the others still arrive.
    EXPECT_EQ(
        web.vtiPutDocuments(dir.file("gone.txt") + "\n" + dir.file("a.txt") + "\n", "gone.txt\na.txt\n"), 0);
    // The result 0 only says that something failed; lastError names the document, and a.txt after
    // it has still arrived.
    EXPECT_NE(web.lastError().find("gone.txt"), std::string::npos) << web.lastError();
    EXPECT_EQ(Tree(dir.file("web")), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(web.vtiPutDocuments("", ""), 1) << "no documents: all of them arrived";
}
