#pragma once
// The paint styles of filled shapes (bars, areas, slices): plain, raised, shaded or lit, and the
// lighter and darker tones that 3D faces and bevels are made of.

#include "chart/Canvas.h"

namespace pv::chart {

enum PaintStyle { PaintPlain = 0, PaintRaise = 1, PaintShade = 2, PaintLight = 3 };

Rgb Mix(const Rgb& a, const Rgb& b, double t);  // t = 0 gives a, 1 gives b
inline Rgb Darker(const Rgb& c, double f) { return {c.r * f, c.g * f, c.b * f}; }
inline Rgb Lighter(const Rgb& c, double t) { return Mix(c, {1, 1, 1}, t); }
// How light a colour looks, from 0 (black) to 1 (white).
inline double Luminance(const Rgb& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

// Fills the current path (keeping it) in the colour as the paint style asks: shaded and lit
// shapes get a gradient from (x1, y1) to (x2, y2), or out from (x1, y1) to a radius x2 when
// `radial`. A raised shape gets its bevel from the painter, which knows its edges.
void FillPainted(cairo_t* cr, const Rgb& color, int style, double x1, double y1, double x2, double y2,
                 double alpha = 1, bool radial = false);

} // namespace pv::chart
