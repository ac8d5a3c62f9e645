// The PVW3D program itself: help without a display, and batch runs with their exit statuses and
// their message boxes printed as "TITLE: TEXT".

#include "WizardTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

using namespace wizardtest;

namespace {

// What one run left behind: the exit code, or -1 if the program did not exit normally, for
// instance when a signal ended it, and its two output streams.
struct Outcome {
    int status;
    std::string out, err;
};

// Makes one shell word of any argument. Inside single quotes only the single quote itself is
// special, so each one closes the word, adds an escaped quote and opens it again: it's becomes
// 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program without any display and with private settings; environment adds NAME=VALUE
// settings.
Outcome run(const std::vector<std::string>& args, const std::string& environment = "") {
    // Holds the captured output and serves as the settings folder. It must outlive the return
    // expression, which reads both files before the folder is removed.
    TempDir io;
    // The display variables are unset first and the extra setting comes later, so a case can set
    // QT_QPA_PLATFORM again. That setting is not quoted on purpose: an empty one has to vanish,
    // while '' would be taken by env as the command to run.
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME=" + quoted(io.path()) + " " +
        environment + " " + quoted(PVW3D_BIN);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    // Input comes from /dev/null, so a program that tried to read would see the end of the input
    // instead of hanging the test.
    command += " >" + quoted(io.file("out")) + " 2>" + quoted(io.file("err")) + " </dev/null";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(io.file("out")), ReadFile(io.file("err"))};
}

} // namespace

TEST(WizardProgram, HelpAndVersionNeedNoDisplay) {
    Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: PVW3D"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this checks a
    // prefix.
    EXPECT_EQ(run({"--version"}).out.rfind("PVW3D ", 0), 0u);
    Outcome bad = run({"--typo"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown option --typo"), std::string::npos);
}

TEST(WizardProgram, TheWindowWithoutADisplaySaysSoAndExits1) {
    struct Case {
        const char* name;
        const char* environment;
        const char* says;
    };
    const Case cases[] = {
        {"no display at all", "", "PVW3D: there is no display to show the window on"},
        {"a platform that cannot start", "QT_QPA_PLATFORM=nonesuch", "PVW3D: the window cannot be shown: "},
    };
    for (const Case& c : cases) {
        Fixture fixture;
        // The exchange file is written while this list is built. Its path goes last because the
        // first argument that is no option ends the options.
        Outcome result = run({"--install", fixture.install, "--file-list", fixture.fileList, "--web",
                              fixture.web, fixture.exchange("Blocking=1\r\n")},
                             c.environment);
        EXPECT_EQ(result.status, 1) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find("Use --batch to run the wizard without a window."), std::string::npos)
            << c.name;
        // The run must stop before anything is copied, and the exchange file must not receive a
        // status either.
        EXPECT_TRUE(Tree(fixture.web).empty()) << c.name;
        EXPECT_EQ(ReadFile(fixture.exchangeFile), "[Input]\r\nBlocking=1\r\n") << c.name;
    }
}

TEST(WizardProgram, BatchPrintsMessageBoxesAndExitsAsTheWindowWouldEnd) {
    Fixture fixture;
    std::vector<std::string> common = {"--batch", "--install", fixture.install, "--file-list",
                                       fixture.fileList};
    // Appends to a copy of the common arguments, so the runs do not affect each other's options.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = common;
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    };

    Outcome noWeb = with({"--web", fixture.dir.file("missing"), "--type", "1"});
    EXPECT_EQ(noWeb.status, 1);
    EXPECT_EQ(noWeb.err.rfind(
                  "Plotvane Wizard: There is no web open in the Explorer.\nOpen or create a web and "
                  "try again.\nThe web folder " +
                      fixture.dir.file("missing") + " is no folder that exists. Open one with --web DIR",
                  0),
              0u)
        << noWeb.err;

    // The folder to create is the base plus "/plotvane", so "../x" gives "../x/plotvane", which is
    // refused for its ".." segment. The whole error text is compared here, not just its start.
    Outcome escape = with({"--web", fixture.web, "--base", "../x"});
    EXPECT_EQ(escape.status, 1);
    EXPECT_EQ(escape.err,
              "Plotvane Wizard: Unable to create folder: ../x/plotvane.\nOpen or create a web and try "
              "again.\nReason: \"../x/plotvane\" is refused: its segment \"..\" names no place of its "
              "own in the web.\n");

    // The quotes around the path are part of the argument; run() protects them from the shell, so
    // the program itself has to strip them.
    Outcome made =
        with({"--web", fixture.web, "--type", "1", "\"" + fixture.exchange("Blocking=1\r\n") + "\""});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    // With the default base, type 1 makes two folders, Plotvane3D/ and Plotvane3D/plotvane/, and
    // three files: plotvane.js in the inner one, index.html and bar.html in the outer one.
    EXPECT_EQ(Tree(fixture.web).size(), 5u);
    EXPECT_NE(ReadFile(fixture.exchangeFile).find("ExitStatus=ok"), std::string::npos);
}

TEST(WizardProgram, AnArbitraryFileNamedOnTheCommandLineSurvives) {
    // Neither the window nor a batch run starts: the status could not reach the host.
    for (bool batch : {true, false}) {
        Fixture fixture;
        WriteFile(fixture.dir.file("notes.txt"), "my notes\n");
        // One file exists without an "Input" section and the other does not exist. Both end with
        // status 2, before the web is touched.
        for (const char* name : {"notes.txt", "mistyped.ini"}) {
            std::vector<std::string> args = {"--install",           fixture.install, "--file-list",
                                             fixture.fileList,      "--web",         fixture.web,
                                             fixture.dir.file(name)};
            // The switch has to go in front: after the path it would be read as part of the text.
            if (batch) args.insert(args.begin(), "--batch");
            Outcome result = run(args);
            EXPECT_EQ(result.status, 2) << name << " " << batch << ": " << result.err;
            EXPECT_EQ(result.err.rfind("PVW3D: ", 0), 0u) << result.err;
            EXPECT_NE(result.err.find(fixture.dir.file(name)), std::string::npos) << result.err;
            EXPECT_TRUE(Tree(fixture.web).empty()) << name;
        }
        EXPECT_EQ(ReadFile(fixture.dir.file("notes.txt")), "my notes\n");
        EXPECT_FALSE(Exists(fixture.dir.file("mistyped.ini")));
    }
}
