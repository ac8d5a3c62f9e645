#pragma once
// A drawn chart as the engine hands it to the image writer: a cairo recording of the drawing at
// the chart's size, which the writer plays back into the format it is asked for.

#include <cairo.h>

#include <memory>

namespace pv::chart {

class ChartImage {
public:
    ChartImage(int width, int height);
    ~ChartImage();
    ChartImage(const ChartImage&) = delete;
    ChartImage& operator=(const ChartImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* recording() const { return surface_; }

private:
    int width_, height_;
    cairo_surface_t* surface_;
};

} // namespace pv::chart
