/*
 * Turns a run of points into a start point and a list of segments, once, in the constructor, then
 * replays them into a cairo path forwards or backwards with an offset. Straight and stepped forms
 * become line segments, smooth ones cubic Bezier segments. Replaying only extends the current
 * path; stroking or filling is left to the caller.
 */
#include "chart/SeriesPath.h"

#include <cmath>

namespace pv::chart {

namespace {

// Tangents of a monotone cubic through the points (Fritsch and Carlson), in the plane of the
// axis the points advance along (t) and the value (u).
std::vector<double> monotoneTangents(const std::vector<double>& t, const std::vector<double>& u) {
    size_t n = t.size();
    // Needs at least two points, as n - 1 and n - 2 are unsigned; the constructor calls it with
    // three or more.
    std::vector<double> secant(n - 1), m(n);
    for (size_t i = 0; i + 1 < n; ++i) {
        double h = t[i + 1] - t[i];
        // Two points at the same t would divide by zero, so their slope counts as flat.
        secant[i] = h != 0 ? (u[i + 1] - u[i]) / h : 0;
    }
    m[0] = secant[0];
    m[n - 1] = secant[n - 2];
    // Slopes of 2 and 4 give a tangent of 3; 2 and -1 give 0, which keeps a peak level at its
    // point.
    for (size_t i = 1; i + 1 < n; ++i)
        m[i] = secant[i - 1] * secant[i] <= 0 ? 0 : (secant[i - 1] + secant[i]) / 2;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (secant[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        double a = m[i] / secant[i], b = m[i + 1] / secant[i], s = a * a + b * b;
        // Tangents too steep for the segment are scaled back until a * a + b * b is 9. With slope
        // 1 and tangents 1 and 5, s is 26 and tau about 0.59, leaving about 0.59 and 2.94.
        if (s > 9) {
            double tau = 3 / std::sqrt(s);
            m[i] = tau * a * secant[i];
            m[i + 1] = tau * b * secant[i];
        }
    }
    return m;
}

} // namespace

SeriesPath::SeriesPath(const std::vector<Point>& points, Form form, bool alongY) {
    if (points.empty()) return;
    start_ = points.front();
    if (points.size() == 1) return;
    auto T = [&](const Point& p) { return alongY ? p.y : p.x; };
    auto U = [&](const Point& p) { return alongY ? p.x : p.y; };
    auto P = [&](double t, double u) { return alongY ? Point{u, t} : Point{t, u}; };
    if (form == Smooth && points.size() > 2) {
        std::vector<double> t, u;
        for (const Point& p : points) t.push_back(T(p)), u.push_back(U(p));
        std::vector<double> m = monotoneTangents(t, u);
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            // Control points lie on the end tangents, a third of the step in from each end.
            double h = (t[i + 1] - t[i]) / 3;
            segments_.push_back({P(t[i] + h, u[i] + m[i] * h), P(t[i + 1] - h, u[i + 1] - m[i + 1] * h), points[i + 1], true});
        }
        return;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        if (form == Steps) {
            // Holds the previous value up to the new position: from (0,1) to (2,5) across the
            // page, the corner is (2,1).
            Point corner = P(T(points[i]), U(points[i - 1]));
            segments_.push_back({corner, corner, corner, false});
        }
        segments_.push_back({points[i], points[i], points[i], false});
    }
}

void SeriesPath::add(cairo_t* cr, double dx, double dy, bool connect) const {
    if (connect)
        cairo_line_to(cr, start_.x + dx, start_.y + dy);
    else
        cairo_move_to(cr, start_.x + dx, start_.y + dy);
    for (const Segment& s : segments_) {
        if (s.curve)
            cairo_curve_to(cr, s.c1.x + dx, s.c1.y + dy, s.c2.x + dx, s.c2.y + dy, s.to.x + dx, s.to.y + dy);
        else
            cairo_line_to(cr, s.to.x + dx, s.to.y + dy);
    }
}

void SeriesPath::addReversed(cairo_t* cr, double dx, double dy) const {
    cairo_line_to(cr, last().x + dx, last().y + dy);
    for (size_t i = segments_.size(); i-- > 0;) {
        Point from = i == 0 ? start_ : segments_[i - 1].to;
        const Segment& s = segments_[i];
        // Drawn backwards, a segment ends where the one before it ended, and its control points
        // swap places to keep the same curve.
        if (s.curve)
            cairo_curve_to(cr, s.c2.x + dx, s.c2.y + dy, s.c1.x + dx, s.c1.y + dy, from.x + dx, from.y + dy);
        else
            cairo_line_to(cr, from.x + dx, from.y + dy);
    }
}

} // namespace pv::chart
