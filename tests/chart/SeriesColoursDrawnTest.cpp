// What a reader tells series and days apart by: a colour for every series, areas in their legend
// colours where they overlap, and rising stock days by their shape. Read from the drawn pixels.

#include "chart/ChartApplet.h"
#include "chart/ChartRenderer.h"
#include "chart/SeriesPalette.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

using namespace pv::chart;

namespace {

// A chart drawn at 400 x 300 into pixels, with where each data element landed.
class Picture {
public:
    Picture(const std::string& chartClass, const std::string& styles, const std::string& contents, const std::string& more = "") {
        engine_.setXmlContents(contents);
        engine_.setSize(400, 300);
        engine_.setXmlStyle("<XML>\r\n<CHART CLASS=\"" + chartClass + "\"/>\r\n<STYLES " + styles + "/>\r\n" + more + "</>\r\n");
        engine_.SetDiagramClass(chartClass);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
        cairo_t* cr = cairo_create(surface_);
        ChartModel model;
        model.chartClass = chartClass;
        model.styles = &engine_.getStyles();
        model.contents = &engine_.contents();
        hits = DrawChart(cr, model, 400, 300);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~Picture() { cairo_surface_destroy(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The colour number (red in the lowest byte) at a pixel.
    int32_t at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(surface_) + x * 4);
        return static_cast<int32_t>(((argb >> 16) & 255) | (argb & 0xFF00) | ((argb & 255) << 16));
    }
    const HitArea& hit(int row, int col) const {
        for (const HitArea& h : hits)
            if (h.row == row && h.col == col) return h;
        throw std::runtime_error("no hit area for that cell");
    }

    std::vector<HitArea> hits;

private:
    ChartApplet engine_;
    cairo_surface_t* surface_ = nullptr;
};

std::string contents(int rows, const std::vector<std::vector<double>>& series) {
    std::string xml = "<xml><rows>";
    for (int r = 0; r < rows; ++r) xml += "<row>r" + std::to_string(r) + "</>";
    xml += "</><cols>";
    for (size_t s = 0; s < series.size(); ++s) xml += "<col>S" + std::to_string(s) + "</>";
    xml += "</><data>";
    for (int r = 0; r < rows; ++r)
        for (const auto& values : series) xml += "<value>" + std::to_string(values[static_cast<size_t>(r)]) + "</>";
    return xml + "</></>";
}

int32_t rgb(int r, int g, int b) { return r | g << 8 | b << 16; }

} // namespace

TEST(SeriesColours, EverySeriesAChartCanHoldHasAColourOfItsOwn) {
    std::set<int32_t> colours;
    for (int i = 0; i < SeriesPaletteSize; ++i) colours.insert(ChartStyles::PaletteColor(i));
    EXPECT_EQ(colours.size(), static_cast<size_t>(SeriesPaletteSize));
    EXPECT_EQ(ChartStyles::PaletteColor(0), 0xB27200) << "the ten colour-blind-safe colours come first";
    EXPECT_EQ(ChartStyles::PaletteColor(9), 0x882233);
    EXPECT_EQ(ChartStyles::PaletteColor(SeriesPaletteSize + 2), ChartStyles::PaletteColor(2)) << "a pie's later slices start over";

    // Twelve series: the middle of each bar is the series' own colour, twelve different ones.
    std::vector<std::vector<double>> twelve;
    for (int s = 0; s < 12; ++s) twelve.push_back({double(s + 5)});
    Picture bars("BAR CHART", "", contents(1, twelve));
    std::set<int32_t> drawn;
    for (int s = 0; s < 12; ++s) {
        const std::vector<int>& box = bars.hit(0, s).coords;
        int32_t middle = bars.at((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
        EXPECT_EQ(middle, ChartStyles::PaletteColor(s)) << "series " << s;
        drawn.insert(middle);
    }
    EXPECT_EQ(drawn.size(), 12u);
}

TEST(SeriesColours, OverlappingAreasShowTheirLegendColours) {
    // A large series behind a small one: where both cover the plot, the small one's colour shows,
    // unmixed; above it, the large one's. Drawn last or first, the order is by size.
    for (const char* order : {"small first", "large first"}) {
        const bool smallFirst = order[0] == 's';
        std::vector<double> small{2, 2, 2}, large{9, 9, 9};
        Picture areas("AREA CHART", "", contents(3, smallFirst ? std::vector{small, large} : std::vector{large, small}));
        const int smallSeries = smallFirst ? 0 : 1, largeSeries = 1 - smallSeries;
        const std::vector<int>& point = areas.hit(1, smallSeries).coords;  // a circle: x, y, radius
        const int x = point[0], y = point[1];
        EXPECT_EQ(areas.at(x, y + 10), ChartStyles::PaletteColor(smallSeries)) << order;
        EXPECT_EQ(areas.at(x, y - 20), ChartStyles::PaletteColor(largeSeries)) << order;
    }
    // The tints under filled curves are opaque too: a quarter of the colour over the white plot.
    Picture curves("LINE CHART", "curveStyle=\"2\"", contents(3, {{2, 2, 2}, {9, 9, 9}}));
    const std::vector<int>& point = curves.hit(1, 0).coords;
    const int32_t blue = ChartStyles::PaletteColor(0);
    auto tinted = [](int channel) { return static_cast<int>(std::lround(channel + (255 - channel) * 0.75)); };
    const int32_t tint = rgb(tinted(blue & 255), tinted((blue >> 8) & 255), tinted(blue >> 16));
    EXPECT_NEAR(curves.at(point[0], point[1] + 10) & 255, tint & 255, 1);
    EXPECT_NEAR((curves.at(point[0], point[1] + 10) >> 16) & 255, (tint >> 16) & 255, 1);
}

TEST(SeriesColours, RisingStockDaysAreHollowAndFallingOnesFilled) {
    // Open, high, low, close: a rising day, then a falling one.
    Picture stock("STOCK CHART", "", contents(2, {{10, 14}, {16, 16}, {8, 8}, {14, 10}}));
    // The body spans the middle half of each day's box (high 16, low 8; open and close 10 and 14).
    const int32_t green = rgb(33, 140, 33), red = rgb(191, 25, 25);
    for (int day = 0; day < 2; ++day) {
        const std::vector<int>& box = stock.hit(day, 0).coords;
        const int x = (box[0] + box[2]) / 2 + (box[2] - box[0]) / 4, height = box[3] - box[1];
        for (int y : {box[1] + height * 3 / 8, box[1] + height * 5 / 8}) {
            if (day == 0)
                EXPECT_NE(stock.at(x, y), green) << "rising: the body is hollow";
            else
                EXPECT_EQ(stock.at(x, y), red) << "falling: the body is filled";
        }
        // The body's edge, in the day's colour (blended with what is beside it where it covers part of a pixel).
        const int32_t edge = stock.at(box[0], box[1] + height * 3 / 8);
        const int r = edge & 255, g = (edge >> 8) & 255;
        EXPECT_TRUE(day == 0 ? g > r + 20 : r > g + 20) << std::hex << edge;
    }
}
