#pragma once
// Font faces for the chart's text. The fonts the system ships with (DejaVu, which the package
// depends on) are opened straight from their files: asking fontconfig for a face first reads some
// seventy configuration files and the font caches, which costs a one-chart process more than the
// chart itself. Any other font goes through fontconfig as before.

#include <cairo.h>

#include <string>

namespace pv::chart {

// A face of one of the known families from its file where Debian installs it, with the rendering
// options Debian's fontconfig gives that family at that size (anti-aliased, slight hinting, none
// below 7.5 pixels). The face lives as long as the process. nullptr for another family or when
// the file is not there: then fontconfig finds the font (and makes up a style the family lacks).
cairo_font_face_t* InstalledFontFace(const std::string& familyUtf8, bool bold, bool italic, double pixels);

} // namespace pv::chart
