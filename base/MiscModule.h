#pragma once
// Small stateless conversions shared across the library: file existence, tolerant numbers
// and the two colour forms (number with red in the lowest byte, and "#RRGGBB" text).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pv::MiscModule {

bool FileExists(const std::string& path);

// Never fail: anything that is not a number in range gives 0 (SafeInt) or the fallback.
int16_t SafeInt(const std::string& text);
double SafeDouble(const std::string& text, double fallback = 0.0);

// A plain decimal number in the C locale's form (optional sign, digits with an optional "."
// fraction, optional exponent) with surrounding spaces or tabs; nothing for anything else.
std::optional<double> ParseDecimal(std::string_view text);
// A whole number from -32768 to 32767 written as a plain decimal number (a fraction of 0 is
// allowed); nothing for anything else, where the tolerant conversions would give 0.
std::optional<int16_t> StrictInt16(std::string_view text);
// Rounds to the nearest whole number, halves to the even neighbour.
double RoundHalfEven(double x);

// Throws DtcError (type mismatch) for text that is not six hexadecimal digits at its end.
int32_t ColorFromHex(const std::string& text);
std::string ColorToHex(int32_t color);

} // namespace pv::MiscModule
