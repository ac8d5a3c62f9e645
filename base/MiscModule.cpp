/*
 * Number conversions all go through ParseDecimal, which checks the grammar by hand before the
 * library converts anything. StrictInt16 rejects what does not fit, while SafeInt and SafeDouble
 * turn the same failure into 0 or the fallback. The colour functions swap the outer byte pairs
 * between "#RRGGBB" text and a number with red lowest. No state is kept between calls.
 */
#include "base/MiscModule.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

namespace pv::MiscModule {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

// No hex, no "inf"/"nan", no grouping: only what the C locale writes.
std::optional<double> ParseDecimal(std::string_view text) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return std::nullopt;
    size_t e = text.find_last_not_of(" \t");
    text = text.substr(b, e - b + 1);

    // The trimmed text holds at least one character, so reading its first is in bounds.
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    // The sign is left out because from_chars does not accept a leading "+"; a minus is applied at
    // the end.
    std::string_view body = text.substr(i);
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass, but "." or a lone
    // sign does not.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && isDigit(text[j])) ++j, ++expDigits;
        if (expDigits == 0) return std::nullopt;
        i = j;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // A well-formed number can still be out of a double's range, as "1e999" is, and then gives
    // nothing.
    if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

std::optional<int16_t> StrictInt16(std::string_view text) {
    std::optional<double> value = ParseDecimal(text);
    if (!value || *value != std::trunc(*value) || *value < -32768 || *value > 32767) return std::nullopt;
    return static_cast<int16_t>(*value);
}

double RoundHalfEven(double x) {
    double floor = std::floor(x);
    double diff = x - floor;
    if (diff > 0.5) return floor + 1;
    if (diff < 0.5) return floor;
    // On a tie the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is
    // odd, so it gives -2.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    // With an error code passed, a failed look-up gives false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

int16_t SafeInt(const std::string& text) {
    std::optional<double> value = ParseDecimal(text);
    if (!value) return 0;
    double rounded = RoundHalfEven(*value);
    // The range is tested after rounding: 32767.4 gives 32767, but 32767.5 rounds to 32768 and
    // gives 0.
    if (rounded < -32768.0 || rounded > 32767.0) return 0;
    return static_cast<int16_t>(rounded);
}

double SafeDouble(const std::string& text, double fallback) { return ParseDecimal(text).value_or(fallback); }

int32_t ColorFromHex(const std::string& text) {
    if (text.size() < 6)
        throw DtcError(ErrTypeMismatch, "Type mismatch: \"" + text + "\" is not a colour (#RRGGBB)",
                       "MiscModule.ColorFromHex");
    std::string last = text.substr(text.size() - 6);
    // "#FF8000" becomes "0080FF", which is 33023.
    std::string bgr = last.substr(4, 2) + last.substr(2, 2) + last.substr(0, 2);
    for (char c : bgr)
        if (!isHexDigit(c))
            throw DtcError(ErrTypeMismatch, "Type mismatch: \"" + text + "\" is not a colour (#RRGGBB)",
                           "MiscModule.ColorFromHex");
    return static_cast<int32_t>(std::stoul(bgr, nullptr, 16));
}

std::string ColorToHex(int32_t color) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<uint32_t>(color), 16);
    // Padding to six digits fixes the pair positions: 255 gives "FF", then "0000FF", then
    // "#FF0000".
    std::string digits = AsciiUpper(std::string_view(buffer, static_cast<size_t>(end - buffer)));
    while (digits.size() < 6) digits.insert(digits.begin(), '0');
    return "#" + digits.substr(digits.size() - 2) + digits.substr(2, 2) + digits.substr(0, 2);
}

} // namespace pv::MiscModule
