// Pie charts: one series (the selected column, else the first) as slices of its categories.

#include "chart/ChartPainters.h"
#include "chart/Paint.h"

#include <algorithm>
#include <cmath>

namespace pv::chart {

// A column selection names a series only while the data is not transposed. One that is out of
// range falls back to the first series, and 0 comes back even when there is none, so a caller must
// check the count.
int PieSeries(const ChartData& data, const ChartModel& model) {
    if (!data.transposed && model.colSelection >= 0 && model.colSelection < data.seriesCount()) return model.colSelection;
    return 0;
}

namespace {

// The edge point lies on the slice's rim, and the elbow is where the leader line turns level. `y`
// starts as the wanted height and is moved to keep labels apart; `value` decides which labels stay
// when room is short.
struct OutsideLabel {
    double y, edgeX, edgeY, elbowX, elbowY, value;
    bool right;
    std::string text;
};

// Labels of small slices beside the pie, pushed apart on each side so that none covers another.
void drawOutsideLabels(Canvas& canvas, std::vector<OutsideLabel> labels, double top, double bottom, const Rgb& fore) {
    double line = canvas.lineHeight();
    for (bool right : {false, true}) {
        std::vector<OutsideLabel*> side;
        for (OutsideLabel& l : labels)
            if (l.right == right) side.push_back(&l);
        // When more labels than lines fit on a side, the largest slices keep theirs (every
        // percentage is still in the slice's tip and the image map's title).
        size_t fitting = static_cast<size_t>(std::max(0.0, (bottom - top) / line));
        if (side.size() > fitting) {
            std::stable_sort(side.begin(), side.end(), [](auto* a, auto* b) { return a->value > b->value; });
            side.resize(fitting);
        }
        // Back into order by height, which the sort by value may have broken; the pushing below
        // compares each label with the one above it.
        std::stable_sort(side.begin(), side.end(), [](auto* a, auto* b) { return a->y < b->y; });
        // Each label moves down until it is a full line below its neighbour: with lines of 12,
        // heights 50, 52 and 90 become 50, 62 and 90.
        for (size_t i = 0; i < side.size(); ++i)
            side[i]->y = std::max(side[i]->y, i == 0 ? top + line / 2 : side[i - 1]->y + line);
        // If the last label was pushed past the bottom, the whole side moves up by the excess,
        // which keeps the spacing. With a bottom of 100 and lines of 12, a last label at 100 lifts
        // all by 6.
        double overflow = side.empty() ? 0 : side.back()->y - (bottom - line / 2);
        for (OutsideLabel* l : side) {
            double y = l->y - std::max(0.0, overflow);
            double end = l->elbowX + (right ? 6 : -6);
            canvas.color(fore, 0.6);
            cairo_move_to(canvas.cr(), l->edgeX, l->edgeY);
            cairo_line_to(canvas.cr(), l->elbowX, y);
            cairo_line_to(canvas.cr(), end, y);
            cairo_stroke(canvas.cr());
            canvas.color(fore);
            canvas.text(l->text, end + (right ? 2 : -2), y, right ? 0 : 1, 0.5);
        }
    }
}

} // namespace

void PaintPieChart(const Frame& f) {
    const ChartData& data = f.data;
    Canvas& canvas = f.canvas;
    ChartStyles& styles = f.styles;
    cairo_t* cr = canvas.cr();
    if (data.seriesCount() == 0) return;
    int series = PieSeries(data, f.model);

    // The total must be complete before any share is taken, hence two passes. Missing, zero and
    // negative values count for nothing, here and in the slices.
    double total = 0;
    bool small = false;
    for (const auto& v : data.values[series])
        if (v && *v > 0) total += *v;
    // A sweep of 0.35 radians is about 5.6% of the circle. The label code below uses the same
    // limit, so room is reserved exactly when a label goes outside.
    for (const auto& v : data.values[series])
        if (v && *v > 0 && *v / total * 2 * M_PI <= 0.35) small = true;

    // An unnamed series gives no title.
    std::string ownName = data.transposed ? f.document.rowLabels[data.rowOf(series, 0)] : f.document.colLabel(series);
    std::string title = styles.xAxis()->text("Title").empty() ? ownName : styles.xAxis()->text("Title");
    double line = canvas.lineHeight();
    double top = f.top + (title.empty() ? 0 : line + 4);
    double cx = (f.left + f.right) / 2, cy = (top + f.bottom) / 2;
    // Labels of small slices go outside, so the pie leaves them room.
    double roomX = small ? canvas.textWidth("100%") + 14 : 0, roomY = small ? line : 0;
    double radius = std::min(f.right - f.left - 2 * roomX, f.bottom - top - 2 * roomY) / 2 - 2;
    if (!title.empty()) {
        canvas.color(f.foreColor());
        canvas.text(canvas.fit(title, f.right - f.left), cx, f.top, 0.5, 0);
    }
    // With nothing to show the title still stands, but no slices or hit areas are made.
    if (radius < 4 || total <= 0) return;
    const bool exploded = styles.number("PieStyle") == 1;
    // Exploded slices move out by a tenth of the radius, so the division keeps their rims within
    // the original circle: 110 becomes 100 plus an offset of 10.
    if (exploded) radius /= 1.1;
    // The 3D look: the pie stands on darker copies of itself, as thick as the depth asks.
    double depth = styles.boolean("bIs3D") ? std::clamp(std::fabs(styles.zExtent()->real("Y")), 0.0, 0.75) * radius : 0;
    // The stack reaches `depth` below the top face, so the radius shrinks and the centre rises by
    // half of it. With radius 100 and depth 20, the face has radius 90 and sits 10 higher, and the
    // whole still spans 200 in height.
    if (depth > 0) radius = std::max(4.0, radius - depth / 2), cy -= depth / 2;
    double hole = styles.number("PieType") == 1 ? radius * 0.5 : 0;
    const int reverse = styles.number("Reverse");
    const double direction = reverse == 1 || reverse == 3 ? -1 : 1;
    const int paint = styles.number("paintStyle");
    Rgb back = FromColorText(styles.text("BackgroundColor"));

    struct Slice {
        double from, sweep, ox, oy;
        int category;
        double value;
    };
    std::vector<Slice> slices;
    // Starts at twelve o'clock; y grows downward, so positive sweeps run clockwise.
    double angle = -M_PI / 2;
    for (int k = 0; k < data.categoryCount(); ++k) {
        const auto& v = data.values[series][k];
        if (!v || *v <= 0) continue;
        double sweep = *v / total * 2 * M_PI * direction;
        // The offset pushes a slice out along its middle angle; the selected row's slice moves a
        // further 8% of the radius.
        double offset = (exploded ? radius * 0.1 : 0) +
                        (data.rowOf(series, k) == f.model.rowSelection && !data.transposed ? radius * 0.08 : 0);
        double mid = angle + sweep / 2;
        slices.push_back({angle, sweep, std::cos(mid) * offset, std::sin(mid) * offset, k, *v});
        angle += sweep;
    }
    auto slicePath = [&](const Slice& s, double x, double y) {
        cairo_new_path(cr);
        // Reversed charts have negative sweeps, while cairo_arc needs rising angles, so the ends
        // are put in order.
        double a0 = std::min(s.from, s.from + s.sweep), a1 = std::max(s.from, s.from + s.sweep);
        if (a1 - a0 >= 2 * M_PI - 1e-9) {
            // A lone slice is the whole pie: no seam from the centre.
            cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
            if (hole > 0) {
                cairo_new_sub_path(cr);
                // Running against the outer circle makes the windings cancel, so the default fill
                // rule leaves the hole empty.
                cairo_arc_negative(cr, x, y, hole, 2 * M_PI, 0);
            }
            return;
        }
        cairo_arc(cr, x, y, radius, a0, a1);
        if (hole > 0)
            cairo_arc_negative(cr, x, y, hole, a1, a0);
        else
            cairo_line_to(cr, x, y);
        cairo_close_path(cr);
    };
    // Draws from the lowest layer up, one unit apart, so that higher layers cover lower ones and
    // the top face drawn afterwards covers them all.
    for (double d = depth; d > 0; d -= 1) {
        for (const Slice& s : slices) {
            slicePath(s, cx + s.ox, cy + s.oy + d);
            canvas.color(Darker(FromColorNumber(ChartStyles::PaletteColor(s.category)), 0.6));
            cairo_fill(cr);
        }
    }

    std::vector<OutsideLabel> outside;
    for (const Slice& s : slices) {
        double x = cx + s.ox, y = cy + s.oy, mid = s.from + s.sweep / 2;
        Rgb color = FromColorNumber(ChartStyles::PaletteColor(s.category));
        slicePath(s, x, y);
        FillPainted(cr, color, paint, x, y, radius, 0, 1, true);
        // FillPainted kept the path, so this stroke outlines the same slice: a wide pale rim for
        // the raised style, else a thin gap in the background colour.
        canvas.color(paint == 1 ? Lighter(color, 0.5) : back);
        cairo_set_line_width(cr, paint == 1 ? 2 : 1);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);

        // The slice as a polygon for the image map: the centre (or the hole's edge) and the arc.
        std::vector<int> coords;
        auto point = [&](double r, double a) {
            coords.push_back(static_cast<int>(std::lround(x + r * std::cos(a))));
            coords.push_back(static_cast<int>(std::lround(y + r * std::sin(a))));
        };
        double sweep = std::fabs(s.sweep);
        // One step for every 10 degrees begun, and at least two: a 95 degree slice gets 10 steps
        // and so 11 rim points.
        int steps = std::max(2, static_cast<int>(std::ceil(sweep / (M_PI / 18))));
        // The rim runs forward and the hole's edge backward, so the ring segment closes without
        // crossing itself.
        for (int i = 0; i <= steps; ++i) point(radius, s.from + s.sweep * i / steps);
        if (hole > 0)
            for (int i = steps; i >= 0; --i) point(hole, s.from + s.sweep * i / steps);
        else
            point(0, 0);
        f.addHit(HitArea::Poly, std::move(coords), series, s.category);

        char percent[16];
        std::snprintf(percent, sizeof percent, "%.0f%%", s.value / total * 100);
        if (sweep > 0.35) {
            // A ring has its label midway between hole and rim; a full slice has it at 62% of the
            // radius, where the slice is wider than near the centre.
            double r = hole > 0 ? (radius + hole) / 2 : radius * 0.62;
            // Dark figures on light slices, white ones on dark slices, so every label can be read.
            double luminance = Luminance(color);
            canvas.color(luminance > 0.55 ? Rgb{0.1, 0.1, 0.1} : Rgb{1, 1, 1});
            canvas.text(percent, x + r * std::cos(mid), y + r * std::sin(mid), 0.5, 0.5);
        } else {
            double ex = x + radius * std::cos(mid), ey = y + radius * std::sin(mid);
            // The elbow lies 12% of the radius beyond the rim on the slice's middle angle, and its
            // height is the one the label asks for.
            double bx = x + radius * 1.12 * std::cos(mid), by = y + radius * 1.12 * std::sin(mid);
            outside.push_back({by, ex, ey, bx, by, s.value, std::cos(mid) >= 0, percent});
        }
    }
    // Outside labels wait until all slices are known, since their places depend on one another;
    // drawn last, they also lie over the slices.
    drawOutsideLabels(canvas, std::move(outside), top, f.bottom, f.foreColor());
}

} // namespace pv::chart
