#include "chart/Canvas.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "chart/FontFaces.h"

namespace pv::chart {

namespace {

// No drawing is wider than MaxSize pixels, so no more of a text than this can show; longer texts
// are cut (with "...") before they are measured or drawn, which keeps drawing them quick.
constexpr size_t MaxDrawnText = 2000;

// Where each character of the text starts (a carried character is one), and the text's end.
std::vector<size_t> CharacterStarts(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size();) {
        starts.push_back(at);
        auto carried = CarriedAt(text, at);
        at = carried ? carried->end : at + 1;
    }
    starts.push_back(text.size());
    return starts;
}

// The text as drawn: whole, or cut at a character's start.
std::string Drawable(std::string_view text) {
    if (text.size() <= MaxDrawnText) return std::string(text);
    std::vector<size_t> starts = CharacterStarts(text.substr(0, MaxDrawnText));
    return std::string(text.substr(0, starts[starts.size() - 2])) + "...";
}

} // namespace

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
    std::string utf8 = Cp1252ToUtf8(Drawable(text));
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, utf8.c_str(), &extents);
    return extents.x_advance;
}

void Canvas::text(std::string_view text, double x, double y, double ax, double ay, double angle) const {
    std::string utf8 = Cp1252ToUtf8(Drawable(text));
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
    // The longest start of the text (whole characters) that fits with "...", found by halving:
    // widths grow with the characters taken.
    const std::string drawable = Drawable(text);
    const std::vector<size_t> starts = CharacterStarts(drawable);
    size_t low = 0, high = starts.size() - 1;  // characters taken: `low` fits, more than `high` do not
    while (low < high) {
        size_t middle = (low + high + 1) / 2;
        if (textWidth(drawable.substr(0, starts[middle]) + "...") <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low == 0 ? std::string() : drawable.substr(0, starts[low]) + "...";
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
