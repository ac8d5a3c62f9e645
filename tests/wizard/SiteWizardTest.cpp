// Finish, Cancel and the end of a run on a small installation: what reaches the web, what the
// author is told, and the exit status the host editor reads back.

#include "wizard/SiteWizard.h"
#include "WizardTestSupport.h"
#include "wizard/WIZUTIL.h"
#include "wizard/WizardPaths.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace pv::wizard;
using namespace wizardtest;
namespace fs = std::filesystem;

namespace {

// Only the start of the message; the tests add the sentence that says which web folder was tried.
const std::string NoWeb = "There is no web open in the Explorer.\r\nOpen or create a web and try again.";

// Reads the status from the exchange file as the host would. An empty result means that no status
// was written.
std::string exitStatus(const Fixture& fixture) {
    return WIZUTIL::ReadProfileValue(fixture.exchangeFile, "Output", "ExitStatus");
}

// What type 1 with the base Plotvane3D leaves in an empty web, in the order of Tree; a closing
// slash marks a folder.
const std::vector<std::string> SampleSite = {"Plotvane3D/", "Plotvane3D/bar.html", "Plotvane3D/index.html",
                                             "Plotvane3D/plotvane/", "Plotvane3D/plotvane/plotvane.js"};

} // namespace

TEST(WizardFinish, CreatesTheSiteOfTheChosenTypeAndReportsOk) {
    Fixture fixture;
    RecordingMessages messages;
    // exchange writes the exchange file with these settings and returns the command line that
    // leads the wizard to it. Blocking=1 means that the host waits for the result.
    SiteWizard wizard(fixture.setup(), fixture.exchange("Blocking=1\r\n"), messages);
    ASSERT_EQ(wizard.siteTypes().size(), 2u);

    // Types count from 0, so 1 is the second of the two offered.
    EXPECT_EQ(wizard.Finish(1, "Plotvane3D"), FinishOutcome::Close);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Tree(fixture.web), SampleSite);
    EXPECT_EQ(ReadFile(fixture.web + "/Plotvane3D/plotvane/plotvane.js"), "// run-time\n");
    wizard.End();
    EXPECT_EQ(exitStatus(fixture), "ok") << "blocking: the file is left for the host";
}

TEST(WizardFinish, TheBaseAsTypedPlacesEveryTarget) {
    Fixture fixture;
    RecordingMessages messages;
    // With an empty command line there is no exchange file, and the run has to work without a
    // host.
    SiteWizard wizard(fixture.setup(), "", messages);
    // The base has two levels and a space. Both folders must be made, parent first, although the
    // list names only targets below the base.
    EXPECT_EQ(wizard.Finish(0, "charts/run time"), FinishOutcome::Close);
    EXPECT_EQ(Tree(fixture.web),
              (std::vector<std::string>{"charts/", "charts/run time/", "charts/run time/plotvane/",
                                        "charts/run time/plotvane/plotvane.js"}));
}

TEST(WizardFinish, AMissingSourceIsFatalAndChangesNothing) {
    Fixture fixture;
    fs::remove(fixture.install + "/samples/bar.html");
    // The entry names the file outright, which makes its absence an error; a pattern that finds
    // nothing would just add no document.
    WriteFile(fixture.fileList,
              std::string(FixtureFileList) + "$(ROOT)\\samples\\bar.html=$(BASE)/bar.html\r\n");
    RecordingMessages messages;
    SiteWizard wizard(fixture.setup(), fixture.exchange("Blocking=1\r\n"), messages);

    EXPECT_EQ(wizard.Finish(1, "Plotvane3D"), FinishOutcome::StayOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, "Fatal Error");
    EXPECT_EQ(messages.shown[0].text, "Cannot locate " + fixture.install +
                                          "\\samples\\bar.html.\r\nYou might need to reinstall Plotvane .");
    // The whole list is read before anything is written, so the sources that do exist are not
    // copied either.
    EXPECT_TRUE(Tree(fixture.web).empty());
    EXPECT_EQ(exitStatus(fixture), "") << "no status is written";
}

TEST(WizardFinish, AFileListThatCannotBeReadSaysWhy) {
    for (bool tooLarge : {true, false}) { // else missing
        Fixture fixture;
        // The limit is 16 << 20 = 16777216 bytes, and the file is made one byte larger. Resizing
        // is enough, as the size alone has to cause the refusal.
        if (tooLarge)
            fs::resize_file(fixture.fileList, (std::uintmax_t(16) << 20) + 1);
        else
            fs::remove(fixture.fileList);
        std::string expected =
            tooLarge ? "The file list " + fixture.fileList +
                           " is too large to be one: it holds more than 16 MiB (MaxFileListSize)."
                     : "Cannot open the file list " + fixture.fileList +
                           ": No such file or directory.\r\nYou might need to reinstall Plotvane .";
        RecordingMessages messages;
        SiteWizard wizard(fixture.setup(), "", messages);
        EXPECT_EQ(wizard.Finish(0, "Plotvane3D"), FinishOutcome::StayOpen);
        ASSERT_EQ(messages.shown.size(), 1u) << tooLarge;
        EXPECT_EQ(messages.shown[0].title, "Fatal Error");
        EXPECT_EQ(messages.shown[0].text, expected);

        // A type asked for is no usage error when the list could not be read: the run says why.
        RecordingMessages batchMessages;
        // An unreadable list offers no types, so type 1 would look out of range and end with 2,
        // the code for wrong usage. The run must end with 1 and give the real cause instead.
        EXPECT_EQ(RunBatch(ParseWizardOptions({"--batch", "--file-list", fixture.fileList, "--install",
                                               fixture.install, "--web", fixture.web, "--type", "1"}),
                           batchMessages),
                  1)
            << tooLarge;
        ASSERT_EQ(batchMessages.shown.size(), 1u) << tooLarge;
        EXPECT_EQ(batchMessages.shown[0].text, expected);
        EXPECT_TRUE(Tree(fixture.web).empty());
    }
}

TEST(WizardFinish, WithoutAnOpenWebTheStatusIsErrorAndAnotherFinishMayFollow) {
    Fixture fixture;
    // The fixture's web folder is still empty, so a plain remove is enough to take it away.
    fs::remove(fixture.web);
    RecordingMessages messages;
    SiteWizard wizard(fixture.setup(), fixture.exchange("Blocking=1\r\n"), messages);

    EXPECT_EQ(wizard.Finish(1, "Plotvane3D"), FinishOutcome::StayOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, WizardTitle);
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // the beginning and leaves the rest of the message open.
    EXPECT_EQ(messages.shown[0].text.rfind(
                  NoWeb + "\r\nThe web folder " + fixture.web + " is no folder that exists.", 0),
              0u)
        << messages.shown[0].text;
    EXPECT_EQ(exitStatus(fixture), "error") << "the site was not made";

    // The author opens a web and presses Finish again: a fresh start.
    fs::create_directories(fixture.web);
    // The same wizard is used again, so nothing of the failed attempt may remain in it; the new
    // status replaces "error" in the file.
    EXPECT_EQ(wizard.Finish(1, "Plotvane3D"), FinishOutcome::Close);
    EXPECT_EQ(Tree(fixture.web), SampleSite);
    EXPECT_EQ(exitStatus(fixture), "ok");
}

TEST(WizardFinish, NoWebOpenSaysHowToOpenOne) {
    // Keeps the settings of the user running the tests out of it: a Web setting there would supply
    // the folder that the second round leaves out.
    ScopedSettings settings;
    for (bool named : {true, false}) {
        Fixture fixture;
        WizardSetup setup = fixture.setup();
        // The path "typo" is given but never made, while an empty string stands for no folder
        // given; the two get different sentences.
        setup.webFolder = named ? fixture.dir.file("typo") : "";
        RecordingMessages messages;
        SiteWizard wizard(setup, "", messages);
        EXPECT_EQ(wizard.Finish(1, "Plotvane3D"), FinishOutcome::StayOpen);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  NoWeb + "\r\n" +
                      (named ? "The web folder " + fixture.dir.file("typo") + " is no folder that exists."
                             : std::string("No web folder is given.")) +
                      " Open one with --web DIR, or with the setting Web of section Wizard in " +
                      SettingsFile() + ".");
        EXPECT_NE(SettingsFile().find("PlotvaneDTC"), std::string::npos);
    }
}

TEST(WizardFinish, AFolderThatCannotBeMadeStopsBeforeAnyImport) {
    struct Case {
        const char* name;
        std::string base;
        std::string folder; // named in the message
        const char* reason;
        // Lets a case add a target with a folder of its own, beside those that the fixture's list
        // already gives.
        std::string extraEntry = {}; // appended to the list of type 1
    };
    // The folder in the message is the base with the rest of the target's path added, so "Site/"
    // becomes "Site//plotvane" with an empty segment. In the last case site/plotvane could be made
    // and only site/x/. is refused, which shows that the folders are checked together before the
    // first is made.
    const Case cases[] = {
        {"a file stands where the folder goes", "Plotvane3D", "Plotvane3D/plotvane",
         "is a file, not a folder"},
        {"a base leading up", "../escaped", "../escaped/plotvane", "its segment \"..\" names no place"},
        {"a base from the root", "/etc", "/etc/plotvane", "has an empty segment"},
        {"a base through a link leading out", "out", "out/plotvane", "leads outside the web"},
        {"a base ending with /", "Site/", "Site//plotvane", "has an empty segment"},
        {"a doubled /", "a//b", "a//b/plotvane", "has an empty segment"},
        {"a . segment", "a/./b", "a/./b/plotvane", "its segment \".\" names no place"},
        {"a name too long", "a/" + std::string(300, 'n'), "a/" + std::string(300, 'n') + "/plotvane",
         "is longer than"},
        {"a later folder refused", "site", "site/x/.", "its segment \".\" names no place",
         "$(ROOT)\\samples\\index.html=$(BASE)/x/./index.html\r\n"},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        TempDir outside;
        WriteFile(fixture.fileList, std::string(FixtureFileList) + c.extraEntry);
        // This file and the link below are there in each case, though only the first case and the
        // one with base "out" run into them.
        WriteFile(fixture.web + "/Plotvane3D", "in the way");
        fs::create_directory_symlink(outside.path(), fixture.web + "/out");
        std::string commandLine = fixture.exchange("Blocking=1\r\n");
        // Taken after the exchange file is written, since that file lies in the same folder and
        // would otherwise count as a change. Tree compares names, so the status written into the
        // file later makes no difference.
        auto before = Tree(fixture.dir.path());
        RecordingMessages messages;
        SiteWizard wizard(fixture.setup(), commandLine, messages);

        EXPECT_EQ(wizard.Finish(1, c.base), FinishOutcome::StayOpen) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        const std::string& text = messages.shown[0].text;
        // Checks only how the message begins; the reason follows it and is looked for separately.
        EXPECT_EQ(text.rfind("Unable to create folder: " + c.folder +
                                 ".\r\nOpen or create a web and try again.\r\nReason: ",
                             0),
                  0u)
            << c.name << ": " << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
        // A refused folder writes "error", unlike a missing source, which leaves the status empty.
        EXPECT_EQ(exitStatus(fixture), "error") << c.name;
        auto after = Tree(fixture.dir.path());
        EXPECT_EQ(after, before) << c.name << ": nothing written anywhere";
        EXPECT_TRUE(Tree(outside.path()).empty()) << c.name;
    }
}

TEST(WizardFinish, AFailedImportReportsErrorButClosesAsOnSuccess) {
    Fixture fixture;
    // A document cannot replace a folder of the same name, so this one import fails while the
    // folders and the other documents are fine.
    fs::create_directories(fixture.web + "/Plotvane3D/index.html"); // a folder where a page goes
    RecordingMessages messages;
    SiteWizard wizard(fixture.setup(), fixture.exchange("Blocking=1\r\n"), messages);

    // The window closes although a document is missing. The failure goes to the notes and not to a
    // message box, and only the status tells the host.
    EXPECT_EQ(wizard.Finish(1, "Plotvane3D"), FinishOutcome::Close);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(messages.notes.size(), 1u);
    EXPECT_EQ(exitStatus(fixture), "error");
    EXPECT_TRUE(fs::exists(fixture.web + "/Plotvane3D/bar.html")) << "the other documents still arrive";
}

TEST(WizardFinish, AFinishThatFindsNoDocumentsWarnsAndMakesNothing) {
    struct Case {
        const char* name;
        std::string fileList;
        int type;
        const char* reason;
        // Needed to tell a wrong installation folder from a wrong list: the list is the fixture's
        // own and only its sources are gone.
        bool removeSources = false; // the installation lacks the folders the patterns read
    };
    const std::string typesOnly = "[info]\r\nWEB0=A;a\r\nWEB1=B;b\r\n";
    // In the second case the list has [FileList0] but no types, so [FileList] is looked for and
    // the other section does not stand in for it. The last case must not end in "Cannot locate",
    // because the entries are patterns and a pattern may match nothing.
    const Case cases[] = {
        {"no section for the type", typesOnly + "[FileList0]\r\n$(ROOT)\\runtime\\*.js=$(BASE)/*.js\r\n", 1,
         "it has no section [FileList1]"},
        {"no [FileList] without types", "; nothing\r\n[FileList0]\r\n$(ROOT)\\runtime\\*.js=x/*.js\r\n", 0,
         "it has no section [FileList]"},
        {"an empty section", typesOnly + "[FileList0]\r\n; nothing yet\r\n[FileList1]\r\n", 0,
         "no file that its section [FileList0] lists was found"},
        {"patterns that match nothing",
         typesOnly +
             "[FileList0]\r\n$(ROOT)\\runtime\\*.css=$(BASE)/*.css\r\n$(ROOT)\\samples\\*.htm=$(BASE)/*.htm "
             "/recursive\r\n",
         0, "no file that its section [FileList0] lists was found"},
        {"the sources missing under the installation folder", FixtureFileList, 1,
         "no file that its section [FileList1] lists was found", true},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        WriteFile(fixture.fileList, c.fileList);
        if (c.removeSources) {
            fs::remove_all(fixture.install + "/runtime");
            fs::remove_all(fixture.install + "/samples");
        }
        RecordingMessages messages;
        SiteWizard wizard(fixture.setup(), fixture.exchange("Blocking=1\r\n"), messages);

        // Closing here would look like success with an empty site, so the window stays open and
        // one warning gives the reason.
        EXPECT_EQ(wizard.Finish(c.type, "Plotvane3D"), FinishOutcome::StayOpen) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].title, WizardTitle);
        const std::string& text = messages.shown[0].text;
        EXPECT_EQ(text.rfind("The file list " + fixture.fileList + " gives the new site no documents: ", 0),
                  0u)
            << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
        // The installation folder is named in each case, since a wrong one leads to the same
        // result as a wrong list.
        EXPECT_NE(text.find("the installation folder is " + fixture.install), std::string::npos) << text;
        EXPECT_TRUE(Tree(fixture.web).empty()) << c.name;
        EXPECT_EQ(exitStatus(fixture), "") << c.name << ": as with a missing source, no status";

        RecordingMessages batchMessages;
        // The same list without a window: staying open becomes exit code 1.
        EXPECT_EQ(RunBatch(ParseWizardOptions({"--batch", "--file-list", fixture.fileList, "--install",
                                               fixture.install, "--web", fixture.web, "--type",
                                               std::to_string(c.type)}),
                           batchMessages),
                  1)
            << c.name;
    }
}

TEST(WizardFinish, CancelWritesCancelOnlyWhenTheHostWaits) {
    for (bool blocking : {true, false}) {
        Fixture fixture;
        RecordingMessages messages;
        // The command line names an exchange file in both rounds; only its Blocking value differs.
        SiteWizard wizard(fixture.setup(), fixture.exchange(blocking ? "Blocking=1\r\n" : "Blocking=0\r\n"),
                          messages);
        wizard.Cancel();
        // Read before End, which deletes the file when the host does not wait.
        EXPECT_EQ(exitStatus(fixture), blocking ? "cancel" : "") << blocking;
        wizard.End();
        EXPECT_EQ(Exists(fixture.exchangeFile), blocking)
            << "a non-blocking exchange file is deleted at the end";
        EXPECT_TRUE(Tree(fixture.web).empty());
    }
}

TEST(WizardBatch, ExitStatusFollowsWhetherTheWindowWouldClose) {
    Fixture fixture;
    // Adds the arguments of each run to those that all runs share. The messages are thrown away,
    // since only the exit code counts here.
    auto run = [&](std::vector<std::string> args) {
        RecordingMessages messages;
        std::vector<std::string> all = {"--batch", "--file-list", fixture.fileList, "--install",
                                        fixture.install};
        all.insert(all.end(), args.begin(), args.end());
        return RunBatch(ParseWizardOptions(all), messages);
    };
    // The codes are 0 for a finished site, 1 for a run that failed and 2 for arguments that cannot
    // be right. This call is well formed and fails only because the web folder is missing.
    EXPECT_EQ(run({"--web", fixture.dir.file("missing"), "--type", "1"}), 1);
    // With two types the valid numbers are 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(run({"--web", fixture.web, "--type", "2"}), 2) << "the file list offers two types";
    // Has to come before the run that succeeds, as all runs share one web folder.
    EXPECT_TRUE(Tree(fixture.web).empty());
    EXPECT_EQ(run({"--web", fixture.web, "--type", "1", fixture.exchange("Blocking=0\r\n")}), 0);
    EXPECT_EQ(Tree(fixture.web), SampleSite);
    EXPECT_FALSE(Exists(fixture.exchangeFile)) << "non-blocking: deleted at the end";
}

TEST(WizardBatch, TheWebAndTheInstallationComeFromTheSettingsWhenNotGiven) {
    Fixture fixture;
    // Must exist before the values are set, so that they go into temporary settings and not into
    // those of the user.
    ScopedSettings settings;
    settings.set("Default", "PATH", fixture.install);
    settings.set("Wizard", "Web", fixture.web);
    RecordingMessages messages;
    // Neither --install nor --web is given, so the run can find its sources and its web only
    // through the two settings above.
    EXPECT_EQ(
        RunBatch(ParseWizardOptions({"--batch", "--file-list", fixture.fileList, "--type", "1"}), messages),
        0);
    EXPECT_EQ(Tree(fixture.web), SampleSite);
}

TEST(WizardBatch, AnErrorStatusIsAFailedRunEvenWhenTheWindowWouldClose) {
    struct Case {
        const char* name;
        std::string extraEntry;     // appended to the list of type 1
        std::string folderInTheWay; // a folder made in the web where a document goes
    };
    // The target "C:plotvane.js" has no slash and so no folder to check beforehand. It passes the
    // folder check and is refused only when the documents are put, as in the first case.
    const Case cases[] = {
        {"a document cannot be written", "", "Plotvane3D/index.html"},
        {"a target the web refuses", "$(ROOT)\\runtime\\plotvane.js=C:plotvane.js\r\n", ""},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        WriteFile(fixture.fileList, std::string(FixtureFileList) + c.extraEntry);
        if (!c.folderInTheWay.empty()) fs::create_directories(fixture.web + "/" + c.folderInTheWay);
        RecordingMessages messages;
        // Blocking=1 keeps the exchange file after the run has ended, so the status can still be
        // read below.
        int code = RunBatch(
            ParseWizardOptions({"--batch", "--file-list", fixture.fileList, "--install", fixture.install,
                                "--web", fixture.web, "--type", "1", fixture.exchange("Blocking=1\r\n")}),
            messages);
        EXPECT_EQ(exitStatus(fixture), "error") << c.name;
        // In the window such a run closes as on success; without one the exit code has to carry
        // the failure, so it follows the error status too.
        EXPECT_EQ(code, 1) << c.name;
        EXPECT_EQ(messages.notes.size(), 1u) << c.name << ": the failure is told";
    }
}
