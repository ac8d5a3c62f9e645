#pragma once
// A value of a chart style member: nothing (the null value, as a series without a colour of its
// own has), a boolean, a whole number, a real number or a text. Conversions between them are
// tolerant, as late-bound calls by member name are.

#include <cstdint>
#include <string>
#include <variant>

namespace pv::chart {

class StyleValue {
public:
    StyleValue() = default;
    StyleValue(bool value) : value_(value) {}
    StyleValue(int value) : value_(static_cast<int32_t>(value)) {}
    StyleValue(long value) : value_(static_cast<int32_t>(value)) {}
    StyleValue(double value) : value_(value) {}
    StyleValue(std::string value) : value_(std::move(value)) {}
    StyleValue(const char* value) : value_(std::string(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool asBool() const;
    int32_t asLong() const;
    double asDouble() const;
    std::string asText() const;

    bool operator==(const StyleValue& other) const = default;

private:
    std::variant<std::monostate, bool, int32_t, double, std::string> value_;
};

// The shortest decimal text that reads back as the same double ("0" should that ever fail).
std::string FormatDouble(double value);

} // namespace pv::chart
