/*
 * Blends colours and fills the current cairo path with either a flat colour or a two-stop
 * gradient. The path survives the fill, so a caller can stroke its outline next.
 */
#include "chart/Paint.h"

namespace pv::chart {

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void FillPainted(cairo_t* cr, const Rgb& color, int style, double x1, double y1, double x2, double y2, double alpha,
                 bool radial) {
    if (style != PaintShade && style != PaintLight) {
        cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
        cairo_fill_preserve(cr);
        return;
    }
    // Shading runs from the colour to a darker tone, light from a paler tone to the colour.
    Rgb from = style == PaintShade ? color : Lighter(color, 0.55);
    Rgb to = style == PaintShade ? Darker(color, 0.55) : color;
    cairo_pattern_t* pattern =
        radial ? cairo_pattern_create_radial(x1, y1, 0, x1, y1, x2) : cairo_pattern_create_linear(x1, y1, x2, y2);
    cairo_pattern_add_color_stop_rgba(pattern, 0, from.r, from.g, from.b, alpha);
    cairo_pattern_add_color_stop_rgba(pattern, 1, to.r, to.g, to.b, alpha);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this gives up only ours.
    cairo_pattern_destroy(pattern);
}

} // namespace pv::chart
