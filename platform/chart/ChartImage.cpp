/*
 * Owns a cairo recording surface of the chart's size, created with the object and released with
 * it.
 */
#include "platform/chart/ChartImage.h"

namespace pv::chart {

ChartImage::ChartImage(int width, int height) : width_(width), height_(height) {
    cairo_rectangle_t extents{0, 0, static_cast<double>(width), static_cast<double>(height)};
    surface_ = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
}

ChartImage::~ChartImage() { cairo_surface_destroy(surface_); }

} // namespace pv::chart
