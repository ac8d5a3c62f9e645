// Each style member an author can set shows in the picture, and means what its name promises.

#include "chart/AxisScale.h"
#include "chart/ChartApplet.h"
#include "chart/ImageWriter.h"
#include "chart/SeriesPath.h"
#include "chart/StyleSchemas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>

using namespace pv::chart;

namespace {

// Three series over five regions, one series much smaller than the others.
const char* Sales =
    "<xml><rows>Region<row>North America</><row>South America</><row>Europe and Middle East</><row>Asia</>"
    "<row>Africa</></><cols>Quarter<col>Q1</><col>Q2</><col>Share</></><data>Sales"
    "<value>120</><value>150</><value>2</><value>80</><value>95</><value>3</><value>200</><value>180</><value>5</>"
    "<value>60</><value>75</><value>1</><value>30</><value>45</><value>4</></></>";

// Attributes go into the one STYLES element, while anything in `more` is placed after it as
// sibling elements. Each piece of `more` must therefore be a complete element, such as an AXIS or
// SERIES tag ending in "/>". The closing "</>" ends the outer XML element.
std::string styleDocument(const std::string& chartClass, const std::string& styles, const std::string& more = "") {
    return "<XML>\r\n<CHART CLASS=\"" + chartClass + "\"/>\r\n<STYLES " + styles + "/>\r\n" + more + "</>\r\n";
}

// Picture and image map come from the same engine, so a test can compare the bytes of one and
// measure the other, knowing both describe the same chart.
struct Drawn {
    std::string png, map;
};

// Two series over six months, each with an empty value.
const char* Gaps = "<xml><rows>Month<row>Jan</><row>Feb</><row>Mar</><row>Apr</><row>May</><row>Jun</></>"
                   "<cols>Measure<col>Visits</><col>Orders</></><data>Count<value>40</><value>12</><value>55</><value>"
                   "</><value></><value>15</><value>61</><value>19</><value>58</><value>21</><value>70</><value>25</></></>";

// Years, unevenly apart.
const char* Years = "<xml><rows>Year<row>1990</><row>2000</><row>2005</><row>2006</></><cols>Product<col>Tents</></>"
                    "<data>Units<value>120</><value>150</><value>210</><value>190</></></>";

// A new engine for each call keeps styles of one drawing out of the next. The size of 400 by 300
// is what the pixel limits in the tests below are measured against, for instance the right edge at
// 400 and the bottom at 300. The "x" given to the map becomes the start of each link, which
// areas() looks for.
Drawn draw(const std::string& chartClass, const std::string& styles, const std::string& more = "",
           const char* contents = Sales) {
    ChartApplet engine;
    engine.setXmlContents(contents);
    engine.setSize(400, 300);
    engine.setXmlStyle(styleDocument(chartClass, styles, more));
    ImImageWriter writer;
    return {writer.encode(*engine.getChartImage()), engine.GetImageMap("x", "")};
}

// One clickable shape of the image map, tied to its data cell. The tests read a RECT as left, top,
// right, bottom and a CIRCLE as starting with its centre's x and y. Y grows downwards, so a taller
// bar has a smaller coords[1].
struct Area {
    std::string shape;
    std::vector<int> coords;
    int row, col;
};

// Finds the shapes by pattern rather than by parsing the HTML, so it depends on the order of the
// attributes and on the "x?row=..&amp;col=.." form of the links. An AREA written in another way is
// skipped without an error, and a test notices it through at() or a count.
std::vector<Area> areas(const std::string& map) {
    static const std::regex area("SHAPE=\"(\\w+)\" COORDS=\"([0-9,-]+)\" HREF=\"x\\?row=(\\d+)&amp;col=(\\d+)\"");
    std::vector<Area> out;
    for (auto it = std::sregex_iterator(map.begin(), map.end(), area); it != std::sregex_iterator(); ++it) {
        Area a{(*it)[1], {}, std::stoi((*it)[3]), std::stoi((*it)[4])};
        // The number iterator keeps positions inside this string, so it needs a named copy that
        // outlives the loop below.
        std::string coords = (*it)[2];
        static const std::regex number("-?\\d+");
        for (auto n = std::sregex_iterator(coords.begin(), coords.end(), number); n != std::sregex_iterator(); ++n)
            a.coords.push_back(std::stoi(n->str()));
        out.push_back(a);
    }
    return out;
}

// Returns a reference into the list given, so a caller that keeps it must keep the list too.
// Passing a temporary list is fine as long as a number is read from the result in the same
// expression, as the lambdas below do. If a cell has several areas, the first one counts. A
// missing cell throws, which fails the test.
const Area& at(const std::vector<Area>& all, int row, int col) {
    for (const Area& a : all)
        if (a.row == row && a.col == col) return a;
    throw std::runtime_error("no area for that cell");
}

} // namespace

// Compares encoded pictures, so a case shows that a switch has some visible effect, not that the
// effect is the right one; the next test measures that for several of them.
TEST(ChartStylesDrawn, EverySwitchChangesThePicture) {
    struct Case {
        const char* chartClass;
        const char* on;
        const char* more;
        // A switch that needs another one to show has that other one here, and must repeat it in
        // `on`. The z grid, for example, is compared as 3D with the grid against 3D without it, so
        // the difference can't come from 3D itself.
        const char* base;  // what the switch is compared with (besides it, the same)
    };
    const Case cases[] = {
        {"BAR CHART", "bIs3D=\"true\"", "", ""},
        {"LINE CHART", "bIs3D=\"true\"", "", ""},
        {"AREA CHART", "bIs3D=\"true\"", "", ""},
        {"PIE CHART", "bIs3D=\"true\"", "", ""},
        {"BAR CHART", "bIs3D=\"true\"", "<ZEXTENT x=\"0.3\" Y=\"-0.3\"/>\r\n", "bIs3D=\"true\""},
        {"BAR CHART", "Reverse=\"1\"", "", ""},
        {"BAR CHART", "Reverse=\"2\"", "", ""},
        {"PIE CHART", "Reverse=\"1\"", "", ""},
        {"BAR CHART", "LabelStyle=\"1\"", "", ""},
        {"BAR CHART", "LabelStyle=\"2\"", "", ""},
        {"BAR CHART", "paintStyle=\"1\"", "", ""},
        {"BAR CHART", "paintStyle=\"2\"", "", ""},
        {"BAR CHART", "paintStyle=\"3\"", "", ""},
        {"PIE CHART", "paintStyle=\"2\"", "", ""},
        {"AREA CHART", "paintStyle=\"3\"", "", ""},
        {"LINE CHART", "curveStyle=\"1\"", "", ""},
        {"LINE CHART", "curveStyle=\"2\"", "", ""},
        {"LINE CHART", "curveStyle=\"3\"", "", ""},
        {"LINE CHART", "bShowZLabels=\"true\"", "", ""},
        {"BAR CHART", "bIs3D=\"true\" bIsZGridVisible=\"true\"", "", "bIs3D=\"true\""},
        {"PIE CHART", "PieStyle=\"1\"", "", ""},
        {"LINE CHART", "", "<AXIS NAME=\"yAxis\" scaleType=\"1\"/>\r\n", ""},
        {"LINE CHART", "", "<AXIS NAME=\"yAxis\" scaleType=\"2\"/>\r\n", ""},
        {"BAR CHART", "", "<SERIES INDEX=\"1\" shapeStyle=\"2\"/>\r\n", ""},
        {"BAR CHART", "", "<SERIES INDEX=\"1\" shapeStyle=\"7\"/>\r\n", ""},
        {"LINE CHART", "", "<SERIES INDEX=\"0\" markerStyle=\"2\"/>\r\n", ""},
        {"BAR CHART", "", "<SERIES INDEX=\"2\" bSecondYAxis=\"true\"/>\r\n", ""},
    };
    for (const Case& c : cases) {
        // The base is drawn without `more`, so elements given there count as part of the switch
        // under test.
        std::string off = draw(c.chartClass, c.base).png, on = draw(c.chartClass, c.on, c.more).png;
        EXPECT_NE(off, on) << c.chartClass << " " << c.on << " " << c.more;
    }
}

TEST(ChartStylesDrawn, EachSwitchMeansWhatItsNameSays) {
    // Reversed categories: the first region's bar is right of the last one's.
    std::vector<Area> plain = areas(draw("BAR CHART", "").map), reversed = areas(draw("BAR CHART", "Reverse=\"1\"").map);
    EXPECT_LT(at(plain, 0, 0).coords[0], at(plain, 4, 0).coords[0]);
    EXPECT_GT(at(reversed, 0, 0).coords[0], at(reversed, 4, 0).coords[0]);
    // Reversed values: bars hang from the top.
    std::vector<Area> hanging = areas(draw("BAR CHART", "Reverse=\"2\"").map);
    EXPECT_LT(at(hanging, 2, 0).coords[1], 40);
    // On its own axis the small series fills as much of the height as the large ones do.
    std::vector<Area> second = areas(draw("BAR CHART", "", "<SERIES INDEX=\"2\" bSecondYAxis=\"true\"/>\r\n").map);
    auto height = [](const Area& a) { return a.coords[3] - a.coords[1]; };
    // Row 2 holds 200 in Q1 and 5 in Share. On a shared scale from zero to at least 200, the 5
    // gets at most 5/200 of the height, which is 7.5 pixels even if the plot took all 300.
    EXPECT_LT(height(at(plain, 2, 2)), 10);
    // The 5 is the largest Share, so on an axis scaled to that series alone its bar comes near the
    // top, as the 200 does on the first axis. Half the height leaves room for the two axes
    // rounding their ends differently.
    EXPECT_GT(height(at(second, 2, 2)), height(at(second, 2, 0)) / 2);
    // A series drawn as a line in a bar chart has points, not bars.
    std::vector<Area> combo = areas(draw("BAR CHART", "", "<SERIES INDEX=\"1\" shapeStyle=\"2\"/>\r\n").map);
    EXPECT_EQ(at(combo, 0, 1).shape, "CIRCLE");
    EXPECT_EQ(at(combo, 0, 0).shape, "RECT");
    // Exploded slices move away from the pie's centre: the slice's corner at the centre moves.
    std::vector<Area> pie = areas(draw("PIE CHART", "").map), exploded = areas(draw("PIE CHART", "PieStyle=\"1\"").map);
    const Area &flat = at(pie, 0, 0), &apart = at(exploded, 0, 0);
    // The slice's last coordinate pair is its corner at the centre, so size() - 2 is that corner's
    // x.
    EXPECT_NE(flat.coords[flat.coords.size() - 2], apart.coords[apart.coords.size() - 2]);
}

TEST(ChartStylesDrawn, TheAxisAndSeriesMembersOfTheChartStylesPageShow) {
    auto top = [](const Drawn& drawn, int row, int col) { return at(areas(drawn.map), row, col).coords[1]; };
    Drawn plain = draw("BAR CHART", ""), ownRange = draw("BAR CHART", "", "<AXIS NAME=\"yAxis\" scaleMin=\"0\" scaleMax=\"1000\"/>\r\n");
    Drawn absolute = draw("BAR CHART", "", "<AXIS NAME=\"yAxis\" bIsAbsolute=\"true\" scaleMin=\"0\" scaleMax=\"1000\"/>\r\n");
    // Whole pictures must be equal here: a stray label or grid line from the unused limits would
    // fail the test too.
    EXPECT_EQ(plain.png, ownRange.png) << "without bIsAbsolute the scale follows the data";
    // Row 2 is the tallest first-quarter bar. At 200 on a scale to 1000 it fills a fifth of the
    // axis, so its top lies much lower, which means a larger y.
    EXPECT_GT(top(absolute, 2, 0), top(plain, 2, 0) + 50) << "a fixed range up to 1000 makes the bars short";

    EXPECT_NE(plain.png, draw("BAR CHART", "", "<AXIS NAME=\"yAxis\" labelCount=\"12\"/>\r\n").png);
    EXPECT_NE(plain.png, draw("BAR CHART", "", "<AXIS NAME=\"xAxis\" bMultiLineLabel=\"true\"/>\r\n").png)
        << "long region names break onto lines instead of turning";

    // A value axis of categories places them by their numbers; a category axis evenly.
    auto xs = [](const Drawn& drawn) {
        std::vector<int> out;
        for (int row = 0; row < 4; ++row) out.push_back(at(areas(drawn.map), row, 0).coords[0]);
        return out;
    };
    std::vector<int> even = xs(draw("LINE CHART", "", "", Years));
    std::vector<int> byValue = xs(draw("LINE CHART", "", "<AXIS NAME=\"xAxis\" axisType=\"1\"/>\r\n", Years));
    // The gaps stand for ten years and for one, yet are equal when categories are placed evenly.
    // One pixel is allowed for rounding.
    EXPECT_NEAR(even[1] - even[0], even[3] - even[2], 1);
    // 1990 to 2000 against 2005 to 2006 is 10 to 1. The one-year gap is small, so a pixel of
    // rounding moves the ratio a lot: 200 pixels over 19 gives 10.5, over 21 gives 9.5. The cast
    // keeps the division from dropping the fraction.
    double ratio = double(byValue[1] - byValue[0]) / (byValue[3] - byValue[2]);
    EXPECT_TRUE(ratio > 8 && ratio < 12) << ratio << ": ten years' gap against one, to the pixel";

    // An empty value: the line is bridged over it, or broken there with bForceBreak.
    Drawn bridged = draw("LINE CHART", "", "", Gaps);
    // Series 0 is Visits, which is empty in March. Bridged, its line runs from February's 55
    // straight to April's 61; broken, that stretch is left out.
    Drawn broken = draw("LINE CHART", "", "<SERIES INDEX=\"0\" bForceBreak=\"true\"/>\r\n", Gaps);
    EXPECT_NE(bridged.png, broken.png);
    EXPECT_EQ(areas(bridged.map).size(), areas(broken.map).size()) << "the same points either way";
}

TEST(ChartStylesDrawn, AScrolledChartShowsItsWindowOfCategories) {
    // The set merges the areas that the three series give for one region and sorts the rows, so
    // the result doesn't depend on the order in which bars are written to the map.
    auto rowsDrawn = [](const std::string& styles) {
        std::set<int> rows;
        for (const Area& a : areas(draw("BAR CHART", styles).map)) rows.insert(a.row);
        return std::vector<int>(rows.begin(), rows.end());
    };
    EXPECT_EQ(rowsDrawn(""), (std::vector<int>{0, 1, 2, 3, 4}));
    // The rows found are those in the document, not positions in the window: a link numbered from
    // the window's start would give 0 and 1.
    EXPECT_EQ(rowsDrawn("scrollOrigin=\"1\" scrollExtent=\"2\""), (std::vector<int>{1, 2})) << "linked to their own rows";
    // Starting at 4, two categories would need a row 5 that doesn't exist, so the window moves
    // back to begin at 3.
    EXPECT_EQ(rowsDrawn("scrollOrigin=\"4\" scrollExtent=\"2\""), (std::vector<int>{3, 4})) << "the window stays full";
    // A negative extent makes the origin of 3 count for nothing.
    EXPECT_EQ(rowsDrawn("scrollOrigin=\"3\" scrollExtent=\"-1\""), (std::vector<int>{0, 1, 2, 3, 4})) << "scrolling off";
    // Transposed, the categories are the document's columns.
    std::set<int> cols;
    for (const Area& a : areas(draw("BAR CHART", "IsTransposed=\"true\" scrollOrigin=\"1\" scrollExtent=\"1\"").map))
        cols.insert(a.col);
    EXPECT_EQ(cols, (std::set<int>{1}));
}

TEST(ChartStylesDrawn, TheTableStylesPageMembersShow) {
    const std::string plain = draw("TABLE", "").png;
    const char* const changed[] = {
        "FixedRows=\"1\"", "FixedCols=\"1\"", "VScrollbarPolicy=\"1\"", "HScrollbarPolicy=\"1\"",
        "bshowRowLabels=\"false\"", "hmMaxColor=\"#00FF00\"",
    };
    // Comparing inside EXPECT_TRUE keeps the bytes of two PNG files out of a failure message,
    // which then names just the style.
    for (const char* styles : changed) EXPECT_TRUE(draw("TABLE", styles).png != plain) << styles;
    EXPECT_TRUE(draw("TABLE", "VScrollbarPolicy=\"2\" HScrollbarPolicy=\"2\"").png == plain) << "the table fits: no bars either way";

    // Equal rows: a row's own height makes the others as tall, unless rows are not equal. The five
    // rows are shorter than the picture, so they grow alike to fill it, keeping their proportions.
    auto rowTop = [](const Drawn& drawn, int row) { return at(areas(drawn.map), row, 0).coords[1]; };
    auto rowsBottom = [](const Drawn& drawn) { return at(areas(drawn.map), 4, 0).coords[3]; };
    const std::string ownHeight = "<ROWHEIGHT INDEX=\"0\" VALUE=\"40\"/>\r\n";
    Drawn equal = draw("TABLE", "doAutoResize=\"false\"", ownHeight);
    Drawn unequal = draw("TABLE", "doAutoResize=\"false\" EqualRows=\"false\"", ownHeight);
    EXPECT_NEAR(rowTop(equal, 2) - rowTop(equal, 1), rowTop(equal, 1) - rowTop(equal, 0), 1);
    // Row 0 asks for 40, twice the default, which makes the default 20. Growth multiplies both
    // alike, so the ratio of 2 to 1 survives it.
    EXPECT_NEAR(rowTop(unequal, 1) - rowTop(unequal, 0), 2 * (rowTop(unequal, 2) - rowTop(unequal, 1)), 1)
        << "the own height twice the default";
    // More than the default 20 shows that the rows did grow.
    EXPECT_GT(rowTop(unequal, 2) - rowTop(unequal, 1), 20);
    EXPECT_NEAR(rowsBottom(equal), 300, 1);
    EXPECT_NEAR(rowsBottom(unequal), 300, 1);
}

TEST(ChartStylesDrawn, TableColumnsFitTheirTextsAndTheWidth) {
    // Returns four numbers: the widths of the three columns, measured in row 2, and then the right
    // edge of the last one, which tells whether the table fills the picture.
    auto widths = [](const std::string& styles, const std::string& more = "") {
        std::vector<Area> cells = areas(draw("TABLE", styles, more).map);
        std::vector<int> out;
        for (int c = 0; c < 3; ++c) out.push_back(at(cells, 2, c).coords[2] - at(cells, 2, c).coords[0]);
        out.push_back(at(cells, 2, 2).coords[2]);
        return out;
    };
    // Equal columns share the width beside the row labels.
    std::vector<int> equal = widths("");
    EXPECT_NEAR(equal[0], equal[2], 1);
    EXPECT_NEAR(equal[3], 400, 2);
    // Sized to their texts, the column with the longest heading is widest, and all still fill the width.
    std::vector<int> own = widths("EqualCols=\"false\"");
    EXPECT_GT(own[2], own[0]);
    EXPECT_NEAR(own[3], 400, 2);
    // Without automatic sizing the columns keep their widths' proportions, grown alike to fill the width.
    std::vector<int> fixed = widths("doAutoResize=\"false\"");
    EXPECT_NEAR(fixed[0], fixed[2], 1);
    // The next case, where 120 is twice the width of a neighbour, puts the default at 60, so a
    // wider column shows that it has grown.
    EXPECT_GT(fixed[0], 60);
    EXPECT_NEAR(fixed[3], 400, 2);
    std::vector<int> ownWidth = widths("doAutoResize=\"false\"", "<COLWIDTH INDEX=\"1\" VALUE=\"120\"/>\r\n");
    // Doubling the neighbour's width doubles its rounding error as well, hence two pixels of
    // tolerance.
    EXPECT_NEAR(ownWidth[1], 2 * ownWidth[0], 2);
    EXPECT_NEAR(ownWidth[3], 400, 2);
}

TEST(ChartStylesDrawn, LogarithmicAxisSpacesPowersEvenly) {
    ChartApplet engine;
    engine.setXmlContents("<xml><rows><row>a</><row>b</><row>c</></><cols><col>n</></><data><value>1</><value>10</>"
                          "<value>100</></></>");
    engine.setXmlStyle(styleDocument("LINE CHART", "", "<AXIS NAME=\"yAxis\" scaleType=\"2\"/>\r\n"));
    // No size is set and no picture is asked for first, so the map is measured at the engine's own
    // default size.
    std::vector<Area> points = areas(engine.GetImageMap("x", ""));
    ASSERT_EQ(points.size(), 3u);
    // Larger values lie higher, at a smaller y, so both differences are positive. The logarithms
    // of 1, 10 and 100 are 0, 1 and 2, giving equal gaps; a linear axis would space them 9 to 90.
    int first = points[0].coords[1] - points[1].coords[1], second = points[1].coords[1] - points[2].coords[1];
    EXPECT_GT(first, 20);
    EXPECT_NEAR(first, second, 1);
}

TEST(AxisScale, EndsAtTheFirstRoundValuePastTheData) {
    AxisStyle axis(pv::chart::schema::ValueAxis(), std::make_shared<StyleRevision>());
    struct Case {
        double low, high;
        bool zero;
        double wantLow, wantHigh;
    } cases[] = {
        {-120000, -1000, true, -120000, 0},
        {0.3, 97, true, 0, 100},
        {12, 12, false, 10.5, 13.5},
        {-3.2, 4.1, true, -4, 6},
        {-120000, 1000000, true, -200000, 1000000},
    };
    for (const Case& c : cases) {
        Range range;
        range.add(c.low);
        range.add(c.high);
        AxisScale scale = AxisScale::For(axis, range, c.zero, false, false);
        EXPECT_DOUBLE_EQ(scale.low(), c.wantLow) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(scale.high(), c.wantHigh) << c.low << ".." << c.high;
        // Splits the step into a power of ten and a leading factor, which must be 1, 2 or 5. A
        // step of 20000 has a logarithm of about 4.3, so the power is 10000 and the factor 2.
        double step = scale.ticks()[1].value - scale.ticks()[0].value, power = std::pow(10, std::floor(std::log10(step)));
        double mantissa = step / power;
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-9 || std::fabs(mantissa - 2) < 1e-9 || std::fabs(mantissa - 5) < 1e-9) << step;
    }
    // Any data, however spread, gives a bounded number of steps.
    Range wide;
    // The spread of 2e300 still fits in a double, so the step can be worked out without
    // overflowing.
    wide.add(-1e300);
    wide.add(1e300);
    EXPECT_LE(AxisScale::For(axis, wide, true, false, false).ticks().size(), 1001u);
}

TEST(SeriesPath, SmoothLinesPassThroughEveryPointAndNeverOvershoot) {
    // The equal pair at y 20 and the turn at 95 are where a smooth curve would most easily swing
    // past its points.
    std::vector<Point> points = {{0, 100}, {10, 20}, {20, 20}, {30, 90}, {40, 95}, {50, 10}};
    SeriesPath path(points, SeriesPath::Smooth, false);
    // Nothing is painted. One pixel is enough, because the context is needed just to record the
    // path.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    path.add(cr);
    cairo_path_t* drawn = cairo_copy_path(cr);
    Point current{}, previous{};
    // Point 0 is reached by the move that opens the path, so the curves are matched from point 1
    // on.
    size_t reached = 1;
    // Cairo stores a header followed by its points, and the header's length counts itself too: 2
    // for a move, 4 for a curve. In a curve, d[1] and d[2] are the control points and d[3] is the
    // end.
    for (int i = 0; i < drawn->num_data; i += drawn->data[i].header.length) {
        const cairo_path_data_t* d = &drawn->data[i];
        if (d->header.type == CAIRO_PATH_MOVE_TO) {
            current = {d[1].point.x, d[1].point.y};
            continue;
        }
        ASSERT_EQ(d->header.type, CAIRO_PATH_CURVE_TO);
        previous = current;
        current = {d[3].point.x, d[3].point.y};
        // Exact comparison works because the points are whole numbers, which cairo's fixed-point
        // path storage keeps unchanged.
        EXPECT_DOUBLE_EQ(current.x, points[reached].x);
        EXPECT_DOUBLE_EQ(current.y, points[reached].y);
        ++reached;
        // Control points between the ends' values keep the curve within them.
        for (int c = 1; c <= 2; ++c) {
            // A Bezier curve stays within the hull of its four points, so bounding the two control
            // points bounds the whole curve. Between the two points at y 20, both must be at 20 as
            // well, which makes that piece flat.
            EXPECT_GE(d[c].point.y, std::min(previous.y, current.y) - 1e-9);
            EXPECT_LE(d[c].point.y, std::max(previous.y, current.y) + 1e-9);
        }
    }
    // Six points need five curves, so this catches a path that stops early even though each curve
    // it has is right.
    EXPECT_EQ(reached, points.size());
    cairo_path_destroy(drawn);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
