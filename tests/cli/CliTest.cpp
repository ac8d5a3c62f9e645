/*
 * Runs the plotvane program as a child process and checks its exit status, its two output streams,
 * often byte for byte, and the files it leaves. A test typically writes its input, runs several
 * commands in order and reads the results back, so later expectations build on the state that
 * earlier runs left in the settings and work folders. Status 0 means done, 1 that the work failed,
 * and 2 that the command line was refused. Later tests repeat the page and settings commands in
 * parallel, through symbolic links, on damaged pages and from an installed copy.
 */
#include "base/MiscModule.h"
#include "controls/page/PageMarkup.h"
#include "platform/IniText.h"
#include "platform/MemoryPropertyStore.h"
#include "support/TestSupport.h"
#include "support/TextImportReference.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include <gtest/gtest.h>

using pvtest::RunResult;

namespace {

// GoogleTest builds a new fixture object for each test, so both folders start empty and no setting
// or page passes from one test to the next.
class Cli : public ::testing::Test {
protected:
    // Puts the program's path in front, so callers give only the arguments. XDG_CONFIG_HOME leads
    // to the test's own folder, which keeps the settings of the person running the tests out of
    // the result and unchanged.
    RunResult plotvane(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), PLOTVANE_BIN);
        return pvtest::Run(args, input, {{"XDG_CONFIG_HOME", config.path()}});
    }
    // Holds PlotvaneDTC/settings.ini once a command has stored a setting; some tests put a folder
    // or a link in that place first.
    pvtest::TempDir config;
    // Takes the inputs and outputs. Some tests compare its whole listing, so helper files must not
    // be dropped here carelessly.
    pvtest::TempDir work;
};

} // namespace

TEST_F(Cli, HelpAndVersionOnEveryLevel) {
    // The empty vector is the top level, where the option stands alone behind the program name.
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
    // The line break and two blanks before the name and the blank after it tie the match to an
    // entry of the list; the same word inside a description does not count.
    for (const char* group : {"template", "config", "chart", "page", "import"})
        EXPECT_NE(r.out.find(std::string("\n  ") + group + " "), std::string::npos) << group << "\n" << r.out;
}

TEST_F(Cli, UsageErrorsExitWithTwo) {
    // In order: no arguments, an unknown group, a group without its subcommand, too few and too
    // many arguments, a setting without a value, and an unknown option before the group.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"nonsense"}, {"template"},
                                          {"template", "sections"}, {"template", "sections", "a", "b", "c"},
                                          {"config", "set", "A", "B"}, {"--bogus", "template"}})
        EXPECT_EQ(plotvane(args).status, 2) << (args.empty() ? "" : args[0]);
}

TEST_F(Cli, SectionsPrintsTheListExactly) {
    // The file lies in the DTC folder of the installation under a lower-case name, while the
    // command asks for SNIPPET.DAT: the lookup must ignore case.
    pvtest::WriteFile(work.file("inst/DTC/snippet.dat"),
                      "[SNIPPET.Clock]\r\nx\r\n[PROPERTY.Clock]\r\n[SNIPPET.Counter]\r\n");
    RunResult r = plotvane({"--install", work.file("inst"), "template", "sections", "SNIPPET.DAT", "SNIPPET."});
    EXPECT_EQ(r.status, 0);
    // The prefix both selects and is cut off: SNIPPET.Clock becomes Clock, and PROPERTY.Clock is
    // left out. No line break follows the list.
    EXPECT_EQ(r.out, "Clock,Counter");
    // The option may also follow the subcommand.
    r = plotvane({"template", "sections", "SNIPPET.DAT", "--install", work.file("inst")});
    // Without a prefix the full names come out in the order of the file.
    EXPECT_EQ(r.out, "SNIPPET.Clock,PROPERTY.Clock,SNIPPET.Counter");
    // A missing file lists nothing and is no error.
    r = plotvane({"template", "sections", work.file("missing.dat")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Cli, ConfigSetAndGet) {
    // The blanks at both ends, the semicolon and the quotes must all survive the trip through the
    // settings file.
    EXPECT_EQ(plotvane({"config", "set", "Format", "Pattern", " #,##0.00; \"x\" "}).status, 0);
    // Section and key are asked for in a different case than they were stored in, and are still
    // found.
    RunResult r = plotvane({"config", "get", "FORMAT", "pattern"});
    EXPECT_EQ(r.status, 0);
    // Only the last line break is added by the command; the blank before it belongs to the value.
    EXPECT_EQ(r.out, " #,##0.00; \"x\" \n");
    EXPECT_EQ(plotvane({"config", "get", "Format", "Missing", "--default", "dflt"}).out, "dflt\n");

    // --install overrides the stored installation folder for one run only.
    plotvane({"config", "set", "Default", "PATH", "/stored"});
    // The stored value must be hidden in this run and be back in the next, which shows that the
    // option was not saved.
    EXPECT_EQ(plotvane({"--install", "/one-run", "config", "get", "Default", "PATH"}).out, "/one-run\n");
    EXPECT_EQ(plotvane({"config", "get", "Default", "PATH"}).out, "/stored\n");
}

TEST_F(Cli, AFailedSaveIsReportedWithStatusOne) {
    // Writing a file below settings.ini makes settings.ini a folder, so the command cannot save
    // its settings under that name.
    pvtest::WriteFile(config.file("PlotvaneDTC/settings.ini/blocker"), "");
    RunResult r = plotvane({"config", "set", "Default", "PATH", "/x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("settings.ini"), std::string::npos);
}

TEST_F(Cli, TemplateRunPrintsTheContentsExactly) {
    pvtest::WriteFile(work.file("inst/DTC/page.dat"), "[TEMPLATE]\r\n<p>$(A)|$(B)|$(C)</p>\r\n#INCLUDE PART\r\n"
                                                      "[PART]\r\npart \xe9\r\n");
    // Each argument is split at its first equals sign, so A gets "1=2". B is set to nothing, and
    // of the two values for C the later one wins.
    RunResult r = plotvane({"--install", work.file("inst"), "template", "run", "PAGE.DAT", "TEMPLATE", "A=1=2",
                            "B=", "C=x", "C=y"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The byte E9 from the included section passes through as it is, with no change of character
    // set.
    EXPECT_EQ(r.out, "<p>1=2||y</p>\r\npart \xe9\r\n");
    EXPECT_EQ(r.err, "");

    // The group is the first argument that is no option's value, whatever that value is called.
    r = plotvane({"--install", "chart", "template", "run", work.file("inst/DTC/page.dat"), "PART"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "part \xe9\r\n");
    // The option joined to its value by an equals sign has to work like the two separate arguments
    // above.
    r = plotvane({"--install=" + work.file("inst"), "template", "run", "PAGE.DAT", "PART"});
    EXPECT_EQ(r.out, "part \xe9\r\n");

    // Missing file or section: no error.
    r = plotvane({"template", "run", work.file("none.dat"), "TEMPLATE"});
    EXPECT_EQ(r.status, 0);
    // The message is an HTML comment on standard output, so it ends up in the text built from the
    // template and not on standard error.
    EXPECT_EQ(r.out, "<!-- ERROR: NO TEMPLATE FILE " + work.file("none.dat") + "-->\r\n");
    r = plotvane({"--install", work.file("inst"), "template", "run", "page.dat", "NOSECTION"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Cli, TemplateRunFromStandardInput) {
    // The first dash reads the template from standard input, the second says that the text has no
    // section header and runs as a whole. With X=5 the increment defines Y as 6, and the next line
    // prints it.
    RunResult r = plotvane({"template", "run", "-", "-", "X=5"}, "#DEFINE Y #(%INC $(X))\r\n$(Y)\r\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "6\r\n");
    // The two dashes belong together: standard input with a section name is refused, and so is a
    // file with a dash for the section.
    EXPECT_EQ(plotvane({"template", "run", "-", "TEMPLATE"}, "x").status, 2);
    EXPECT_EQ(plotvane({"template", "run", "a.dat", "-"}).status, 2);
    // An argument after the section must have the form name=value.
    EXPECT_EQ(plotvane({"template", "run", "-", "-", "NOEQUALS"}, "x").status, 2);
}

TEST_F(Cli, TemplateErrorsGoToStandardErrorWithStatusOne) {
    // Section BAD sets BAD to 1 and then fails at the unclosed $(X. The lookup in T still yields
    // the 1 that was set before the error, so T prints "= [1]" and goes on to "after".
    pvtest::WriteFile(work.file("t.dat"), "[T]\r\n= [$([BAD])]\r\nafter\r\n[BAD]\r\n#DEFINE BAD 1\r\n$(X\r\n");
    // An error inside a bracket lookup is reported, and the outer section goes on.
    RunResult r = plotvane({"template", "run", work.file("t.dat"), "T"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "= [1]\r\nafter\r\n");
    EXPECT_EQ(r.err.rfind("Template Build Internal Error: An error occured near \r\n#DEFINE BAD 1\r\n$(X\r\n", 0), 0u)
        << r.err;

    // Here the error is in the outermost text itself. The line "ok" before it is then not printed
    // either: such a run gives no partial output.
    r = plotvane({"template", "run", "-", "-"}, "ok\r\n= #(%INC x)\r\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
}

TEST_F(Cli, TemplateRunDebugNeedsADisplayAndSaysSoPlainly) {
    pvtest::WriteFile(work.file("t.dat"), "[T]\r\n#HALT\r\nhello $(X)\r\n[U]\r\nplain $(X)\r\n");
    // Runs a section under the debugger with exactly the display settings the case names, whatever
    // desktop the tests themselves run on.
    auto debug = [&](const std::string& section, std::map<std::string, std::string> env) {
        env.emplace("XDG_CONFIG_HOME", config.path());
        // emplace leaves a name that is already in the map alone, so the case's own values win and
        // only the remaining display variables are overridden.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.emplace(name, "");
        return pvtest::Run({PLOTVANE_BIN, "template", "run", "--debug", work.file("t.dat"), section, "X=1"}, "", env);
    };
    // In the second case a Wayland display is named, but it does not help: the platform asked for
    // is xcb, which needs DISPLAY. The message must name the variable that really decides.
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
    // Section T holds a #HALT, which neither stops nor prints anything in a normal run.
    EXPECT_EQ(plotvane({"template", "run", work.file("t.dat"), "T", "X=1"}).out, "hello 1\r\n") << "without --debug";
#ifdef PV_HAS_UI
    // The window library is loaded and the run goes through it; a section without "#HALT" never stops.
    RunResult r = debug("U", {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "plain 1\r\n");
#endif
}

TEST_F(Cli, TemplateVarsPrintsTheDump) {
    // WIDTH is built from the argument: BASE=40 followed by a 0 gives 400. The dump lists the
    // variables in the order they were set, those of the command line first.
    pvtest::WriteFile(work.file("p.dat"), "[PROPERTY]\r\n#DEFINE WIDTH $(BASE)0\r\n#DEFINE EMPTY \"\"\r\n");
    RunResult r = plotvane({"template", "vars", work.file("p.dat"), "PROPERTY", "BASE=40"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "BASE=\"40\"\r\nWIDTH=\"400\"\r\nEMPTY=\"\"\r\n");

    // The second definition has no value and ends the run, so C is not reached. Unlike "template
    // run", the dump still prints what was set before the error.
    r = plotvane({"template", "vars", "-", "-"}, "#DEFINE A 1\r\n#DEFINE B\r\n#DEFINE C 3\r\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "A=\"1\"\r\n");
}

TEST_F(Cli, ChartDrawWritesImagesAndTheMap) {
    const std::string sample = "<XML><ROWS>Row Title<ROW>A</><ROW>B</></><COLS>Column Title<COL>1</><COL>2</></>"
                               "<DATA>Data Title<VALUE>2</><VALUE>4</><VALUE>5</><VALUE>10</></></>";
    pvtest::WriteFile(work.file("a.xml"), sample);
    pvtest::WriteFile(work.file("b.xml"), sample);
    // The picture goes to the file, which leaves standard output to the image map alone.
    RunResult r = plotvane({"chart", "draw", work.file("a.xml"), "--class", "pie chart", "--format", "svg", "-o",
                            work.file("a.svg"), "--map-href", "d.html", "--target", "_top"});
    EXPECT_EQ(r.status, 0) << r.err;
    // A match at position 0 means that the file starts with the XML declaration; rfind with this
    // start looks nowhere else.
    EXPECT_EQ(pvtest::ReadFile(work.file("a.svg")).rfind("<?xml", 0), 0u);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    EXPECT_NE(r.out.find("TARGET=\"_top\""), std::string::npos);

    // With more than one input the output is a folder. It need not exist, and the exact listing
    // below allows no other file in it.
    r = plotvane({"chart", "draw", work.file("a.xml"), work.file("b.xml"), "-o", work.file("many")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pvtest::ListFolder(work.file("many")), (std::vector<std::string>{"a.png", "b.png"}));
}

// The style document chooses the class and the look; --class still overrides its class.
TEST_F(Cli, ChartDrawTakesAStyleDocument) {
    pvtest::WriteFile(work.file("a.xml"), "<XML><ROWS>R<ROW>A</><ROW>B</></><COLS>C<COL>1</><COL>2</></>"
                                          "<DATA>D<VALUE>2</><VALUE>4</><VALUE>5</><VALUE>10</></></>");
    // A line chart: drawing a pie in a separate process trips the leak checker's own tracer in
    // the sanitizer build (dynamic thread-local storage of the loaded drawing library).
    pvtest::WriteFile(work.file("pie.xml"), "<XML>\r\n<CHART CLASS=\"LINE CHART\"/>\r\n<STYLES curveStyle=\"1\"/>\r\n</>\r\n");
    // Returns the set of shapes in the image map, each cut to four letters. They tell the chart
    // classes apart: points give circles, bars give rectangles.
    auto shapes = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"chart", "draw", work.file("a.xml"), "--style", work.file("pie.xml"),
                                         "-o", work.file("out.png"), "--map-href", "d.html"};
        args.insert(args.end(), more.begin(), more.end());
        RunResult r = plotvane(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::set<std::string> kinds;
        // The search restarts one character after the last match and ends at npos; at + 7 steps
        // over the search text to the value.
        for (size_t at = r.out.find("SHAPE=\""); at != std::string::npos; at = r.out.find("SHAPE=\"", at + 1))
            kinds.insert(r.out.substr(at + 7, 4));
        return kinds;
    };
    EXPECT_EQ(shapes({}), std::set<std::string>{"CIRC"});  // points
    // Extra arguments go behind the style document's, and the class named there must win over the
    // LINE CHART in the file.
    EXPECT_EQ(shapes({"--class", "bar chart"}), std::set<std::string>{"RECT"});

    // Clears the picture of the earlier runs, so that the final check speaks only about the run
    // with the missing style document.
    std::filesystem::remove(work.file("out.png"));
    RunResult r = plotvane({"chart", "draw", work.file("a.xml"), "--style", work.file("none.xml"), "-o", work.file("out.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("none.xml"), std::string::npos) << r.err;
    EXPECT_FALSE(pv::MiscModule::FileExists(work.file("out.png")));
}

TEST_F(Cli, ChartDrawRefusesBadInputAndWritesNothing) {
    pvtest::WriteFile(work.file("good.xml"), "<xml><cols/><rows/><data/></>");
    // The row is closed but "rows" is not, so the last end tag does not fit.
    pvtest::WriteFile(work.file("bad.xml"), "<xml><rows><row>A</></xml>");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{work.file("bad.xml")}, 1, "not a content document"},
        {{work.file("good.xml"), work.file("bad.xml")}, 1, "bad.xml"},
        {{work.file("good.xml"), "--class", "RADAR"}, 1, "Unknown chart class"},
        {{work.file("missing.xml")}, 1, "missing.xml"},
        {{work.file("good.xml"), "--format", "gif"}, 2, ""},
        {{work.file("good.xml"), "--width", "0"}, 2, ""},
    };
    // The output option is added last to every case. The path must stay free even when the first
    // of two inputs is good, so a run leaves nothing there unless it succeeds.
    for (Case& c : cases) {
        std::vector<std::string> args = {"chart", "draw"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", work.file("out.png")});
        RunResult r = plotvane(args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(pv::MiscModule::FileExists(work.file("out.png"))) << c.args[0];
    }
}

TEST_F(Cli, PageCommandsKeepControlsInThePage) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    std::string html = work.file("site/index.html");
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        return plotvane(args);
    };
    // Insert makes a page that does not exist, as other tests here rely on, but not the folder
    // around it.
    EXPECT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "Next", "LABEL=Next row", "ACTION=NEXTROW"}).status, 1)
        << "the page's folder does not exist yet";
    pvtest::WriteFile(html, "<html><body>\n<h1>Sales</h1>\n</body></html>\n");
    EXPECT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "Next", "LABEL=Next row", "ACTION=NEXTROW"}).status, 0);
    EXPECT_EQ(pv({"page", "insert", html, "--class", "snippet", "--id", "Mail", "--snippet", "MailLink",
                  "SUBJECT=Hello & bye"}).status, 0);
    // One line per control, in the order of insertion: class, name, width and height. No size was
    // given, so these are the defaults of the two classes.
    EXPECT_EQ(pv({"page", "list", html}).out, "button Next 100 30\nsnippet Mail 300 60\n");
    EXPECT_EQ(pv({"page", "get", html, "--id", "Next", "LABEL"}).out, "Next row\n");
    EXPECT_EQ(pv({"page", "set", html, "--id", "Mail", "ADDRESS=sales@example.com"}).status, 0);
    std::string text = pvtest::ReadFile(html);
    // Setting one key rebuilds the control's HTML at once, with the subject stored earlier. Blanks
    // and the ampersand in it are percent-encoded: "Hello & bye" becomes Hello%20%26%20bye.
    EXPECT_NE(text.find("mailto:sales@example.com?subject=Hello%20%26%20bye"), std::string::npos) << text;

    EXPECT_EQ(pv({"page", "render", html, "-o", work.file("site/out.html")}).status, 0);
    // Rendering a page that is up to date must give the same bytes, or every render would change
    // files for nothing.
    EXPECT_EQ(pvtest::ReadFile(work.file("site/out.html")), text);  // already current
    EXPECT_EQ(pv({"page", "get", html, "--id", "Nobody"}).status, 1);
    EXPECT_EQ(pv({"page", "set", html, "--id", "Mail", "NOEQUALS"}).status, 2);
    // A control that is not in the page is a failure of the work (1); an argument without an
    // equals sign or an unknown class is a refused command line (2).
    EXPECT_EQ(pv({"page", "insert", html, "--class", "slider", "--id", "S"}).status, 2);
    // A key the control does not define would be lost at the next read.
    RunResult unknown = pv({"page", "set", html, "--id", "Next", "LABEL=Go", "COLOUR=red"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("Control \"Next\" has no key \"COLOUR\"; its keys are: "), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("LABEL"), std::string::npos) << unknown.err;
    // Keys are matched with their case here: "label" is not LABEL.
    EXPECT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "B2", "label=Go"}).status, 2);
    // The text was read after the last successful edit, so this one comparison covers all the
    // refused commands since then.
    EXPECT_EQ(pvtest::ReadFile(html), text);
}

TEST_F(Cli, ChartControlsInPagesAndTheImageMethod) {
    // A copy of the installation: switching the method rewrites the chart template file.
    std::filesystem::copy(std::string(PV_SOURCE_DIR) + "/install", work.file("inst"), std::filesystem::copy_options::recursive);
    // Every command of this test works on the copy, so the change of method cannot reach the
    // source tree's installation.
    auto pv = [&](std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), {"--install", work.file("inst")});
        return plotvane(args, input);
    };
    pvtest::WriteFile(work.file("data.xml"), "<xml><rows><row>A</><row>B</></><cols><col>x</></><data><value>1</><value>2</></></>");
    std::string html = work.file("chart.html");
    // The later steps all ask about this control, so the test stops here if it cannot be made.
    ASSERT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "Sales", "--contents", work.file("data.xml"),
                  "--class-name", "LINE CHART", "BGIMAGE=sky.png"}).status, 0);
    EXPECT_EQ(pv({"page", "list", html}).out, "chart Sales 400 300\n");
    EXPECT_EQ(pv({"page", "get", html, "--id", "Sales", "BGIMAGE"}).out, "sky.png\n");
    RunResult markup = pv({"chart", "markup", html, "--id", "Sales"});
    // The markup starts with the warning line, closed by CR LF, and the control's opening marker
    // comes directly after it.
    EXPECT_EQ(markup.out.rfind("<!-- Warning: Do not modify the following line -->\r\n<!--PV3D", 0), 0u);
    // Draws from what the page stores for the control; the data file is not named again.
    EXPECT_EQ(pv({"chart", "image", html, "--id", "Sales", "--format", "svg", "-o", work.file("s.svg")}).status, 0);
    EXPECT_EQ(pvtest::ReadFile(work.file("s.svg")).rfind("<?xml", 0), 0u);
    EXPECT_EQ(pv({"chart", "tag", html, "--id", "Sales", "--src", "s.png"}).out, "<IMG SRC=\"s.png\" id=Sales name=Sales>\r\n");
    std::string page = pvtest::ReadFile(html);
    EXPECT_EQ(pv({"page", "render", html}).status, 0);
    // None of the chart commands above changed the page, and rendering finds it already up to
    // date.
    EXPECT_EQ(pvtest::ReadFile(html), page);

    EXPECT_EQ(pv({"chart", "method"}).out, "PV\n");
    EXPECT_EQ(pv({"chart", "method", "IS"}).status, 1);  // no terminal and no --yes: not confirmed
    // The refused change must leave the method as it was, not only return an error.
    EXPECT_EQ(pv({"chart", "method"}).out, "PV\n");
    // The child has no terminal to ask on, so the option takes the place of the answer.
    EXPECT_EQ(pv({"chart", "method", "IS", "--yes"}).status, 0);
    EXPECT_EQ(pv({"chart", "method"}).out, "IS\n");
    EXPECT_EQ(pv({"chart", "method", "XX"}).status, 2);
}

TEST_F(Cli, ImportTextPrintsTheDocumentExactly) {
    // The first line gives the column titles and the first field of each line the row title.
    // Region, standing in both, becomes the title of the rows, Q1 a column, North a row and 12 the
    // only value.
    pvtest::WriteFile(work.file("d.txt"), "\"Region\"\t\"Q1\"\n\"North\"\t12\n");
    RunResult r = plotvane({"import", "text", work.file("d.txt"), "--separator", "tab", "--qualifier", "double",
                            "--header", "--row-labels"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<xml><rows>Region<row>North</></><cols><col>Q1</></><data><value>12</></></xml>");
    r = plotvane({"import", "text", work.file("missing.csv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Cannot Import File: ", 0), 0u);
    // A separator is one character or a word such as "tab"; two characters are refused as a usage
    // error.
    EXPECT_EQ(plotvane({"import", "text", work.file("d.txt"), "--separator", "::"}).status, 2);

    // The import feeds a page's chart through a pipe.
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    std::string html = work.file("p.html");
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", html, "--class", "chart", "--id", "C1"}).status, 0);
    // The same text as above, captured as a shell pipe would pass it, is given to the page command
    // on standard input.
    std::string document = plotvane({"import", "text", work.file("d.txt"), "--separator", "tab", "--qualifier", "double",
                                     "--header", "--row-labels"}).out;
    EXPECT_EQ(plotvane({"--install", inst, "page", "set", html, "--id", "C1", "--contents", "-"}, document).status, 0);
    // The stored document must be unchanged; "page get" adds just the closing line break.
    EXPECT_EQ(plotvane({"--install", inst, "page", "get", html, "--id", "C1", "Contents"}).out, document + "\n");
    // The command line is correct here and the document is not, hence status 1 and not 2.
    EXPECT_EQ(plotvane({"--install", inst, "page", "set", html, "--id", "C1", "--contents", "-"}, "<xml>").status, 1);
}

TEST_F(Cli, ImportTextStreamsLargeFilesAndPipes) {
    // Large enough for the document to go out in many blocks.
    std::string text = "Region,Q1,Q2\r\n";
    // Mixes what the importer must handle: quoted fields, angle brackets in the data, and both
    // kinds of line end, CR LF on every fifth line. For i = 100 the line is R100,"3",<9> with CR
    // LF.
    for (int i = 0; text.size() < 3000000; ++i)
        text += "R" + std::to_string(i) + ",\"" + std::to_string(i % 97) + "\",<" + std::to_string(i % 13) + ">" +
                (i % 5 ? "\n" : "\r\n");
    pvtest::WriteFile(work.file("big.csv"), text);
    // Must describe the same reading as the flags below. The flags name no separator, so the comma
    // also has to be the command's default.
    pv::content::TextImportOptions options{',', '"', true, true};
    const std::string expected = *pvtest::ReferenceTextDocument(text, options);
    const std::vector<std::string> flags = {"--qualifier", "double", "--header", "--row-labels"};
    // The flags are the same in each run, so that file, pipe and faulty input differ only in where
    // the text comes from.
    auto import = [&](const std::string& file, const std::string& input = {}) {
        std::vector<std::string> args = {"import", "text", file};
        args.insert(args.end(), flags.begin(), flags.end());
        return plotvane(args, input);
    };
    RunResult r = import(work.file("big.csv"));
    EXPECT_EQ(r.status, 0);
    // Compared with EXPECT_TRUE on purpose: EXPECT_EQ would print both documents, megabytes of
    // text, on a failure.
    EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes, expected " << expected.size();
    // A pipe cannot be read once per part of the document, and still gives the same.
    r = import("/dev/stdin", text);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes, expected " << expected.size();

    // A line without its row label fails before anything is printed.
    pvtest::WriteFile(work.file("gap.csv"), text + "\n\nlast,1,2\n");
    // The bad line comes after three million good bytes. Empty output therefore shows that the
    // whole input is checked before the first block is written.
    r = import(work.file("gap.csv"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Cannot Import File: ", 0), 0u) << r.err;

    // Output that cannot be written fails the command.
    if (std::filesystem::exists("/dev/full")) {
        // The redirection needs a shell; the program and the file go in as $0 and $1, which spares
        // quoting them. Each write to /dev/full fails as if the disk were full, and the command
        // must notice that.
        r = pvtest::Run({"/bin/sh", "-c", "\"$0\" import text \"$1\" > /dev/full", PLOTVANE_BIN, work.file("big.csv")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("Cannot Import File: "), std::string::npos) << r.err;
    }
}

TEST_F(Cli, ImportSheetPrintsTheDocumentOrTheErrorAlone) {
    const std::string book = std::string(PV_TEST_DIR) + "/content/workbooks/sample.xlsx";
    // The corner is the last cell of the block, which starts at A1 when no origin is given. The
    // first row becomes the column titles x and y, and the second row the values 1 and 2.
    RunResult r = plotvane({"import", "sheet", book, "--sheet", "Third & last", "--corner", "B2", "--header"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<xml><rows><row></></><cols><col>x</><col>y</></><data><value>1</><value>2</></></>");
    // A number picks the sheet by its place, counted from 1 and with the empty sheet included, so
    // 3 is Squares. Without --header both cells of row 200 are values and the columns have no
    // titles.
    r = plotvane({"import", "sheet", book, "--sheet", "3", "--origin", "$A$200", "--corner", "B200"});
    EXPECT_EQ(r.out, "<xml><rows><row></></><cols><col></><col></></><data><value>200</><value>40000</></></>");
    EXPECT_EQ(plotvane({"import", "sheet", book, "--list-sheets"}).out, "Sales\nEmpty\nSquares\nThird & last\n");

    // The message is compared whole, so nothing else may appear on standard error, and standard
    // output must stay empty for a reader behind a pipe.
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
        EXPECT_EQ(r.err, f.err);
    }
    // The contents decide, not the file name: the .xls ending does not make this text a workbook.
    pvtest::WriteFile(work.file("notes.xls"), "not a workbook");
    r = plotvane({"import", "sheet", work.file("notes.xls")});
    EXPECT_EQ(r.err, work.file("notes.xls") + " is not a readable workbook: it is neither an .xls nor an .xlsx workbook\n");
}

// An installed tree finds its own template and run-time files: no --install, no setting.
TEST_F(Cli, AnInstalledTreeRunsWithoutASetting) {
    // A folder apart from the build and source trees, so that whatever is found there was really
    // installed.
    pvtest::TempDir prefix;
    RunResult install = pvtest::Run({PV_CMAKE, "--install", PV_BINARY_DIR, "--prefix", prefix.path()});
    // Without a complete installation none of the checks below would mean anything.
    ASSERT_EQ(install.status, 0) << install.err;
    const std::string lib = prefix.file("lib/plotvane/");
    for (const std::string& file : {lib + "DIAGRAM.DAT", lib + "BUTTON.DAT", lib + "SNIPPET.DAT", lib + "APPLET.DAT",
                                    lib + "runtime/plotvane.js", prefix.file("share/man/man1/plotvane.1.gz")})
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;

    // Runs the installed program, not the one from the build folder. It gets no --install, and the
    // fresh settings folder holds no path, so it must find its files from its own place.
    auto installed = [&](std::vector<std::string> args) {
        args.insert(args.begin(), prefix.file("bin/plotvane"));
        return pvtest::Run(args, {}, {{"XDG_CONFIG_HOME", config.path()}});
    };
    const std::string html = work.file("p.html");
    RunResult r = installed({"page", "insert", html, "--class", "chart", "--id", "Sales"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = installed({"page", "insert", html, "--class", "button", "--id", "Next", "LABEL=Next"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = pvtest::ReadFile(html);
    EXPECT_NE(text.find("class=\"pv-chart\""), std::string::npos) << text;
    // When a template file is not found, the template engine writes a comment with these words
    // into its result, and the page could look finished at a glance.
    EXPECT_EQ(text.find("NO TEMPLATE FILE"), std::string::npos) << text;
    EXPECT_EQ(installed({"page", "render", html}).status, 0);
    // The workbook readers, loaded on demand, lie beside the library too.
    r = installed({"import", "sheet", std::string(PV_TEST_DIR) + "/content/workbooks/sample.xlsx", "--list-sheets"});
    EXPECT_EQ(r.out, "Sales\nEmpty\nSquares\nThird & last\n") << r.err;

    // The wizard finds the run-time and the sample pages installed beside it.
    if (std::filesystem::exists(prefix.file("bin/PVW3D"))) {
        // The wizard is to create its site in a web folder of its own; --batch runs it without a
        // person answering.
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
    // NOKEY would be refused with status 2 if the keys were checked first. Status 1 shows that the
    // missing template is noticed earlier.
    for (std::vector<std::string> args : {std::vector<std::string>{"page", "insert", html, "--class", "button", "--id", "B2"},
                                          {"page", "set", html, "--id", "Next", "NOKEY=1"},
                                          {"page", "render", html}}) {
        r = installed(args);
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_NE(r.err.find("its template file BUTTON.DAT is in none of "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(lib), std::string::npos) << r.err;
    }
    // Not one of the three failed commands may have touched the page, which still holds a button
    // made with the template now gone.
    EXPECT_EQ(pvtest::ReadFile(html), text);
    r = installed({"template", "run", "BUTTON.DAT", "TEMPLATE"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<!-- ERROR: NO TEMPLATE FILE BUTTON.DAT-->\r\n");
}

TEST_F(Cli, PageRenderTakesManyPagesAndFoldersOfThem) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        return plotvane(args);
    };
    const std::string made = work.file("made.html");
    // The only page made by the command; all the others are cut from its text.
    ASSERT_EQ(pv({"page", "insert", made, "--class", "button", "--id", "Next", "LABEL=Next row"}).status, 0);
    const std::string rendered = pvtest::ReadFile(made);
    // Marks the control's HTML: from is the first character behind the opening marker, whose end
    // is three characters long, and to is where the end marker begins.
    size_t from = rendered.find("-->") + 3, to = rendered.find("<!--plotvane:end");
    // Between intact markers stands outdated HTML, which a render must replace. The text is cut
    // before the end marker for the damaged page, so its control has no end.
    const std::string stale = rendered.substr(0, from) + "old text" + rendered.substr(to);
    const std::string damaged = rendered.substr(0, to);
    const std::string site = work.file("site"), single = work.file("single.html");
    // The same outdated text goes into a file that is no page by its name, and into one with the
    // ending in capitals.
    for (const std::string& page : {site + "/a.html", site + "/sub/b.HTM", site + "/notes.txt", single})
        pvtest::WriteFile(page, stale);
    pvtest::WriteFile(site + "/sub/c.html", damaged);

    // The folder is noticed before any work is done: "single" comes first on the command line and
    // still stays outdated.
    RunResult r = pv({"page", "render", single, site});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "plotvane: \"" + site + "\" is a folder (--recursive renders the pages in it)\n");
    // One output file cannot take two pages, so this is a usage error and the file is not created.
    r = pv({"page", "render", single, site + "/a.html", "-o", work.file("out.html")});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(work.file("out.html")));
    EXPECT_EQ(pvtest::ReadFile(single), stale);

    // Without a terminal there is no progress line: the failure alone on standard error.
    r = pv({"page", "render", "--recursive", "--jobs", "2", site, single});
    EXPECT_EQ(r.status, 1);
    // The three are a.html, b.HTM in the subfolder and the page named on its own. The damaged page
    // is counted as failed and does not keep the others from being written.
    EXPECT_EQ(r.out, "Rendered 3 pages, 1 failed\n");
    EXPECT_EQ(r.err, "plotvane: " + site + "/sub/c.html, line 8: control \"Next\" has no end marker (error 5 in page)\n");
    // Every good page must again equal the text that insert produced, so rendering restored the
    // control exactly.
    for (const std::string& page : {site + "/a.html", site + "/sub/b.HTM", single}) EXPECT_EQ(pvtest::ReadFile(page), rendered) << page;
    EXPECT_EQ(pvtest::ReadFile(site + "/sub/c.html"), damaged);
    EXPECT_EQ(pvtest::ReadFile(site + "/notes.txt"), stale) << "only pages are taken from folders";

    // The option also accepts plain files. Both are already up to date and are still counted as
    // rendered.
    r = pv({"page", "render", "-r", site + "/sub/b.HTM", site + "/a.html"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Rendered 2 pages, 0 failed\n");
}

namespace {

// Runs COMMAND (its arguments, with $i for 1 to COUNT) COUNT times at once; prints the runs that failed.
std::string RunAtOnce(const std::string& configHome, int count, const std::string& arguments) {
    // Each run goes to the background and "wait" keeps the shell until the last has ended. The
    // programs' own output is dropped, so an empty result means that all runs succeeded. The
    // arguments are pasted in without quotes so that the shell fills in $i; a value in them must
    // therefore contain no blanks.
    std::string script = "for i in $(seq 1 " + std::to_string(count) + "); do \"$0\" " + arguments +
                         " >/dev/null 2>&1 || echo \"run $i failed\" & done; wait";
    return pvtest::Run({"/bin/sh", "-c", script, PLOTVANE_BIN}, {}, {{"XDG_CONFIG_HOME", configHome}}).out;
}

// The value a control stored in the page for a key (its property store, as the page keeps it).
std::string StoredValue(const std::string& page, const std::string& id, const std::string& key) {
    // Reads the stored properties and not the HTML made from them. The two texts in brackets tell
    // a control without the key from a page without the control.
    for (const pv::page::Span& span : pv::page::FindSpans(pvtest::ReadFile(page), page)) {
        if (span.id != id) continue;
        pv::MemoryPropertyStore store;
        store.fromBytes(span.properties);
        return store.ReadProperty(key, "(absent)");
    }
    return "(no control)";
}

} // namespace

// Every command that reads and rewrites a page or the settings file holds its lock throughout,
// so that edits made at once all stay.
TEST_F(Cli, EditsMadeAtOnceAllSurvive) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string html = work.file("page.html");
    pvtest::WriteFile(html, "<html><body>\n</body></html>\n");
    // The buttons are made one after the other, so that the parallel part below starts from a
    // known page.
    for (int i = 1; i <= 20; ++i)
        ASSERT_EQ(plotvane({"--install", inst, "page", "insert", html, "--class", "button", "--id", "B" + std::to_string(i)})
                      .status,
                  0);
    // Twenty processes each change a different button in the same file. If one read the page
    // before another wrote it and saved afterwards, the other's label would be gone.
    EXPECT_EQ(RunAtOnce(config.path(), 20, "--install " + inst + " page set " + html + " --id B$i LABEL=Label$i"), "");
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(StoredValue(html, "B" + std::to_string(i), "LABEL"), "Label" + std::to_string(i)) << i;

    // The same contest for the settings file, which twenty runs create and extend together.
    EXPECT_EQ(RunAtOnce(config.path(), 20, "config set Parallel Key$i Value$i"), "");
    const std::string settings = pvtest::ReadFile(config.file("PlotvaneDTC/settings.ini"));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(pv::IniText::Lookup(settings, "Parallel", "Key" + std::to_string(i)), "Value" + std::to_string(i)) << i;
    // Lock and temporary files in the page's folder would show up here.
    EXPECT_EQ(pvtest::ListFolder(work.path()), std::vector<std::string>{"page.html"}) << "no temporary file is left";
}

// A page or settings file kept elsewhere through a symbolic link is changed where it lies; the
// link stays. Files their owner may not write are refused, and stay as they are.
TEST_F(Cli, LinkedFilesAreWrittenThroughAndReadOnlyOnesRefused) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    // The link is relative, so it is resolved from its own folder, the work folder, and leads to
    // site/real.html.
    const std::string real = work.file("site/real.html"), link = work.file("link.html");
    pvtest::WriteFile(real, "<html><body>\n</body></html>\n");
    std::filesystem::create_symlink("site/real.html", link);
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", link, "--class", "button", "--id", "B1"}).status, 0);
    ASSERT_EQ(plotvane({"--install", inst, "page", "set", link, "--id", "B1", "LABEL=Linked"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Read from the real file: an edit that had replaced the link would have left this one without
    // the button.
    EXPECT_EQ(StoredValue(real, "B1", "LABEL"), "Linked");

    pvtest::WriteFile(work.file("dotfiles/plotvane.ini"), "[Default]\nPATH=/old\n");
    std::filesystem::create_directories(config.file("PlotvaneDTC"));
    // The link has to be in place before the first "config set", which would otherwise make a
    // plain file there.
    std::filesystem::create_symlink(work.file("dotfiles/plotvane.ini"), config.file("PlotvaneDTC/settings.ini"));
    ASSERT_EQ(plotvane({"config", "set", "Default", "PATH", "/new"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(config.file("PlotvaneDTC/settings.ini")));
    // Only the value changed; the section, the key and the plain line feeds stay as the owner
    // wrote them.
    EXPECT_EQ(pvtest::ReadFile(work.file("dotfiles/plotvane.ini")), "[Default]\nPATH=/new\n");

    ::chmod(real.c_str(), 0444);
    ::chmod(work.file("dotfiles/plotvane.ini").c_str(), 0444);
    // Taken after the last allowed edit, to compare with once the refused commands have run.
    const std::string page = pvtest::ReadFile(real);
    struct Case {
        std::vector<std::string> args;
        // The file the message must name. The second command is given the link, and the third no
        // file at all, yet both have to report the real file, since that is the one whose mode
        // must be changed.
        std::string file;
    } cases[] = {
        {{"--install", inst, "page", "set", real, "--id", "B1", "LABEL=x"}, real},
        {{"--install", inst, "page", "render", link}, real},
        {{"config", "set", "Default", "PATH", "/x"}, work.file("dotfiles/plotvane.ini")},
    };
    for (const Case& c : cases) {
        RunResult r = plotvane(c.args);
        EXPECT_EQ(r.status, 1) << c.args[2];
        EXPECT_NE(r.err.find("\"" + c.file + "\""), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(": the file is read-only (mode 0444)"), std::string::npos) << r.err;
    }
    EXPECT_EQ(pvtest::ReadFile(real), page);
    EXPECT_EQ(pvtest::ReadFile(work.file("dotfiles/plotvane.ini")), "[Default]\nPATH=/new\n");
}

// One rule for a damaged span: every command that reads the page names the page and the line,
// exits with 1 and writes nothing, whichever control it was asked about.
TEST_F(Cli, EveryCommandReportsADamagedSpanAlike) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string made = work.file("made.html");
    pvtest::WriteFile(made, "<html><body>\n</body></html>\n");
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", made, "--class", "button", "--id", "Bad"}).status, 0);
    // The chart comes second on purpose: most commands below ask for this undamaged control, with
    // the damaged one in front of it.
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", made, "--class", "chart", "--id", "Good"}).status, 0);
    const std::string good = pvtest::ReadFile(made);
    // Changes the first match in a fresh copy of the good page, which lies in the button because
    // that was inserted first. If the text were not found, replace would throw, so a case cannot
    // run on an undamaged page unnoticed.
    auto replacedOnce = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const std::string script = "<img src=x onerror=alert(1)>";
    // Four kinds of damage in the opening marker: the start of the property data, the class, the
    // name and the size. Zero is just below the smallest width allowed.
    struct Damage {
        std::string text, reason;
    } damages[] = {
        {replacedOnce("props=\"5056", "props=\"0056"), "the property data of control \"Bad\" is damaged: Damaged "
                                                      "property data: it does not start with PVPB1"},
        {replacedOnce("class=\"button\"", "class=\"slider\""), "unknown control class \"slider\""},
        {replacedOnce("id=\"Bad\"", "id=\"" + script + "\""),
         "the control name \"" + script + "\" is not letters, digits and _ (not starting with a digit)"},
        {replacedOnce("width=\"100\"", "width=\"0\""),
         "the width \"0\" of control \"Bad\" is no size in pixels (1 to 32767, without leading zeros)"},
    };
    const std::string page = work.file("page.html");
    // The good control, a new one or the whole page: whichever is asked for, the damage has to
    // stop the command.
    const std::vector<std::vector<std::string>> commands = {
        {"page", "list", page},
        {"page", "get", page, "--id", "Good"},
        {"page", "set", page, "--id", "Good", "BGIMAGE=x.png"},
        {"page", "insert", page, "--class", "button", "--id", "Other"},
        {"page", "render", page},
        {"page", "render", page, "-o", work.file("out.html")},
        {"page", "render", page, made},
        {"chart", "markup", page, "--id", "Good"},
        {"chart", "tag", page, "--id", "Good", "--src", "g.png"},
        {"chart", "image", page, "--id", "Good", "-o", work.file("g.png")},
    };
    for (const Damage& d : damages) {
        pvtest::WriteFile(page, d.text);
        const std::string line = std::to_string(1 + std::count(d.text.begin(), d.text.begin() + d.text.find("<!--"), '\n'));
        const std::string reported = "plotvane: " + page + ", line " + line + ": " + d.reason + " (error 5 in page)\n";
        // Takes a copy of the arguments, because --install is put in front for each damage again.
        for (std::vector<std::string> args : commands) {
            args.insert(args.begin(), {"--install", inst});
            RunResult r = plotvane(args);
            // Names the command in a failure message. The number of arguments tells the three
            // forms of "page render" apart: 5, 7 and 6.
            const std::string command = args[2] + " " + args[3] + " " + std::to_string(args.size());
            EXPECT_EQ(r.status, 1) << command;
            // The damaged name is quoted in the error, but must not get into the output, which may
            // be used as HTML.
            EXPECT_EQ(r.out.find("onerror"), std::string::npos) << command;
            EXPECT_NE(r.err.find(reported), std::string::npos) << command << "\n" << r.err;
            EXPECT_EQ(pvtest::ReadFile(page), d.text) << command;
        }
        // Output files count as well: neither a rendered copy nor a picture may come from a
        // damaged page.
        EXPECT_FALSE(std::filesystem::exists(work.file("out.html")));
        EXPECT_FALSE(std::filesystem::exists(work.file("g.png")));
    }
}

// Values and contents typed in a UTF-8 terminal keep every character: the page holds the code
// page's bytes and references, and shows them to a person in the terminal's character set again.
TEST_F(Cli, PageValuesAreTakenAndShownInTheTerminalsCharacterSet) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string html = work.file("page.html");
    // LC_ALL overrides the other locale variables, so the character set of the terminal is the one
    // given here, wherever the tests run.
    auto run = [&](std::vector<std::string> args, const std::string& locale, const std::string& input = {}) {
        args.insert(args.begin(), {PLOTVANE_BIN, "--install", inst});
        return pvtest::Run(args, input, {{"XDG_CONFIG_HOME", config.path()}, {"LC_ALL", locale}});
    };
    ASSERT_EQ(run({"page", "insert", html, "--class", "chart", "--id", "C"}, "C.UTF-8").status, 0);
    // The literal is split before "d" because that letter is a hex digit and would be read as part
    // of the escape.
    const std::string typed = "\xe6\x9d\xb1\xe4\xba\xac Z\xc3\xbcrich & \xc5\x81\xc3\xb3" "d\xc5\xba";  // 東京 Zürich & Łódź
    ASSERT_EQ(run({"page", "set", html, "--id", "C", "MENU=" + typed}, "C.UTF-8").status, 0);
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "MENU"}, "C.UTF-8").out, typed + "\n");
    // What the page really holds. The code page has a byte for ü (FC) and ó (F3); characters it
    // lacks become numeric references, such as 321 for Ł.
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "MENU", "--raw"}, "C.UTF-8").out,
              "&#26481;&#20140; Z\xfcrich & &#321;\xf3" "d&#378;\n");
    // A terminal of no UTF-8 passes bytes as they are, both ways.
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "MENU"}, "C").out, "&#26481;&#20140; Z\xfcrich & &#321;\xf3" "d&#378;\n");

    // Contents on standard input: UTF-8 is converted; what the importers print (windows-1252) is not.
    const std::string utf8Document = "<xml><rows><row>\xe6\x9d\xb1\xe4\xba\xac</></><cols><col>Z\xc3\xbcrich</></>"
                                     "<data><value>1</></></xml>";
    // The document arrives as UTF-8 and must be stored like the typed value: the ü as one byte,
    // the two Japanese characters as references.
    ASSERT_EQ(run({"page", "set", html, "--id", "C", "--contents", "-"}, "C.UTF-8", utf8Document).status, 0);
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "Contents", "--raw"}, "C.UTF-8").out,
              "<xml><rows><row>&#26481;&#20140;</></><cols><col>Z\xfcrich</></><data><value>1</></></xml>\n");
    // A byte FC does not occur in UTF-8, so this text can be told from the one above. Converting
    // it would spoil the ü; it must come back byte for byte.
    const std::string imported = "<xml><rows><row>Z\xfcrich</></><cols><col>Q</></><data><value>1</></></xml>";
    ASSERT_EQ(run({"page", "set", html, "--id", "C", "--contents", "-"}, "C.UTF-8", imported).status, 0);
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "Contents", "--raw"}, "C.UTF-8").out, imported + "\n");
}
