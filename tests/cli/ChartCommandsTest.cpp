// Charts drawn by the command: images, image maps and style documents.

#include "base/MiscModule.h"
#include "cli/CliFixture.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include <gtest/gtest.h>

using pvtest::RunResult;
using pvtest::Cli;

// One input makes "-o" the name of the picture file; two inputs make it a folder, where each
// picture takes its input's base name.
TEST_F(Cli, ChartDrawWritesImagesAndTheMap) {
    const std::string sample = "<XML><ROWS>Row Title<ROW>A</><ROW>B</></><COLS>Column Title<COL>1</><COL>2</></>"
                               "<DATA>Data Title<VALUE>2</><VALUE>4</><VALUE>5</><VALUE>10</></></>";
    pvtest::WriteFile(work.file("a.xml"), sample);
    pvtest::WriteFile(work.file("b.xml"), sample);
    RunResult r = plotvane({"chart", "draw", work.file("a.xml"), "--class", "pie chart", "--format", "svg", "-o",
                            work.file("a.svg"), "--map-href", "d.html", "--target", "_top"});
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind from position 0 can match only at the very start, so 0 means that the file begins with
    // the XML declaration.
    EXPECT_EQ(pvtest::ReadFile(work.file("a.svg")).rfind("<?xml", 0), 0u);
    // The picture went to a.svg, so the two lines counted here belong to the image map.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
    EXPECT_NE(r.out.find("TARGET=\"_top\""), std::string::npos);

    // No "--format" is given, and the pictures come out as PNG. The folder "many" does not exist
    // beforehand: the command makes it.
    r = plotvane({"chart", "draw", work.file("a.xml"), work.file("b.xml"), "-o", work.file("many")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(pvtest::ListFolder(work.file("many")), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(Cli, ChartDrawTakesAStyleDocument) {
    pvtest::WriteFile(work.file("a.xml"), "<XML><ROWS>R<ROW>A</><ROW>B</></><COLS>C<COL>1</><COL>2</></>"
                                          "<DATA>D<VALUE>2</><VALUE>4</><VALUE>5</><VALUE>10</></></>");
    pvtest::WriteFile(work.file("line.xml"), "<XML>\r\n<CHART CLASS=\"LINE CHART\"/>\r\n<STYLES curveStyle=\"1\"/>\r\n</>\r\n");
    // Draws with the style document plus the given options, and returns which shapes the image map
    // uses. The shapes show which chart class was really drawn without looking at the picture.
    auto shapes = [&](std::vector<std::string> more) {
        std::vector<std::string> args = {"chart", "draw", work.file("a.xml"), "--style", work.file("line.xml"),
                                         "-o", work.file("out.png"), "--map-href", "d.html"};
        args.insert(args.end(), more.begin(), more.end());
        RunResult r = plotvane(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::set<std::string> kinds;
        // The search text is 7 characters long, so at + 7 is the first letter of the value; four
        // letters are enough to tell the shapes apart.
        for (size_t at = r.out.find("SHAPE=\""); at != std::string::npos; at = r.out.find("SHAPE=\"", at + 1))
            kinds.insert(r.out.substr(at + 7, 4));
        return kinds;
    };
    EXPECT_EQ(shapes({}), std::set<std::string>{"CIRC"});  // points
    // The same style document still says LINE CHART, so rectangles prove that the option wins over
    // it.
    EXPECT_EQ(shapes({"--class", "bar chart"}), std::set<std::string>{"RECT"});

    // The runs above left a picture here; unless it goes, the last check would find the old file
    // and fail.
    std::filesystem::remove(work.file("out.png"));
    RunResult r = plotvane({"chart", "draw", work.file("a.xml"), "--style", work.file("none.xml"), "-o", work.file("out.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("none.xml"), std::string::npos) << r.err;
    EXPECT_FALSE(pv::MiscModule::FileExists(work.file("out.png")));
}

TEST_F(Cli, ChartDrawRefusesBadInputAndWritesNothing) {
    pvtest::WriteFile(work.file("good.xml"), "<xml><cols/><rows/><data/></>");
    // The short end tag closes the row, so the final end tag meets "rows" still open.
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
    // In the second case the first input is good, yet nothing may appear at the output path.
    // Status 1 stands for input or a class that cannot be used, 2 for a refused option value.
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

// "-o -" is standard output. A named output is written where its links lead: into a device or a
// FIFO as a stream, never replaced by a file; a link through /proc (as /dev/stdout is) reaches
// the command's own standard output.
TEST_F(Cli, ChartDrawWritesToStandardOutputAndIntoWhatTheOutputNames) {
    pvtest::WriteFile(work.file("a.xml"), "<xml><rows><row>A</></><cols><col>x</></><data><value>1</></></>");
    // The hex escape ends at 89 because P is no hex digit.
    const std::string png = "\x89PNG";
    // /proc/self is the process that opens the link, so the picture reaches the command's
    // descriptor 1 and not this test's.
    std::filesystem::create_symlink("/proc/self/fd/1", work.file("stdout"));
    std::filesystem::create_symlink("/dev/null", work.file("null.png"));
    ASSERT_EQ(::mkfifo(work.file("pipe.png").c_str(), 0644), 0);
    for (const std::string& out : {std::string("-"), work.file("stdout")}) {
        RunResult r = plotvane({"chart", "draw", work.file("a.xml"), "-o", out});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.rfind(png, 0), 0u) << out;
    }
    RunResult r = plotvane({"chart", "draw", work.file("a.xml"), "-o", work.file("null.png")});
    EXPECT_EQ(r.status, 0) << r.err;
    // Nobody has the FIFO open for reading. A plain open for writing would wait for a reader, so
    // the command has to notice this and fail instead of hanging.
    r = plotvane({"chart", "draw", work.file("a.xml"), "-o", work.file("pipe.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.err.find("\"" + work.file("pipe.png") + "\": it is a FIFO (named pipe) that no program reads"),
        std::string::npos)
        << r.err;
    // Writing a temporary file and renaming it over the output would have turned these links and
    // the FIFO into regular files.
    EXPECT_TRUE(std::filesystem::is_symlink(work.file("stdout")));
    EXPECT_TRUE(std::filesystem::is_symlink(work.file("null.png")));
    EXPECT_TRUE(std::filesystem::is_fifo(work.file("pipe.png")));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    // Standard output holds one image and nothing else.
    EXPECT_EQ(plotvane({"chart", "draw", work.file("a.xml"), work.file("a.xml"), "-o", "-"}).status, 2);
    // The image map is printed on standard output too, so it cannot share it with the picture.
    EXPECT_EQ(plotvane({"chart", "draw", work.file("a.xml"), "-o", "-", "--map-href", "d.html"}).status, 2);
    // The exact listing also shows that no temporary file stays behind, neither after the failure
    // nor after the two refused command lines.
    EXPECT_EQ(pvtest::ListFolder(work.path()),
              (std::vector<std::string>{"a.xml", "null.png", "pipe.png", "stdout"}));
}
