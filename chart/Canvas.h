#pragma once
// Drawing helpers over a cairo context: colours from the system's colour numbers and texts,
// text in the system's code page, and the hit areas that become the image map.

#include "chart/ChartModel.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pv::chart {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb FromColorNumber(int32_t color);          // red in the lowest byte
Rgb FromColorText(const std::string& text);  // "#RRGGBB"; black when malformed

class Canvas {
public:
    Canvas(cairo_t* cr, const std::string& fontName, double fontPixels, bool bold, bool italic);

    cairo_t* cr() const { return cr_; }
    void color(const Rgb& c, double alpha = 1.0) const;
    void font(double scale = 1.0, bool bold = false) const;
    // Width of a text in the current font.
    double textWidth(std::string_view text) const;
    double lineHeight() const { return fontPixels_ * 1.25; }
    // Draws text with (x, y) at the anchor: ax 0 left, 0.5 centre, 1 right; ay likewise, top to bottom.
    void text(std::string_view text, double x, double y, double ax, double ay, double angle = 0) const;
    // Shortens a text with "..." to fit a width.
    std::string fit(std::string_view text, double width) const;
    void rect(double x, double y, double w, double h, bool fill) const;
    void line(double x1, double y1, double x2, double y2) const;

    std::vector<HitArea> hits;
    bool collectHits = true;  // drawing only a picture needs no hit areas

private:
    cairo_t* cr_;
    std::string fontName_;
    double fontPixels_;
    bool bold_, italic_;
};

} // namespace pv::chart
