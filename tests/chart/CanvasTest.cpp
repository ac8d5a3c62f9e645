// Texts shortened to fit: whole characters only, the longest start that fits, and any length.

#include "base/Cp1252.h"
#include "chart/Canvas.h"
#include "chart/ChartApplet.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>

using namespace pv::chart;

namespace {

struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 300);
    cairo_t* cr = cairo_create(surface);
    Canvas canvas{cr, "DejaVu Sans", 12, false, false};
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

// Every carried character in the text is whole.
bool CarriedWhole(const std::string& text) {
    for (size_t at = text.find('\x1a'); at != std::string::npos; at = text.find('\x1a', at + 1))
        if (!CarriedAt(text, at)) return false;
    return true;
}

} // namespace

TEST(Canvas, FitKeepsTheLongestStartOfWholeCharactersThatFits) {
    Surface s;
    std::string tokyo;
    for (int i = 0; i < 12; ++i) AppendCharacter(tokyo, i % 2 ? 20140 : 26481);  // 東京...
    for (const std::string& text : {std::string(200, 'w'), "Zurich " + tokyo, tokyo + tokyo})
        for (double width : {10.0, 41.0, 77.5, 150.0}) {
            std::string fitted = s.canvas.fit(text, width);
            SCOPED_TRACE(Cp1252ToUtf8(text) + " in " + std::to_string(width));
            EXPECT_LE(s.canvas.textWidth(fitted), width);
            if (fitted == text) continue;
            ASSERT_TRUE(fitted.empty() || fitted.ends_with("..."));
            EXPECT_TRUE(CarriedWhole(fitted));
            // One character more would not fit.
            std::string shown = fitted.empty() ? "" : fitted.substr(0, fitted.size() - 3);
            size_t next = shown.size() < text.size() && text[shown.size()] == '\x1a' ? CarriedAt(text, shown.size())->end : shown.size() + 1;
            EXPECT_GT(s.canvas.textWidth(text.substr(0, next) + "..."), width);
        }
    EXPECT_EQ(s.canvas.fit("short", 100), "short");
}

// A label of a million characters is cut for drawing; the chart is drawn as with a long label.
TEST(Canvas, AVeryLongLabelIsCutAndDrawn) {
    Surface s;
    const std::string label(1000000, 'x');
    EXPECT_LT(s.canvas.textWidth(label), 8000 * 20.0);
    EXPECT_LT(s.canvas.fit(label, 300).size(), 100u);

    ChartApplet engine;
    engine.setXmlContents("<xml><rows><row>" + label + "</><row>b</></><cols><col>" + label +
                          "</></><data><value>1</><value>2</></></xml>");
    for (const char* chartClass : {"BAR CHART", "PIE CHART", "TABLE"}) {
        engine.SetDiagramClass(chartClass);
        EXPECT_GT(engine.GetImageMap("x.html", "").size(), 0u) << chartClass;
    }
}
