#include "chart/Canvas.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "chart/FontFaces.h"

namespace pv::chart {

Rgb FromColorNumber(int32_t color) {
    return {(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0};
}

Rgb FromColorText(const std::string& text) {
    try {
        return FromColorNumber(MiscModule::ColorFromHex(text));
    } catch (const DtcError&) {
        return {};
    }
}

Canvas::Canvas(cairo_t* cr, const std::string& fontName, double fontPixels, bool bold, bool italic)
    : cr_(cr), fontName_(Cp1252ToUtf8(fontName)), fontPixels_(fontPixels), bold_(bold), italic_(italic) {
    font();
}

void Canvas::color(const Rgb& c, double alpha) const { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

void Canvas::font(double scale, bool bold) const {
    double pixels = fontPixels_ * scale;
    if (cairo_font_face_t* face = InstalledFontFace(fontName_, bold || bold_, italic_, pixels))
        cairo_set_font_face(cr_, face);
    else
        cairo_select_font_face(cr_, fontName_.c_str(), italic_ ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               bold || bold_ ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, pixels);
}

double Canvas::textWidth(std::string_view text) const {
    std::string utf8 = Cp1252ToUtf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, utf8.c_str(), &extents);
    return extents.x_advance;
}

void Canvas::text(std::string_view text, double x, double y, double ax, double ay, double angle) const {
    std::string utf8 = Cp1252ToUtf8(text);
    if (utf8.empty()) return;
    cairo_font_extents_t font;
    cairo_font_extents(cr_, &font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, utf8.c_str(), &extents);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, angle);
    double height = font.ascent + font.descent;
    cairo_move_to(cr_, -extents.x_advance * ax, -height * ay + font.ascent);
    cairo_show_text(cr_, utf8.c_str());
    cairo_restore(cr_);
}

std::string Canvas::fit(std::string_view text, double width) const {
    if (textWidth(text) <= width) return std::string(text);
    std::string shortened(text);
    while (!shortened.empty() && textWidth(shortened + "...") > width) shortened.pop_back();
    return shortened.empty() ? std::string() : shortened + "...";
}

void Canvas::rect(double x, double y, double w, double h, bool fill) const {
    cairo_rectangle(cr_, x, y, w, h);
    if (fill)
        cairo_fill(cr_);
    else
        cairo_stroke(cr_);
}

void Canvas::line(double x1, double y1, double x2, double y2) const {
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_stroke(cr_);
}

} // namespace pv::chart
