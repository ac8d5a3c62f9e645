#pragma once
// The template language's built-in functions: %ENCODE, %TODAY, %LENGTH, %INC, %DEC, %LOWER and
// %UPPER. Names compare exactly; the argument arrives expanded.

#include <functional>
#include <string>
#include <string_view>

namespace pv {

// The function's result, or the empty text when the name is no built-in. %INC and %DEC throw a
// template error for an argument that is not a 32-bit whole number or a result out of range.
std::string EvaluateBuiltin(std::string_view name, std::string_view argument);

// Form encoding (%ENCODE): space to "+", ASCII letters and digits kept, the rest as %HH.
std::string FormEncode(std::string_view text);
// URL encoding of the backslash reference: ASCII letters, digits and "." kept, the rest as %HH.
std::string UrlEncode(std::string_view text);

// Today's date as %TODAY gives it: the local date as YYYY-MM-DD.
std::string TodayText();

} // namespace pv
