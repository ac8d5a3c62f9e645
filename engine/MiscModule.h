#pragma once
// Small stateless conversions shared across the library: file existence, tolerant numbers
// and the two colour forms (number with red in the lowest byte, and "#RRGGBB" text).

#include <cstdint>
#include <string>

namespace pv::MiscModule {

bool FileExists(const std::string& path);

// Never fail: anything that is not a number in range gives 0 (SafeInt) or the fallback.
int16_t SafeInt(const std::string& text);
double SafeDouble(const std::string& text, double fallback = 0.0);

// Throws DtcError (type mismatch) for text that is not six hexadecimal digits at its end.
int32_t ColorFromHex(const std::string& text);
std::string ColorToHex(int32_t color);

} // namespace pv::MiscModule
