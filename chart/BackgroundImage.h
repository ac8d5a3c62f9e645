#pragma once
// The image behind a chart, when the engine can draw it: a PNG file named by a path or a file:
// address. Other addresses (a web server's, a template reference) are for the browser to fetch.
//
// A chart's style comes with the page, so its address may name any file; only files inside the
// given folders are read (the first, the page's own folder, is where relative paths start; a path
// with a ".." part is never read). With no folders nothing local is read.

#include <cairo.h>

#include <string>
#include <vector>

namespace pv::chart {

void DrawBackgroundImage(cairo_t* cr, const std::string& address, const std::vector<std::string>& folders, int width,
                         int height);

// The file an address names when it may be read from these folders; empty otherwise.
std::string LocalImageFile(const std::string& address, const std::vector<std::string>& folders);

} // namespace pv::chart
