#pragma once
// A drawn chart as the engine hands it to the image writer. What it holds belongs to the drawing
// component that made it.

namespace pv::chart {

class ChartImage {
public:
    ChartImage(int width, int height) : width_(width), height_(height) {}
    virtual ~ChartImage() = default;
    ChartImage(const ChartImage&) = delete;
    ChartImage& operator=(const ChartImage&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
};

} // namespace pv::chart
