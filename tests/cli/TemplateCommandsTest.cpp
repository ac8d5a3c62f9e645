// The command as a whole (help, usage errors, an installed tree) and its template and settings commands.

#include "cli/CliFixture.h"

#include <filesystem>

#include <gtest/gtest.h>

using pvtest::RunResult;
using pvtest::Cli;

// The empty vector stands for the program with no subcommand, so the same two checks run on the
// bare command, on groups and on single subcommands. Each level must accept both options by
// itself, without the arguments it would otherwise require.
TEST_F(Cli, HelpAndVersionOnEveryLevel) {
    for (std::vector<std::string> level : {std::vector<std::string>{}, {"template"}, {"template", "sections"},
                                           {"config"}, {"config", "get"}, {"config", "set"}}) {
        auto help = level;
        help.push_back("--help");
        RunResult r = plotvane(help);
        EXPECT_EQ(r.status, 0) << help.size();
        EXPECT_NE(r.out.find("Usage"), std::string::npos);
        auto version = level;
        version.push_back("--version");
        r = plotvane(version);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.out.find("plotvane "), std::string::npos);
    }
    // A command line sets up only the group it names, but help still lists every one.
    RunResult r = plotvane({"--help"});
    // The pattern is a line break, two spaces, the name and a space, so it matches an entry at the
    // start of a list line. A bare search for "page" or "chart" could be satisfied by a word
    // inside some description.
    for (const char* group : {"template", "config", "chart", "page", "import"})
        EXPECT_NE(r.out.find(std::string("\n  ") + group + " "), std::string::npos) << group << "\n" << r.out;
}

// Status 2 is kept for command lines that cannot be parsed, while status 1 elsewhere in these
// tests means a well-formed command that failed. The cases cover no arguments, an unknown group, a
// group without a subcommand, too few or too many arguments, and an unknown option ahead of a
// valid group.
TEST_F(Cli, UsageErrorsExitWithTwo) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"nonsense"}, {"template"},
                                          {"template", "sections"}, {"template", "sections", "a", "b", "c"},
                                          {"config", "set", "A", "B"}, {"--bogus", "template"}})
        EXPECT_EQ(plotvane(args).status, 2) << (args.empty() ? "" : args[0]);
}

TEST_F(Cli, SectionsPrintsTheListExactly) {
    // The file is stored in lower case under DTC but requested as SNIPPET.DAT, so the lookup has
    // to search that folder of the installation and ignore case.
    pvtest::WriteFile(work.file("inst/DTC/snippet.dat"),
                      "[SNIPPET.Clock]\r\nx\r\n[PROPERTY.Clock]\r\n[SNIPPET.Counter]\r\n");
    // The last argument is a prefix that both filters and is cut off: SNIPPET.Clock and
    // SNIPPET.Counter become Clock and Counter, and PROPERTY.Clock drops out. The list ends
    // without a line break, which is why the whole output is compared.
    RunResult r = plotvane({"--install", work.file("inst"), "template", "sections", "SNIPPET.DAT", "SNIPPET."});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Clock,Counter");
    // The option may also follow the subcommand.
    r = plotvane({"template", "sections", "SNIPPET.DAT", "--install", work.file("inst")});
    EXPECT_EQ(r.out, "SNIPPET.Clock,PROPERTY.Clock,SNIPPET.Counter");
    // A missing file lists nothing and is no error.
    r = plotvane({"template", "sections", work.file("missing.dat")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Cli, ConfigSetAndGet) {
    // The value has outer spaces, quotes, a semicolon and a number sign, all of which an INI
    // reader might trim or take as syntax. It must come back unchanged, followed only by the line
    // break that get adds. The read also spells section and key in another case.
    EXPECT_EQ(plotvane({"config", "set", "Format", "Pattern", " #,##0.00; \"x\" "}).status, 0);
    RunResult r = plotvane({"config", "get", "FORMAT", "pattern"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, " #,##0.00; \"x\" \n");
    EXPECT_EQ(plotvane({"config", "get", "Format", "Missing", "--default", "dflt"}).out, "dflt\n");

    // --install overrides the stored installation folder for one run only.
    plotvane({"config", "set", "Default", "PATH", "/stored"});
    EXPECT_EQ(plotvane({"--install", "/one-run", "config", "get", "Default", "PATH"}).out, "/one-run\n");
    EXPECT_EQ(plotvane({"config", "get", "Default", "PATH"}).out, "/stored\n");
}

TEST_F(Cli, AFailedSaveIsReportedWithStatusOne) {
    // Creating a file below settings.ini turns that name into a directory, so the settings file
    // cannot be written there. This makes the save fail without relying on permissions.
    pvtest::WriteFile(config.file("PlotvaneDTC/settings.ini/blocker"), "");
    RunResult r = plotvane({"config", "set", "Default", "PATH", "/x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("settings.ini"), std::string::npos);
}

TEST_F(Cli, TemplateRunPrintsTheContentsExactly) {
    // The byte \xe9 followed by a line break is not valid UTF-8, so this also proves that template
    // text reaches the output byte for byte, with its CRLF line ends.
    pvtest::WriteFile(work.file("inst/DTC/page.dat"), "[TEMPLATE]\r\n<p>$(A)|$(B)|$(C)</p>\r\n#INCLUDE PART\r\n"
                                                      "[PART]\r\npart \xe9\r\n");
    // An assignment splits at its first equals sign, so A becomes "1=2". B is defined as empty,
    // and of the two values for C the later one wins, giving 1=2||y.
    RunResult r = plotvane({"--install", work.file("inst"), "template", "run", "PAGE.DAT", "TEMPLATE", "A=1=2",
                            "B=", "C=x", "C=y"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "<p>1=2||y</p>\r\npart \xe9\r\n");
    EXPECT_EQ(r.err, "");

    // The group is the first argument that is no option's value, whatever that value is called.
    r = plotvane({"--install", "chart", "template", "run", work.file("inst/DTC/page.dat"), "PART"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "part \xe9\r\n");
    r = plotvane({"--install=" + work.file("inst"), "template", "run", "PAGE.DAT", "PART"});
    EXPECT_EQ(r.out, "part \xe9\r\n");

    // Missing file or section: no error.
    r = plotvane({"template", "run", work.file("none.dat"), "TEMPLATE"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<!-- ERROR: NO TEMPLATE FILE " + work.file("none.dat") + "-->\r\n");
    r = plotvane({"--install", work.file("inst"), "template", "run", "page.dat", "NOSECTION"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Cli, TemplateRunFromStandardInput) {
    // With both file and section given as a dash, the whole input is the template, with no section
    // header. X is 5, so Y expands through %INC to 6, and the #DEFINE line itself leaves nothing
    // in the output.
    RunResult r = plotvane({"template", "run", "-", "-", "X=5"}, "#DEFINE Y #(%INC $(X))\r\n$(Y)\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "6\r\n");
    // The dash is valid only for file and section together, so either one alone is a usage error,
    // as is a trailing argument without an equals sign.
    EXPECT_EQ(plotvane({"template", "run", "-", "TEMPLATE"}, "x").status, 2);
    EXPECT_EQ(plotvane({"template", "run", "a.dat", "-"}).status, 2);
    EXPECT_EQ(plotvane({"template", "run", "-", "-", "NOEQUALS"}, "x").status, 2);
}

TEST_F(Cli, TemplateErrorsGoToStandardErrorWithStatusOne) {
    // Section BAD defines BAD as 1 and then hits an unclosed $(X. The lookup still yields the 1
    // set before the error, so the outer line prints as "= [1]" and "after" follows, but the
    // status becomes 1.
    pvtest::WriteFile(work.file("t.dat"), "[T]\r\n= [$([BAD])]\r\nafter\r\n[BAD]\r\n#DEFINE BAD 1\r\n$(X\r\n");
    // An error inside a bracket lookup is reported, and the outer section goes on.
    RunResult r = plotvane({"template", "run", work.file("t.dat"), "T"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "= [1]\r\nafter\r\n");
    // Searching backwards from position 0 can match only there, so this is a starts-with test;
    // further text may follow the quoted lines.
    EXPECT_EQ(r.err.rfind("Template Build Internal Error: An error occured near \r\n#DEFINE BAD 1\r\n$(X\r\n", 0), 0u)
        << r.err;

    // Here the error lies in the outermost text, not in a lookup, so even the "ok" line before it
    // is withheld.
    r = plotvane({"template", "run", "-", "-"}, "ok\r\n= #(%INC x)\r\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

TEST_F(Cli, TemplateRunDebugNeedsADisplayAndSaysSoPlainly) {
    pvtest::WriteFile(work.file("t.dat"), "[T]\r\n#HALT\r\nhello $(X)\r\n[U]\r\nplain $(X)\r\n");
    auto debug = [&](const std::string& section, std::map<std::string, std::string> env) {
        env.emplace("XDG_CONFIG_HOME", config.path());
        // emplace leaves an existing key alone, so a case's own values survive and only the
        // variables it omits are blanked. Without this, the display of the machine running the
        // tests could decide the result.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.emplace(name, "");
        return pvtest::Run({PLOTVANE_BIN, "template", "run", "--debug", work.file("t.dat"), section, "X=1"}, "", env);
    };
    // The second case shows that the platform choice matters: a Wayland display is named, but xcb
    // needs DISPLAY, so the message must name that variable.
    struct Case {
        std::map<std::string, std::string> env;
        std::string says;
    } cases[] = {
        {{}, "The debugger needs a window, but there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
         "The debugger needs a window, but QT_QPA_PLATFORM is \"xcb\", which needs a display, and DISPLAY is not set"},
#ifdef PV_HAS_UI
        // A display that is named but not there: the window system's own complaint, said plainly.
        {{{"DISPLAY", ":97"}}, "plotvane: the debugger window cannot be shown: the window system did not start"},
#endif
    };
    for (const Case& c : cases) {
        RunResult r = debug("T", c.env);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "") << "nothing runs";
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // The same section with #HALT runs to its end here, and the directive leaves no trace in the
    // output.
    EXPECT_EQ(plotvane({"template", "run", work.file("t.dat"), "T", "X=1"}).out, "hello 1\r\n") << "without --debug";
#ifdef PV_HAS_UI
    // The window library is loaded and the run goes through it; a section without "#HALT" never stops.
    RunResult r = debug("U", {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "plain 1\r\n");
#endif
}

TEST_F(Cli, TemplateVarsPrintsTheDump) {
    pvtest::WriteFile(work.file("p.dat"), "[PROPERTY]\r\n#DEFINE WIDTH $(BASE)0\r\n#DEFINE EMPTY \"\"\r\n");
    // Variables from the command line come first in the dump, then the section's own in order of
    // definition. WIDTH is $(BASE) followed by 0, hence 400, and a pair of quotes defines an empty
    // value.
    RunResult r = plotvane({"template", "vars", work.file("p.dat"), "PROPERTY", "BASE=40"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "BASE=\"40\"\r\nWIDTH=\"400\"\r\nEMPTY=\"\"\r\n");

    // A #DEFINE without a value is an error. Unlike a failed run, the dump keeps what was defined
    // before it, so A is printed and C is never reached.
    r = plotvane({"template", "vars", "-", "-"}, "#DEFINE A 1\r\n#DEFINE B\r\n#DEFINE C 3\r\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "A=\"1\"\r\n");
}

TEST_F(Cli, AnInstalledTreeRunsWithoutASetting) {
    pvtest::TempDir prefix;
    // This installs from the existing build directory, so the build must be complete beforehand.
    // Everything below uses the result, hence the ASSERT.
    RunResult install = pvtest::Run({PV_CMAKE, "--install", PV_BINARY_DIR, "--prefix", prefix.path()});
    ASSERT_EQ(install.status, 0) << install.err;
    const std::string lib = prefix.file("lib/plotvane/");
    for (const std::string& file : {lib + "DIAGRAM.DAT", lib + "BUTTON.DAT", lib + "SNIPPET.DAT", lib + "APPLET.DAT",
                                    lib + "runtime/plotvane.js", prefix.file("share/man/man1/plotvane.1.gz")})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;

    // No --install is passed and no folder is stored in the settings, so the program must find its
    // files from where it was installed.
    auto installed = [&](std::vector<std::string> args) {
        args.insert(args.begin(), prefix.file("bin/plotvane"));
        return pvtest::Run(args, {}, {{"XDG_CONFIG_HOME", config.path()}});
    };
    const std::string html = work.file("p.html");
    RunResult r = installed({"page", "insert", html, "--class", "chart", "--id", "Sales"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = installed({"page", "insert", html, "--class", "button", "--id", "Next", "LABEL=Next"});
    ASSERT_EQ(r.status, 0) << r.err;
    // This copy is also the reference for the end of the test, where failed commands must leave
    // the page as it was.
    const std::string text = pvtest::ReadFile(html);
    EXPECT_NE(text.find("class=\"pv-chart\""), std::string::npos) << text;
    EXPECT_EQ(text.find("NO TEMPLATE FILE"), std::string::npos) << text;
    EXPECT_EQ(installed({"page", "render", html}).status, 0);
    // The workbook readers, loaded on demand, lie beside the library too.
    r = installed({"import", "sheet", std::string(PV_TEST_DIR) + "/content/workbooks/sample.xlsx", "--list-sheets"});
    EXPECT_EQ(r.out, "Sales\nEmpty\nSquares\nThird & last\n") << r.err;

    // The wizard finds the run-time and the sample pages installed beside it.
    if (std::filesystem::exists(prefix.file("bin/PVW3D"))) {
        pvtest::TempDir web;
        r = pvtest::Run({prefix.file("bin/PVW3D"), "--batch", "--web", web.path(), "--type", "1"}, {},
                        {{"XDG_CONFIG_HOME", config.path()}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(std::filesystem::is_regular_file(web.file("Plotvane3D/index.html")));
        EXPECT_TRUE(std::filesystem::is_regular_file(web.file("Plotvane3D/plotvane/plotvane.js")));
    }

    // Without its template file a control is a failure naming the file and the folders searched
    // (before any key is looked at); the template engine itself still gives the comment.
    std::filesystem::remove(lib + "BUTTON.DAT");
    // The page still holds the button Next from above, so set and render need the removed file
    // just as insert does. NOKEY would be a fault of its own, but the missing template has to be
    // reported first.
    for (std::vector<std::string> args : {std::vector<std::string>{"page", "insert", html, "--class", "button", "--id", "B2"},
                                          {"page", "set", html, "--id", "Next", "NOKEY=1"},
                                          {"page", "render", html}}) {
        r = installed(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_NE(r.err.find("its template file BUTTON.DAT is in none of "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(lib), std::string::npos) << r.err;
    }
    // None of the three failures may have written to the page, not even in part.
    EXPECT_EQ(pvtest::ReadFile(html), text);
    r = installed({"template", "run", "BUTTON.DAT", "TEMPLATE"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<!-- ERROR: NO TEMPLATE FILE BUTTON.DAT-->\r\n");
}
