#pragma once
// The image behind a chart, when the engine can draw it: a PNG file named by a path or a file:
// address. Other addresses (a web server's, a template reference) are for the browser to fetch.

#include <cairo.h>

#include <string>

namespace pv::chart {

void DrawBackgroundImage(cairo_t* cr, const std::string& address, int width, int height);

} // namespace pv::chart
