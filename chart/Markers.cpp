// Markers at the points of lines and scatter plots.

#include "chart/ChartPainters.h"
#include "chart/XyPlot.h"

#include <cmath>

namespace pv::chart {

// Styles 0 to 3 are closed shapes with an area to fill; the others are bare strokes or nothing.
bool MarkerIsFilled(int style) { return style >= 0 && style <= 3; }

// A negative style means one by position: series 9 gets style 1. This choice runs through 0 to 7,
// so it never yields the empty style 8.
int MarkerStyleOf(ChartStyles& styles, int series) {
    int style = styles.getStyleAt(series)->number("markerStyle");
    return style < 0 ? series % 8 : style;
}

// Only adds to the current path, centred on (x, y) and `size` across; filling or stroking is left
// to the caller.
void AddMarker(cairo_t* cr, int style, double x, double y, double size) {
    double r = size / 2;
    switch (style) {
    case 0: cairo_rectangle(cr, x - r, y - r, size, size); break;
    case 1:
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_line_to(cr, x - r, y + r);
        cairo_close_path(cr);
        break;
    case 2:
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x + r, y);
        cairo_line_to(cr, x, y + r);
        cairo_line_to(cr, x - r, y);
        cairo_close_path(cr);
        break;
    case 3:
        // Without a new sub-path the arc would be joined by a line to the current point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        break;
    case 4:
        cairo_move_to(cr, x - r, y - r);
        cairo_line_to(cr, x + r, y + r);
        cairo_move_to(cr, x + r, y - r);
        cairo_line_to(cr, x - r, y + r);
        break;
    case 5:
    case 7:
        cairo_move_to(cr, x - r, y);
        cairo_line_to(cr, x + r, y);
        cairo_move_to(cr, x, y - r);
        cairo_line_to(cr, x, y + r);
        break;
    case 6:
        for (int i = 0; i < 3; ++i) {
            // Three full diameters, at 0, 60 and 120 degrees, make a six-armed star.
            double a = i * M_PI / 3;
            cairo_move_to(cr, x - r * std::cos(a), y - r * std::sin(a));
            cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        }
        break;
    default: break;  // 8: no marker
    }
}

} // namespace pv::chart
