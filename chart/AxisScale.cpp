#include "chart/AxisScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pv::chart {

namespace {

// Steps are bounded so that no data, however spread, makes an axis draw without end.
constexpr int MaxSteps = 1000;

void linear(Range range, int count, double& low, double& high, double& step) {
    if (range.empty()) range = {0, 1};
    // A range too narrow to tell its ends apart (one value) gets room around it.
    if (range.high - range.low < 1e-9 * std::max(1.0, std::fabs(range.high))) {
        double pad = std::max(1.0, std::fabs(range.high) * 0.1);
        range = {range.low - pad, range.high + pad};
    }
    // The smallest round step that covers the range in at most two steps more than asked for:
    // the axis then ends at the first round value past the data at either end.
    count = std::max(1, count);
    double raw = (range.high - range.low) / count;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    static const double mantissas[] = {1, 2, 5};
    for (int i = 0; i < 30; ++i) {
        step = mantissas[i % 3] * power * std::pow(10.0, i / 3);
        low = std::floor(range.low / step) * step;
        high = std::ceil(range.high / step) * step;
        if ((high - low) / step <= count + 2 + 1e-9) return;
    }
}

} // namespace

std::string AxisNumberText(double value) {
    if (std::fabs(value) < 1e-12) value = 0;
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 10);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

AxisScale AxisScale::For(const AxisStyle& axis, Range values, bool includeZero, bool pad, bool reversed) {
    AxisScale scale;
    scale.reversed_ = reversed;
    // The axis' own minimum and maximum fix the scale only while it says they are absolute.
    double ownMin = axis.real("scaleMin"), ownMax = axis.real("scaleMax");
    bool own = axis.boolean("bIsAbsolute") && ownMax > ownMin;
    int type = axis.number("scaleType");
    if (type == 1 || type == 2) {
        scale.log_ = true;
        double base = axis.real("base");
        scale.base_ = base > 1 && std::isfinite(base) ? base : 10;
        double b = scale.base_;
        // Only positive values exist on a logarithmic axis.
        double lowest = values.low > 0 ? values.low : values.high > 0 ? std::min(values.high, 1.0) : 1;
        double highest = values.high > 0 ? values.high : b;
        int lowExp = static_cast<int>(std::clamp(std::floor(std::log(lowest) / std::log(b) + 1e-9), -300.0, 300.0));
        int highExp = static_cast<int>(std::clamp(std::ceil(std::log(highest) / std::log(b) - 1e-9), -300.0, 300.0));
        if (highExp <= lowExp) highExp = lowExp + 1;
        scale.low_ = std::pow(b, lowExp);
        scale.high_ = std::pow(b, highExp);
        if (own && ownMin > 0) scale.low_ = ownMin, scale.high_ = ownMax;
        int decades = highExp - lowExp, every = std::max(1, decades / 12);
        bool between = type == 1 && decades <= 60;
        bool labelBetween = between && b == 10 && decades <= 3;
        for (int e = lowExp; e <= highExp; ++e) {
            double power = std::pow(b, e);
            if (power >= scale.low_ * (1 - 1e-9) && power <= scale.high_ * (1 + 1e-9))
                scale.ticks_.push_back({power, (e - lowExp) % every == 0});
            if (!between || e == highExp) continue;
            for (int m = 2; m < b && m < 100; ++m) {
                double v = m * power;
                if (v <= scale.low_ || v >= scale.high_) continue;
                scale.ticks_.push_back({v, labelBetween && (m == 2 || m == 5)});
            }
        }
        return scale;
    }
    if (includeZero) values.add(0);
    if (pad && !values.empty() && values.high - values.low >= 1e-9 * std::max(1.0, std::fabs(values.high))) {
        double margin = (values.high - values.low) * 0.05;
        if (values.low >= 0 && values.low - margin < 0) margin = values.low;
        values = {values.low - margin, values.high + margin};
    }
    if (own) values = {ownMin, ownMax};
    int labelCount = axis.number("labelCount");
    double step;
    linear(values, labelCount > 0 ? labelCount : 5, scale.low_, scale.high_, step);
    if (own) scale.low_ = ownMin, scale.high_ = ownMax;
    int steps = std::clamp(static_cast<int>(std::lround((scale.high_ - scale.low_) / step)), 1, MaxSteps);
    for (int i = 0; i <= steps; ++i) scale.ticks_.push_back({scale.low_ + i * step, true});
    return scale;
}

double AxisScale::fraction(double value) const {
    double f;
    if (log_) {
        if (!(value > 0)) return std::nan("");
        f = std::log(value / low_) / std::log(high_ / low_);
    } else {
        f = (value - low_) / (high_ - low_);
    }
    return reversed_ ? 1 - f : f;
}

} // namespace pv::chart
