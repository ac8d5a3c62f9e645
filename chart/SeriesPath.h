#pragma once
// The line through a run of a series' points: straight, smooth (monotone cubic, which never
// overshoots a point, so a smooth line never shows a value the data does not hold) or in steps.
// The path can be laid down again moved by a depth, and backwards, which is how ribbons and
// filled areas are built.

#include <cairo.h>

#include <vector>

namespace pv::chart {

struct Point {
    double x = 0, y = 0;
};

class SeriesPath {
public:
    enum Form { Straight, Smooth, Steps };

    // `alongY`: the points advance down the page (a rotated chart) rather than across it.
    SeriesPath(const std::vector<Point>& points, Form form, bool alongY);

    // Adds the path moved by (dx, dy); starts with a move unless `connect`, which draws a line
    // from the current point instead.
    void add(cairo_t* cr, double dx = 0, double dy = 0, bool connect = false) const;
    // The same path from its end back to its start, joined to the current point by a line.
    void addReversed(cairo_t* cr, double dx = 0, double dy = 0) const;
    Point first() const { return start_; }
    Point last() const { return segments_.empty() ? start_ : segments_.back().to; }
    bool empty() const { return segments_.empty(); }

private:
    struct Segment {
        Point c1, c2, to;
        bool curve;
    };
    Point start_;
    std::vector<Segment> segments_;
};

} // namespace pv::chart
