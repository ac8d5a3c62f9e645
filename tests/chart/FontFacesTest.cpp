#include "chart/FontFaces.h"

#include <cairo.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using pv::chart::InstalledFontFace;

namespace {

// Text drawn as the drawing component draws it: recorded first, then played into pixels. Without
// a face, fontconfig chooses the font.
std::vector<unsigned char> drawText(cairo_font_face_t* face, const std::string& family, bool bold, bool italic,
                                    double pixels, double angle) {
    const int width = 220, height = 90;
    cairo_rectangle_t extents{0, 0, width, height};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cr = cairo_create(recording);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (!face)
        cairo_select_font_face(cr, family.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    else
        cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, pixels);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_translate(cr, 10, 60);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, "Sales 1,234.5 Qg\xc3\xa9\xe2\x82\xac");
    cairo_destroy(cr);

    cairo_surface_t* pixelsSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cr = cairo_create(pixelsSurface);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(pixelsSurface);
    const unsigned char* data = cairo_image_surface_get_data(pixelsSurface);
    std::vector<unsigned char> bytes(data, data + cairo_image_surface_get_stride(pixelsSurface) * height);
    cairo_surface_destroy(pixelsSurface);
    cairo_surface_destroy(recording);
    return bytes;
}

// The family with the case of its n-th letter turned. cairo asks fontconfig for a face once, at
// the first size it draws, and keeps that choice (hinting included) while the face lives: a
// spelling of its own per size makes fontconfig choose afresh, as in a process that draws one chart.
std::string spelling(std::string family, int n) {
    for (char& c : family)
        if (std::isalpha(static_cast<unsigned char>(c)) && n-- == 0) c = static_cast<char>(c ^ 0x20);
    return family;
}

bool installed(const std::string& family, bool bold, bool italic) {
    return InstalledFontFace(family, bold, italic, 10) != nullptr;
}

} // namespace

// Opening the shipped fonts from their files must not change a pixel of what fontconfig's choice
// drew, in every style, below and above the size where hinting stops, upright and turned.
TEST(FontFaces, DrawLikeTheFontThatFontconfigChooses) {
    if (!installed("DejaVu Sans", false, false)) GTEST_SKIP() << "DejaVu Sans is not installed";
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        for (int style = 0; style < 4; ++style) {
            bool bold = style & 1, italic = style & 2;
            if (!installed(family, bold, italic)) continue;
            int n = 0;
            for (double pixels : {6.0, 7.0, 8.0, 10.0 + 2.0 / 3.0, 13.0 + 1.0 / 3.0, 24.0}) {
                std::string asked = spelling(family, n++);
                for (double angle : {0.0, -M_PI / 4}) {
                    SCOPED_TRACE(std::string(family) + " style " + std::to_string(style) + " at " +
                                 std::to_string(pixels) + " px, angle " + std::to_string(angle));
                    EXPECT_EQ(drawText(InstalledFontFace(family, bold, italic, pixels), family, bold, italic, pixels, angle),
                              drawText(nullptr, asked, bold, italic, pixels, angle));
                }
            }
        }
}

// The comparison above tells hinting apart: at 7 pixels the hinted face draws other pixels.
TEST(FontFaces, HintingShowsInThePixels) {
    if (!installed("DejaVu Sans", false, false)) GTEST_SKIP() << "DejaVu Sans is not installed";
    cairo_font_face_t* unhinted = InstalledFontFace("DejaVu Sans", false, false, 7.0);
    cairo_font_face_t* hinted = InstalledFontFace("dejavu sans", false, false, 20.0);
    EXPECT_NE(drawText(unhinted, "DejaVu Sans", false, false, 7.0, 0), drawText(hinted, "DejaVu Sans", false, false, 7.0, 0));
}

TEST(FontFaces, OtherFamiliesAreLeftToFontconfig) {
    for (const char* family : {"Arial", "", "DejaVu", "DejaVu Sans Condensed"})
        EXPECT_EQ(InstalledFontFace(family, false, false, 10), nullptr) << family;
}
