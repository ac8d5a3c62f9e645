#pragma once
// PNG encoding of a cairo image surface, tuned for charts: large flat areas, so the "Sub" filter
// and run-length deflate compress well at a fraction of the usual time.

#include <cairo.h>

#include <string>

namespace pv::chart {

// The surface (CAIRO_FORMAT_RGB24) as an 8-bit RGB PNG file.
std::string EncodePng(cairo_surface_t* surface);

} // namespace pv::chart
