// Controls kept inside HTML pages by the page commands: insert, set, get, list and render, under the page's lock, through links, with damaged spans and the terminal's character set.

#include "base/Charsets.h"
#include "cli/CliFixture.h"
#include "controls/page/PageMarkup.h"
#include "platform/IniText.h"
#include "platform/MemoryPropertyStore.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

using pvtest::RunResult;
using pvtest::Cli;

namespace {

// Runs COMMAND (its arguments, with $i for 1 to COUNT) COUNT times at once; prints the runs that failed.
std::string RunAtOnce(const std::string& configHome, int count, const std::string& arguments) {
    // The shell sees the arguments unquoted, so it splits them into words and replaces $i with the
    // run's number. Each run goes to the background and wait holds the script until the last has
    // ended. Only failed runs print a line, so an empty result means that all succeeded.
    std::string script = "for i in $(seq 1 " + std::to_string(count) + "); do \"$0\" " + arguments +
                         " >/dev/null 2>&1 || echo \"run $i failed\" & done; wait";
    return pvtest::Run({"/bin/sh", "-c", script, PLOTVANE_BIN}, {}, {{"XDG_CONFIG_HOME", configHome}}).out;
}

// The value a control stored in the page for a key (its property store, as the page keeps it).
std::string StoredValue(const std::string& page, const std::string& id, const std::string& key) {
    // The file is parsed in the test's own process and not through the get command, so the answer
    // is what the page really holds. The two fallback texts tell a missing key from a missing
    // control.
    for (const pv::page::Span& span : pv::page::FindSpans(pvtest::ReadFile(page), page)) {
        if (span.id != id) continue;
        pv::MemoryPropertyStore store;
        store.fromBytes(span.properties);
        return store.ReadProperty(key, "(absent)");
    }
    return "(no control)";
}

} // namespace

TEST_F(Cli, PageCommandsKeepControlsInThePage) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    std::string html = work.file("site/index.html");
    // The lambda puts the install option before the command words. It takes the arguments by value
    // because it changes them.
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        return plotvane(args);
    };
    // The insert does not create the page's folder. The same command succeeds further down, once
    // WriteFile has made the page and its folder.
    EXPECT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "Next", "LABEL=Next row", "ACTION=NEXTROW"}).status, 1)
        << "the page's folder does not exist yet";
    pvtest::WriteFile(html, "<html><body>\n<h1>Sales</h1>\n</body></html>\n");
    EXPECT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "Next", "LABEL=Next row", "ACTION=NEXTROW"}).status, 0);
    EXPECT_EQ(pv({"page", "insert", html, "--class", "snippet", "--id", "Mail", "--snippet", "MailLink",
                  "SUBJECT=Hello & bye"}).status, 0);
    // A line of the listing gives class, name, width and height, in the order of the page. No size
    // was passed, so these are the sizes the two classes start with.
    EXPECT_EQ(pv({"page", "list", html}).out, "button Next 100 30\nsnippet Mail 300 60\n");
    EXPECT_EQ(pv({"page", "get", html, "--id", "Next", "LABEL"}).out, "Next row\n");
    EXPECT_EQ(pv({"page", "set", html, "--id", "Mail", "ADDRESS=sales@example.com"}).status, 0);
    std::string text = pvtest::ReadFile(html);
    // The subject given at the insert survives a set that names only the address, and the link is
    // written anew from both. In the link a space becomes %20 and the ampersand %26, so it cannot
    // be read as the start of another parameter.
    EXPECT_NE(text.find("mailto:sales@example.com?subject=Hello%20%26%20bye"), std::string::npos) << text;

    EXPECT_EQ(pv({"page", "render", html, "-o", work.file("site/out.html")}).status, 0);
    EXPECT_EQ(pvtest::ReadFile(work.file("site/out.html")), text);  // already current
    // A control that is not on the page gives status 1. An assignment without an equals sign or an
    // unknown class is a wrong argument and gives 2.
    EXPECT_EQ(pv({"page", "get", html, "--id", "Nobody"}).status, 1);
    EXPECT_EQ(pv({"page", "set", html, "--id", "Mail", "NOEQUALS"}).status, 2);
    EXPECT_EQ(pv({"page", "insert", html, "--class", "slider", "--id", "S"}).status, 2);
    // A key the control does not define would be lost at the next read.
    RunResult unknown = pv({"page", "set", html, "--id", "Next", "LABEL=Go", "COLOUR=red"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("Control \"Next\" has no key \"COLOUR\"; its keys are: "), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("LABEL"), std::string::npos) << unknown.err;
    // Keys are matched by case, so label is not LABEL.
    EXPECT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "B2", "label=Go"}).status, 2);
    EXPECT_EQ(pvtest::ReadFile(html), text);

    // Values the template lists are refused when they are none of them, naming those there are.
    const struct {
        std::vector<std::string> args;
        std::string said;
    } refused[] = {
        {{"page", "set", html, "--id", "Next", "ACTION=FOO"}, "\"FOO\" is no value of ACTION; it takes REFRESH, NEXTROW"},
        {{"page", "insert", html, "--class", "chart", "--id", "Pie", "--class-name", "DONUT CHART"},
         "\"DONUT CHART\" is no chart class; the classes are BAR CHART"},
        {{"page", "insert", html, "--class", "chart", "--id", "Pic", "DISPLAYAS=PICTURE"}, "it takes APPLET, IMAGE"},
    };
    for (const auto& r : refused) {
        RunResult run = pv(r.args);
        EXPECT_EQ(run.status, 2) << r.said;
        EXPECT_NE(run.err.find(r.said), std::string::npos) << run.err;
    }
    EXPECT_EQ(pvtest::ReadFile(html), text);
    // This set goes through and changes the page, so it has to come after the last comparison with
    // the saved text.
    RunResult lonely = pv({"page", "set", html, "--id", "Next", "CHARTID=Nowhere"});
    EXPECT_EQ(lonely.status, 0) << "the chart may come next";
    EXPECT_NE(lonely.err.find("warning: button \"Next\" drives the chart \"Nowhere\", which is not on the page"), std::string::npos)
        << lonely.err;
}

TEST_F(Cli, ChartControlsInPagesAndTheImageMethod) {
    // A copy of the installation: switching the method rewrites the chart template file.
    std::filesystem::copy(std::string(PV_SOURCE_DIR) + "/install", work.file("inst"), std::filesystem::copy_options::recursive);
    auto pv = [&](std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), {"--install", work.file("inst")});
        return plotvane(args, input);
    };
    pvtest::WriteFile(work.file("data.xml"), "<xml><rows><row>A</><row>B</></><cols><col>x</></><data><value>1</><value>2</></></>");
    std::string html = work.file("chart.html");
    // A CSV file is no content document: the message says how to make one.
    pvtest::WriteFile(work.file("data.csv"), "Region,Q1\nEast,3\n");
    // The refused insert uses the same page and name as the good one that follows. The listing
    // further down shows one control, so the failed attempt left nothing behind.
    RunResult csv = pv({"page", "insert", html, "--class", "chart", "--id", "Sales", "--contents", work.file("data.csv")});
    EXPECT_EQ(csv.status, 1);
    EXPECT_NE(csv.err.find("\"plotvane import text FILE\""), std::string::npos) << csv.err;
    ASSERT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "Sales", "--contents", work.file("data.xml"),
                  "--class-name", "LINE CHART", "BGIMAGE=sky.png"}).status, 0);
    EXPECT_EQ(pv({"page", "list", html}).out, "chart Sales 400 300\n");
    EXPECT_EQ(pv({"page", "get", html, "--id", "Sales", "BGIMAGE"}).out, "sky.png\n");
    RunResult markup = pv({"chart", "markup", html, "--id", "Sales"});
    // Only the start of the markup is compared, because what follows depends on the control's
    // stored data.
    EXPECT_EQ(markup.out.rfind("<!-- Warning: Do not modify the following line -->\r\n<!--PV3D", 0), 0u);
    EXPECT_EQ(pv({"chart", "image", html, "--id", "Sales", "--format", "svg", "-o", work.file("s.svg")}).status, 0);
    EXPECT_EQ(pvtest::ReadFile(work.file("s.svg")).rfind("<?xml", 0), 0u);
    // With no format given the picture is a PNG, and a dash as output sends its bytes to standard
    // output. The string is the start of the PNG signature.
    EXPECT_EQ(pv({"chart", "image", html, "--id", "Sales", "-o", "-"}).out.rfind("\x89PNG", 0), 0u);
    EXPECT_EQ(pv({"chart", "tag", html, "--id", "Sales", "--src", "s.png"}).out, "<IMG SRC=\"s.png\" id=Sales name=Sales>\r\n");
    std::string page = pvtest::ReadFile(html);
    // Without an output option the page is rendered in place. The insert had already left the
    // markup current, so the bytes must not change.
    EXPECT_EQ(pv({"page", "render", html}).status, 0);
    EXPECT_EQ(pvtest::ReadFile(html), page);

    EXPECT_EQ(pv({"chart", "method"}).out, "PV\n");
    // The method is read again after this refusal: an unconfirmed switch must leave PV in force,
    // and only the run with --yes changes it to IS. An unknown method is a wrong argument, status
    // 2.
    EXPECT_EQ(pv({"chart", "method", "IS"}).status, 1);  // no terminal and no --yes: not confirmed
    EXPECT_EQ(pv({"chart", "method"}).out, "PV\n");
    EXPECT_EQ(pv({"chart", "method", "IS", "--yes"}).status, 0);
    EXPECT_EQ(pv({"chart", "method"}).out, "IS\n");
    EXPECT_EQ(pv({"chart", "method", "XX"}).status, 2);
}

TEST_F(Cli, PageRenderTakesManyPagesAndFoldersOfThem) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        return plotvane(args);
    };
    const std::string made = work.file("made.html");
    ASSERT_EQ(pv({"page", "insert", made, "--class", "button", "--id", "Next", "LABEL=Next row"}).status, 0);
    const std::string rendered = pvtest::ReadFile(made);
    // The first position is just behind the comment that opens the control, the second is the
    // start of its end marker, and the rendered markup lies between them. This relies on the
    // control's marker being the first comment in the new page.
    size_t from = rendered.find("-->") + 3, to = rendered.find("<!--plotvane:end");
    // The stale page keeps both markers and the stored properties but has old text for markup, so
    // a render must bring back exactly the page that was made. The damaged one is cut off before
    // the end marker.
    const std::string stale = rendered.substr(0, from) + "old text" + rendered.substr(to);
    const std::string damaged = rendered.substr(0, to);
    const std::string line = std::to_string(1 + std::count(rendered.begin(), rendered.begin() + rendered.find("<!--plotvane:control"), '\n'));
    const std::string site = work.file("site"), single = work.file("single.html");
    // The four copies cover a page in the folder, one in a subfolder with its extension in
    // capitals, a file that is no page and a page outside the folder.
    for (const std::string& page : {site + "/a.html", site + "/sub/b.HTM", site + "/notes.txt", single})
        pvtest::WriteFile(page, stale);
    pvtest::WriteFile(site + "/sub/c.html", damaged);

    // The folder comes second, yet the page named before it must stay stale, as checked below: the
    // arguments are examined before the first page is written. The same holds for one output file
    // given for two pages.
    RunResult r = pv({"page", "render", single, site});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "plotvane: \"" + site + "\" is a folder (--recursive renders the pages in it)\n");
    r = pv({"page", "render", single, site + "/a.html", "-o", work.file("out.html")});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(std::filesystem::exists(work.file("out.html")));
    EXPECT_EQ(pvtest::ReadFile(single), stale);

    // Without a terminal there is no progress line: the failure alone on standard error.
    r = pv({"page", "render", "--recursive", "--jobs", "2", site, single});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Rendered 3 pages, 1 failed\n");
    EXPECT_EQ(r.err, "plotvane: " + site + "/sub/c.html, line " + line + ": control \"Next\" has no end marker\n");
    r = pv({"--verbose", "page", "render", site + "/sub/c.html"});
    EXPECT_EQ(r.err, "plotvane: " + site + "/sub/c.html, line " + line + ": control \"Next\" has no end marker (error 5 in page)\n")
        << "with --verbose, the number and source a script may test";
    // The rendered pages must match the page first made byte for byte, whichever of the two jobs
    // wrote them.
    for (const std::string& page : {site + "/a.html", site + "/sub/b.HTM", single}) EXPECT_EQ(pvtest::ReadFile(page), rendered) << page;
    EXPECT_EQ(pvtest::ReadFile(site + "/sub/c.html"), damaged);
    EXPECT_EQ(pvtest::ReadFile(site + "/notes.txt"), stale) << "only pages are taken from folders";

    // Pages that are current already still count as rendered, and plain files may be named along
    // with the recursive option.
    r = pv({"page", "render", "-r", site + "/sub/b.HTM", site + "/a.html"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Rendered 2 pages, 0 failed\n");
}

TEST_F(Cli, EditsMadeAtOnceAllSurvive) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string html = work.file("page.html");
    pvtest::WriteFile(html, "<html><body>\n</body></html>\n");
    // The controls are inserted one after the other, so that in the parallel part each run changes
    // a control of its own and no two runs compete for one value.
    for (int i = 1; i <= 20; ++i)
        ASSERT_EQ(plotvane({"--install", inst, "page", "insert", html, "--class", "button", "--id", "B" + std::to_string(i)})
                      .status,
                  0);
    // Run 7 sets the label of B7 to Label7, and all twenty rewrite the same file. Without a lock
    // held from reading to writing, a later writer would put back its older copy and lose the
    // others' labels, although every run reported success.
    EXPECT_EQ(RunAtOnce(config.path(), 20, "--install " + inst + " page set " + html + " --id B$i LABEL=Label$i"), "");
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(StoredValue(html, "B" + std::to_string(i), "LABEL"), "Label" + std::to_string(i)) << i;

    // The settings file meets the same race, with twenty keys in one section.
    EXPECT_EQ(RunAtOnce(config.path(), 20, "config set Parallel Key$i Value$i"), "");
    const std::string settings = pvtest::ReadFile(config.file("PlotvaneDTC/settings.ini"));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(pv::IniText::Lookup(settings, "Parallel", "Key" + std::to_string(i)), "Value" + std::to_string(i)) << i;
    // The folder must hold the page and nothing else, so a lock file left beside the page would
    // fail this as well.
    EXPECT_EQ(pvtest::ListFolder(work.path()), std::vector<std::string>{"page.html"}) << "no temporary file is left";
}

TEST_F(Cli, LinkedFilesAreWrittenThroughAndReadOnlyOnesRefused) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string real = work.file("site/real.html"), link = work.file("link.html");
    pvtest::WriteFile(real, "<html><body>\n</body></html>\n");
    // A relative target is resolved from the link's own folder, so it names the real page in the
    // site folder.
    std::filesystem::create_symlink("site/real.html", link);
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", link, "--class", "button", "--id", "B1"}).status, 0);
    ASSERT_EQ(plotvane({"--install", inst, "page", "set", link, "--id", "B1", "LABEL=Linked"}).status, 0);
    // Renaming a new file over the link's name would leave a regular file there and the real page
    // unchanged. This line and the next rule out both.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(StoredValue(real, "B1", "LABEL"), "Linked");

    pvtest::WriteFile(work.file("dotfiles/plotvane.ini"), "[Default]\nPATH=/old\n");
    // Creating a link does not create the folders above it, so the settings folder is made first.
    std::filesystem::create_directories(config.file("PlotvaneDTC"));
    std::filesystem::create_symlink(work.file("dotfiles/plotvane.ini"), config.file("PlotvaneDTC/settings.ini"));
    ASSERT_EQ(plotvane({"config", "set", "Default", "PATH", "/new"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(config.file("PlotvaneDTC/settings.ini")));
    EXPECT_EQ(pvtest::ReadFile(work.file("dotfiles/plotvane.ini")), "[Default]\nPATH=/new\n");

    ::chmod(real.c_str(), 0444);
    ::chmod(work.file("dotfiles/plotvane.ini").c_str(), 0444);
    const std::string page = pvtest::ReadFile(real);
    // The file is the one the error must name. For the render through the link that is the real
    // page and not the link, since the real page carries the mode.
    struct Case {
        std::vector<std::string> args;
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
    // A refused write leaves the content alone, both in the page and in the settings.
    EXPECT_EQ(pvtest::ReadFile(real), page);
    EXPECT_EQ(pvtest::ReadFile(work.file("dotfiles/plotvane.ini")), "[Default]\nPATH=/new\n");
}

// A FIFO or a device named as a page is refused at once, never waited on nor replaced; a page
// rendered to standard output leaves its file as it was and has its pictures beside it.
TEST_F(Cli, APageThatIsNoRegularFileIsRefusedAndOneCanBePrinted) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        return plotvane(args);
    };
    // Opening a FIFO to read normally waits until a writer opens it, so a command that did so
    // would hang the test here. The null device fails differently: it reads as empty and could
    // pass for an empty page.
    ASSERT_EQ(::mkfifo(work.file("fifo.html").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/null", work.file("null.html"));
    struct Case {
        std::string page, kind;
    } pages[] = {{work.file("fifo.html"), "a FIFO (named pipe)"},
                 {work.file("null.html"), "a character device"}};
    for (const Case& c : pages) {
        // The first entry spells out its type because the loop takes the element type of the
        // braced list from it; the other entries are then converted to that type.
        for (std::vector<std::string> command :
             {std::vector<std::string>{"page", "list", c.page},
              {"page", "get", c.page, "--id", "B1"},
              {"page", "set", c.page, "--id", "B1", "LABEL=x"},
              {"page", "insert", c.page, "--class", "button", "--id", "B1"},
              {"page", "render", c.page},
              {"chart", "markup", c.page, "--id", "B1"}}) {
            RunResult r = pv(command);
            EXPECT_EQ(r.status, 1) << command[1] << " " << c.page;
            EXPECT_NE(r.err.find("Cannot read \"" + c.page + "\": it is " + c.kind + ", not a regular file"),
                      std::string::npos)
                << r.err;
        }
    }
    // Writing a page by renaming a new file into place would have replaced the FIFO or the link
    // with a regular file, so both are checked after the set, insert and render attempts.
    EXPECT_TRUE(std::filesystem::is_fifo(work.file("fifo.html")));
    EXPECT_TRUE(std::filesystem::is_symlink(work.file("null.html")));

    pvtest::WriteFile(work.file("data.xml"),
                      "<xml><rows><row>A</></><cols><col>x</></><data><value>1</></></>");
    const std::string html = work.file("chart.html");
    ASSERT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "Sales", "--contents",
                  work.file("data.xml"), "DISPLAYAS=IMAGE"})
                  .status,
              0);
    const std::string page = pvtest::ReadFile(html);
    // The insert drew this picture already. It is removed so that finding it again below proves
    // that the render to standard output made it.
    std::filesystem::remove(work.file("chart.html.Sales.chart.png"));
    RunResult r = pv({"page", "render", html, "-o", "-"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The printed page is exact, with no newline added as the get command does, and the picture's
    // address stays relative to the page's own file.
    EXPECT_EQ(r.out, page);
    EXPECT_NE(page.find("<img src=\"chart.html.Sales.chart.png\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(work.file("chart.html.Sales.chart.png")));
    EXPECT_EQ(pvtest::ReadFile(html), page);

    // An output that is a stream takes the page as one, as image outputs do; its pictures go beside the page.
    r = pv({"page", "render", html, "-o", work.file("fifo.html")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"" + work.file("fifo.html") + "\": it is a FIFO (named pipe) that no program reads"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(std::filesystem::is_fifo(work.file("fifo.html")));
    // The picture is removed once more. The output is now the null device, named directly and
    // through a link, and the picture must appear beside the page and not beside the output.
    std::filesystem::remove(work.file("chart.html.Sales.chart.png"));
    for (const std::string& stream : {std::string("/dev/null"), work.file("null.html")}) {
        r = pv({"page", "render", html, "-o", stream});
        EXPECT_EQ(r.status, 0) << stream << ": " << r.err;
    }
    EXPECT_TRUE(std::filesystem::exists(work.file("chart.html.Sales.chart.png")));
    EXPECT_TRUE(std::filesystem::is_symlink(work.file("null.html")));
    EXPECT_EQ(pvtest::ReadFile(html), page);
}

TEST_F(Cli, EveryCommandReportsADamagedSpanAlike) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string made = work.file("made.html");
    pvtest::WriteFile(made, "<html><body>\n</body></html>\n");
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", made, "--class", "button", "--id", "Bad"}).status, 0);
    ASSERT_EQ(plotvane({"--install", inst, "page", "insert", made, "--class", "chart", "--id", "Good"}).status, 0);
    const std::string good = pvtest::ReadFile(made);
    // Each call starts from a fresh copy of the good page, so a damaged page has one fault only.
    // The first match is changed, and the control Bad was inserted first. The text searched for
    // must occur: otherwise find returns npos and replace throws.
    auto replacedOnce = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // A control name that is itself markup, to show that a damaged name is not repeated on
    // standard output, where it could end up in a page.
    const std::string script = "<img src=x onerror=alert(1)>";
    // The text is a whole page with one fault, and the reason is the exact end of the message
    // expected for it. The faults are in the stored properties, the class, the name and the width,
    // where 0 is just below the smallest size allowed.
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
    // The commands that name an existing control ask for Good, while the damage is in Bad: one
    // damaged span stops work on the whole page. The render of two pages includes a sound one and
    // must still end in status 1.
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
        // The line is counted up to the first comment of the page, which is the marker of the
        // damaged control.
        const std::string line = std::to_string(1 + std::count(d.text.begin(), d.text.begin() + d.text.find("<!--"), '\n'));
        const std::string reported = "plotvane: " + page + ", line " + line + ": " + d.reason + "\n";
        for (std::vector<std::string> args : commands) {
            // The loop copies the arguments, so adding the install option does not pile up in the
            // shared list from one damage to the next.
            args.insert(args.begin(), {"--install", inst});
            RunResult r = plotvane(args);
            // The number of arguments tells the three renders apart in a failure message: 5 for
            // the page alone, 6 with a second page and 7 with an output file.
            const std::string command = args[2] + " " + args[3] + " " + std::to_string(args.size());
            EXPECT_EQ(r.status, 1) << command;
            EXPECT_EQ(r.out.find("onerror"), std::string::npos) << command;
            // The report is searched for and not compared whole, because a command may print more,
            // such as the count of a render of several pages.
            EXPECT_NE(r.err.find(reported), std::string::npos) << command << "\n" << r.err;
            EXPECT_EQ(pvtest::ReadFile(page), d.text) << command;
        }
        // The damage is found before an output is opened, so neither the second page nor the
        // picture exists afterwards.
        EXPECT_FALSE(std::filesystem::exists(work.file("out.html")));
        EXPECT_FALSE(std::filesystem::exists(work.file("g.png")));
    }
}

TEST_F(Cli, PageValuesAreTakenAndShownInTheTerminalsCharacterSet) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string html = work.file("page.html");
    // The program is run directly here because the locale has to differ from call to call. The
    // configuration folder must then be passed by hand, or the run would use the one of whoever
    // runs the tests.
    auto run = [&](std::vector<std::string> args, const std::string& locale, const std::string& input = {}) {
        args.insert(args.begin(), {PLOTVANE_BIN, "--install", inst});
        return pvtest::Run(args, input, {{"XDG_CONFIG_HOME", config.path()}, {"LC_ALL", locale}});
    };
    ASSERT_EQ(run({"page", "insert", html, "--class", "chart", "--id", "C"}, "C.UTF-8").status, 0);
    // The literal is split before the d because a hexadecimal escape takes in all the hex digits
    // that follow it, and d is one.
    const std::string typed = "\xe6\x9d\xb1\xe4\xba\xac Z\xc3\xbcrich & \xc5\x81\xc3\xb3" "d\xc5\xba";  // 東京 Zürich & Łódź
    ASSERT_EQ(run({"page", "set", html, "--id", "C", "MENU=" + typed}, "C.UTF-8").status, 0);
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "MENU"}, "C.UTF-8").out, typed + "\n");
    // The raw form shows how the value is kept: letters of windows-1252 are single bytes and the
    // others numeric references, such as 321 and 378. The typed ampersand stays bare, so it is not
    // taken for the start of a reference.
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "MENU", "--raw"}, "C.UTF-8").out,
              "&#26481;&#20140; Z\xfcrich & &#321;\xf3" "d&#378;\n");
    // A terminal of no UTF-8 passes bytes as they are, both ways.
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "MENU"}, "C").out, "&#26481;&#20140; Z\xfcrich & &#321;\xf3" "d&#378;\n");

    // Contents on standard input: UTF-8 is converted; what the importers print (windows-1252) is not.
    const std::string utf8Document = "<xml><rows><row>\xe6\x9d\xb1\xe4\xba\xac</></><cols><col>Z\xc3\xbcrich</></>"
                                     "<data><value>1</></></xml>";
    ASSERT_EQ(run({"page", "set", html, "--id", "C", "--contents", "-"}, "C.UTF-8", utf8Document).status, 0);
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "Contents", "--raw"}, "C.UTF-8").out,
              "<xml><rows><row>&#26481;&#20140;</></><cols><col>Z\xfcrich</></><data><value>1</></></xml>\n");
    const std::string imported = "<xml><rows><row>Z\xfcrich</></><cols><col>Q</></><data><value>1</></></xml>";
    // The locale is UTF-8 here too, so the decision must come from the input. A lone \xfc byte is
    // not valid UTF-8, which tells this document from the one before, and its bytes come back
    // unchanged.
    ASSERT_EQ(run({"page", "set", html, "--id", "C", "--contents", "-"}, "C.UTF-8", imported).status, 0);
    EXPECT_EQ(run({"page", "get", html, "--id", "C", "Contents", "--raw"}, "C.UTF-8").out, imported + "\n");
}

TEST_F(Cli, TheDatabasePasswordReachesNeitherThePageNorAnyOutput) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    const std::string secret = "s3cr3t-Pa55";
    std::string html = work.file("db.html");
    pvtest::WriteFile(html, "<html><body>\n</body></html>\n");
    // The lambda keeps the result of each run, so the loop below can search both output streams of
    // all of them, including commands whose own check looks only at the status.
    std::vector<RunResult> runs;
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        runs.push_back(plotvane(args));
        // A copy is returned, because the next push may move the vector's elements and leave a
        // reference dangling.
        return runs.back();
    };
    EXPECT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "Sales", "DBHTMLCONNECTION=host=db",
                  "DBHTMLUSERNAME=report", "DBHTMLUPASSWORD=" + secret}).status, 0);
    // Eight stars stand for a password of eleven characters, so the mask does not give away its
    // length. The listing of all keys uses the same mask.
    EXPECT_EQ(pv({"page", "get", html, "--id", "Sales", "DBHTMLUPASSWORD"}).out, "********\n");
    EXPECT_NE(pv({"page", "get", html, "--id", "Sales"}).out.find("DBHTMLUPASSWORD=\"********\""), std::string::npos);
    EXPECT_EQ(pv({"page", "render", html}).status, 0);
    EXPECT_EQ(pv({"chart", "markup", html, "--id", "Sales"}).status, 0);
    // A password in the connection text is refused as it is given, and not repeated.
    RunResult carried = pv({"page", "set", html, "--id", "Sales", "DBHTMLCONNECTION=host=db dbname='x'password=" + secret});
    EXPECT_EQ(carried.status, 2);
    EXPECT_NE(carried.err.find("carries a password"), std::string::npos) << carried.err;
    for (const RunResult& run : runs) {
        EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
    }
    EXPECT_EQ(pvtest::ReadFile(html).find(secret), std::string::npos);
    std::string store = config.file("PlotvaneDTC/secrets.ini");
    // The walk covers the whole configuration folder including secrets.ini, so even the file that
    // keeps the password must not hold it in plain text.
    for (const auto& file : std::filesystem::recursive_directory_iterator(config.path())) {
        if (file.is_regular_file()) {
            EXPECT_EQ(pvtest::ReadFile(file.path().string()).find(secret), std::string::npos) << file.path();
        }
    }
    // The mask drops the bits beyond the ordinary permissions, and the rest must be exactly 0600:
    // read and write for the owner and nothing for group or others. A missing file fails the
    // comparison as well.
    EXPECT_EQ(std::filesystem::status(store).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(Cli, StyleMembersAreSetFromTheCommandLineAndListed) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        return plotvane(args);
    };
    pvtest::WriteFile(work.file("data.xml"), "<xml><rows><row>A</><row>B</></><cols><col>x</><col>y</></><data>"
                                              "<value>1</><value>2</><value>3</><value>4</></></>");
    // The picture's name is built from the page's file name and the control's name, so the test
    // can find it without reading the page.
    std::string html = work.file("p.html"), picture = work.file("p.html.Pic.chart.png");
    ASSERT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "Live", "--contents", work.file("data.xml"),
                  "--style", "yAxis.Title=Units", "--style", "series[1].ForeColor=#d62728"}).status, 0);
    ASSERT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "Pic", "--contents", work.file("data.xml"),
                  "DISPLAYAS=IMAGE"}).status, 0);
    // The bytes are read before the style is set. Comparing them afterwards shows that the picture
    // was drawn anew and not only described differently.
    std::string before = pvtest::ReadFile(picture);
    ASSERT_EQ(pv({"page", "set", html, "--id", "Pic", "--style", "yAxis.Title=Units", "--style", "bIsRotated=true"}).status, 0);
    // The run-time reads the member from the chart's style; the picture is drawn with it and named by it.
    std::string text = pvtest::ReadFile(html);
    // The style is XML inside the page's markup, so its angle brackets and quotes appear as
    // entities.
    EXPECT_NE(text.find("&lt;AXIS NAME=&quot;yAxis&quot; Title=&quot;Units&quot;/&gt;"), std::string::npos) << text;
    EXPECT_NE(text.find("alt=\"Units\""), std::string::npos) << text;
    EXPECT_NE(pvtest::ReadFile(picture), before);
    // The listing has its own form and order. The colour comes back in capitals, and for Pic the
    // rotation stands before the axis title although it was given after it.
    EXPECT_EQ(pv({"page", "get", html, "--id", "Live", "--styles"}).out, "yAxis.Title=Units\nseries[1].ForeColor=#D62728\n");
    EXPECT_EQ(pv({"page", "get", html, "--id", "Pic", "--styles"}).out, "bIsRotated=true\nyAxis.Title=Units\n");

    // The button is there for the refusal of a style on a control that is no chart. The page is
    // read after this insert, so the last comparison covers the refused commands only.
    ASSERT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "Next"}).status, 0);
    text = pvtest::ReadFile(html);
    const struct {
        std::vector<std::string> args;
        // The status differs between the cases. A wrong member, value or combination of arguments
        // gives 2, while a correct style member asked of a button gives 1, because there it is the
        // control that does not fit.
        int status;
        std::string said;
    } refused[] = {
        {{"page", "set", html, "--id", "Live", "--style", "yAxis.Titel=x"}, 2, "yAxis has bIsVisible, Title"},
        {{"page", "set", html, "--id", "Live", "--style", "bIsRotated=yes"}, 2, "takes true or false"},
        {{"page", "set", html, "--id", "Live", "--style", "PieStyle=Crumbled"}, 2, "its values are 0 Flat, 1 Exploded"},
        {{"page", "set", html, "--id", "Live", "--style", "Title"}, 2, "has no \"=\""},
        {{"page", "insert", html, "--class", "chart", "--id", "New", "--style", "GridColor=grey"}, 2, "#RRGGBB"},
        {{"page", "set", html, "--id", "Next", "--style", "bIs3D=true"}, 1, "Style members go with a chart control only"},
        {{"page", "get", html, "--id", "Live", "--styles", "Contents"}, 2, "takes no KEY"},
    };
    for (const auto& r : refused) {
        RunResult run = pv(r.args);
        EXPECT_EQ(run.status, r.status) << r.said;
        EXPECT_NE(run.err.find(r.said), std::string::npos) << run.err;
    }
    EXPECT_EQ(pvtest::ReadFile(html), text);
}

TEST_F(Cli, ANewPageIsWorthStartingFromAndFindsItsRunTime) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--install", inst});
        return plotvane(args);
    };
    std::string html = work.file("sales.html"), runtime = work.file("plotvane/plotvane.js");
    // The page does not exist yet, so this insert makes the page, the control and the copy of the
    // run-time. The message names the file that was added beside the page, and that file must
    // equal the installation's byte for byte.
    RunResult first = pv({"page", "insert", html, "--class", "chart", "--id", "Sales"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "Put the chart run-time beside the page: " + runtime + "\n");
    EXPECT_EQ(pvtest::ReadFile(runtime), pvtest::ReadFile(inst + "/runtime/plotvane.js"));
    std::string text = pvtest::ReadFile(html);
    // With no title given, the page's name without its extension serves as title and heading:
    // sales.html gives sales. The script's address is relative, so page and run-time can be moved
    // together.
    for (const char* part : {"<!DOCTYPE html>", "<meta charset=\"utf-8\">", "name=\"viewport\"", "<style>",
                             "<script src=\"plotvane/plotvane.js\" defer></script>", "<title>sales</title>", "<h1>sales</h1>"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    EXPECT_LT(text.find("<h1>"), text.find("plotvane:control")) << "controls go after the heading";
    // The run-time that is there is kept, and nothing more is said.
    pvtest::WriteFile(runtime, "// the author's own copy\n");
    EXPECT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "Next", "CHARTID=Sales"}).out, "");
    EXPECT_EQ(pvtest::ReadFile(runtime), "// the author's own copy\n");

    // A run-time folder of the author's choosing is filled too; one outside the page's folder is not.
    ASSERT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "Js", "RUNTIMEPATH=js/lib"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(work.file("js/lib/plotvane.js")));
    // The insert itself succeeds with a path that leads out of the page's folder. Only the copy is
    // left out, and so is the message about it.
    RunResult outside = pv({"page", "insert", html, "--class", "chart", "--id", "Up", "RUNTIMEPATH=../shared"});
    EXPECT_EQ(outside.status, 0);
    EXPECT_EQ(outside.out, "");

    // A title for a page that is made; a page that is there keeps its own.
    ASSERT_EQ(pv({"page", "insert", work.file("t.html"), "--title", "Sales by city", "--class", "snippet", "--id", "S"}).status, 0);
    EXPECT_NE(pvtest::ReadFile(work.file("t.html")).find("<title>Sales by city</title>"), std::string::npos);
    ASSERT_EQ(pv({"page", "insert", work.file("t.html"), "--title", "Other", "--class", "snippet", "--id", "S2"}).status, 0);
    EXPECT_EQ(pvtest::ReadFile(work.file("t.html")).find("Other"), std::string::npos);

    // page new makes new pages only; an empty file is one.
    EXPECT_EQ(pv({"page", "new", html}).status, 2);
    EXPECT_NE(pvtest::ReadFile(html).find("<h1>sales</h1>"), std::string::npos) << "left as it was";
    // A single newline counts as empty, so the command may fill this file, while the page above
    // with content was refused.
    pvtest::WriteFile(work.file("empty.html"), "\n");
    // The title holds characters that mean something in HTML, so the heading must show them as
    // entities. The letters beyond ASCII stay UTF-8 bytes, since the new page declares that set.
    ASSERT_EQ(pv({"page", "new", work.file("empty.html"), "--title", "Z\xc3\xbcrich & <co> \xe6\x9d\xb1", "--lang", "de-CH"}).status, 0);
    std::string made = pvtest::ReadFile(work.file("empty.html"));
    EXPECT_NE(made.find("<h1>Z\xc3\xbcrich &amp; &lt;co&gt; \xe6\x9d\xb1</h1>"), std::string::npos) << made;
    EXPECT_NE(made.find("<html lang=\"de-CH\">"), std::string::npos) << made;
    RunResult badTag = pv({"page", "new", work.file("lang.html"), "--lang", "de_CH"});
    EXPECT_EQ(badTag.status, 2);
    EXPECT_NE(badTag.err.find("\"de_CH\" is no language tag"), std::string::npos) << badTag.err;
    // The tag is checked before the page is made, so the refusal leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(work.file("lang.html")));
}

// A UTF-8 page stays UTF-8 whatever its controls say; one garbled by an earlier version is mended
// and said to be; a page changes its set only when asked.
TEST_F(Cli, APageKeepsTheCharacterSetItDeclares) {
    const std::string inst = std::string(PV_SOURCE_DIR) + "/install";
    // The lambda shares its name with the namespace pv. The calls to pv::ReadsAsCharset below
    // still work, because a name before the double colon is looked up among namespaces and types
    // only. The locale is fixed to UTF-8, so that the labels typed and shown are UTF-8.
    auto pv = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {PLOTVANE_BIN, "--install", inst});
        return pvtest::Run(args, {}, {{"XDG_CONFIG_HOME", config.path()}, {"LC_ALL", "C.UTF-8"}});
    };
    // The literals are split because the e that follows is a hex digit and would become part of
    // the escape.
    const std::string html = work.file("u.html"), label = "Donn\xc3\xa9" "es caf\xc3\xa9";
    const std::string heading = "<h1>Caf\xc3\xa9 Z\xc3\xbcrich</h1>";
    pvtest::WriteFile(html, "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n<title>u</title>\n"
                            "</head>\n<body>\n" + heading + "\n</body>\n</html>\n");
    ASSERT_EQ(pv({"page", "insert", html, "--class", "chart", "--id", "C1"}).status, 0);
    ASSERT_EQ(pv({"page", "insert", html, "--class", "button", "--id", "B1", "CHARTID=C1", "LABEL=" + label}).status, 0);
    std::string text = pvtest::ReadFile(html);
    EXPECT_TRUE(pv::ReadsAsCharset(text, "UTF-8")) << text;
    EXPECT_NE(text.find(heading), std::string::npos);
    // The button's markup has a non-breaking space where the label has a plain one, and its
    // accents are UTF-8 like the page. The stored label keeps the plain space, as the get below
    // shows.
    EXPECT_NE(text.find("Donn\xc3\xa9" "es&nbsp;caf\xc3\xa9"), std::string::npos) << text;
    EXPECT_EQ(pv({"page", "get", html, "--id", "B1", "LABEL"}).out, label + "\n");

    // As an earlier version left it: the button's text in windows-1252.
    const std::string utf8Label = "Donn\xc3\xa9" "es&nbsp;caf\xc3\xa9";
    // Only the button's visible text is changed, from two bytes per accented letter to one. A lone
    // \xe9 before an ASCII letter is not UTF-8, so the page no longer reads as the set it
    // declares.
    text.replace(text.find(utf8Label), utf8Label.size(), "Donn\xe9" "es&nbsp;caf\xe9");
    pvtest::WriteFile(html, text);
    // A set on another control warns about B1 and says how to mend it; the mending itself is left
    // to a render.
    RunResult set = pv({"page", "set", html, "--id", "C1", "MENU=x"});
    EXPECT_NE(set.err.find("control B1 holds text that is not UTF-8; \"plotvane page render " + html + "\" writes it in UTF-8"),
              std::string::npos) << set.err;
    RunResult render = pv({"page", "render", html});
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.out, html + ": mended control B1: its text was not UTF-8 (as earlier versions wrote it into such "
                                 "pages); written in UTF-8 now\n");
    EXPECT_TRUE(pv::ReadsAsCharset(pvtest::ReadFile(html), "UTF-8"));
    // The first render mended the text, so a second finds nothing to report and prints nothing.
    EXPECT_EQ(pv({"page", "render", html}).out, "");
    // A render of many pages says the same of each page it mended.
    pvtest::WriteFile(html, text);
    pvtest::WriteFile(work.file("v.html"), text);
    RunResult many = pv({"page", "render", html, work.file("v.html")});
    EXPECT_EQ(many.out, html + ": mended control B1: its text was not UTF-8 (as earlier versions wrote it into such pages); "
                               "written in UTF-8 now\n" + work.file("v.html") +
                            ": mended control B1: its text was not UTF-8 (as earlier versions wrote it into such pages); "
                            "written in UTF-8 now\nRendered 2 pages, 0 failed\n");

    // The name latin1 is taken as windows-1252, the set that the message and the page's
    // declaration then name. The heading, the control's markup and the declaration must change
    // together, or a browser would read the bytes in the wrong set.
    RunResult convert = pv({"page", "convert", html, "--to", "latin1"});
    ASSERT_EQ(convert.status, 0) << convert.err;
    EXPECT_EQ(convert.out, "Converted " + html + " from UTF-8 to windows-1252\n");
    text = pvtest::ReadFile(html);
    EXPECT_NE(text.find("<meta charset=\"windows-1252\">"), std::string::npos);
    EXPECT_NE(text.find("<h1>Caf\xe9 Z\xfcrich</h1>"), std::string::npos);
    EXPECT_NE(text.find("Donn\xe9" "es&nbsp;caf\xe9"), std::string::npos);
    // A page already in the set asked for is only reported as such.
    EXPECT_EQ(pv({"page", "convert", html, "--to", "windows-1252"}).out, html + " is in windows-1252 already\n");
    // A set that pages are not written in is a wrong argument, status 2, and the message repeats
    // the name as it was given.
    RunResult unknown = pv({"page", "convert", html, "--to", "utf-16"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("\"utf-16\" is no character set pages are written in here"), std::string::npos) << unknown.err;
}
