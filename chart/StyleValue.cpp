/*
 * Converts a style value to the kind the caller asks for by testing which kind is held, with a
 * fallback result instead of an error where nothing fits.
 */
#include "chart/StyleValue.h"

#include "base/MiscModule.h"
#include "base/TextUtil.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace pv::chart {

std::string FormatDouble(double value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text is built from the end it returns.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool StyleValue::asBool() const {
    if (auto b = std::get_if<bool>(&value_)) return *b;
    if (auto l = std::get_if<int32_t>(&value_)) return *l != 0;
    if (auto d = std::get_if<double>(&value_)) return *d != 0;
    // "TRUE" and "2" both count as true.
    if (auto t = std::get_if<std::string>(&value_)) return EqualsNoCase(*t, "true") || MiscModule::SafeDouble(*t) != 0;
    return false;
}

int32_t StyleValue::asLong() const {
    if (auto b = std::get_if<bool>(&value_)) return *b ? -1 : 0;  // the platform's true is -1
    if (auto l = std::get_if<int32_t>(&value_)) return *l;
    // Only real, text and null values get this far; null gives 0.
    double d = asDouble();
    // Tested before the cast, which is undefined outside the range.
    if (!std::isfinite(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return 0;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(MiscModule::RoundHalfEven(d));
}

double StyleValue::asDouble() const {
    // Matches the -1 of asLong.
    if (auto b = std::get_if<bool>(&value_)) return *b ? -1 : 0;
    if (auto l = std::get_if<int32_t>(&value_)) return *l;
    if (auto d = std::get_if<double>(&value_)) return *d;
    if (auto t = std::get_if<std::string>(&value_)) return MiscModule::SafeDouble(*t);
    return 0;
}

std::string StyleValue::asText() const {
    if (auto b = std::get_if<bool>(&value_)) return *b ? "true" : "false";
    if (auto l = std::get_if<int32_t>(&value_)) return std::to_string(*l);
    if (auto d = std::get_if<double>(&value_)) return FormatDouble(*d);
    if (auto t = std::get_if<std::string>(&value_)) return *t;
    return {};
}

} // namespace pv::chart
