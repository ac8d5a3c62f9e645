#pragma once
// A value axis as a chart library's reader expects it: a round range just past the data, steps of
// 1, 2 or 5 times a power of ten (or powers of the base on a logarithmic axis), either way round.

#include "chart/ChartStyles.h"

#include <limits>
#include <vector>

namespace pv::chart {

struct Range {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void add(double v) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
    bool empty() const { return low > high; }
};

struct Tick {
    double value;
    bool labelled;
};

class AxisScale {
public:
    // The scale for the values an axis shows. `includeZero`: bars and areas grow from 0;
    // `pad`: lines and points keep clear of the plot's edges. The axis' own minimum and maximum
    // (when `bIsAbsolute`), label count, scale type and base win over what the data suggests.
    static AxisScale For(const AxisStyle& axis, Range values, bool includeZero, bool pad, bool reversed);

    // Where a value lies along the axis, 0 at its start and 1 at its end; NaN for a value a
    // logarithmic axis cannot show.
    double fraction(double value) const;
    // The value bars grow from: 0, or the start of a logarithmic axis.
    double baseline() const { return log_ ? low_ : 0; }
    double low() const { return low_; }
    double high() const { return high_; }
    bool logarithmic() const { return log_; }
    const std::vector<Tick>& ticks() const { return ticks_; }

private:
    double low_ = 0, high_ = 1, base_ = 10;
    bool log_ = false, reversed_ = false;
    std::vector<Tick> ticks_;
};

// Text of a number as axes show it before formatting: shortest form, no "-0".
std::string AxisNumberText(double value);

} // namespace pv::chart
