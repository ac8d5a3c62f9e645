/*
 * Evaluates the template language's "%" functions, taking text and returning text. EvaluateBuiltin
 * picks the function by comparing the name; %INC and %DEC share one helper that differs only in
 * the step. UrlEncode is not reachable by a "%" name and is there for direct callers. Nothing is
 * kept between calls.
 */
#include "engine/BuiltinFunctions.h"

#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "base/TextUtil.h"

#include <cstdint>
#include <ctime>
#include <limits>

namespace pv {

namespace {

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The byte must be unsigned: its high and low four bits index the digits, so 0xE9 gives "%E9",
// while a negative char would index outside them.
void appendHex(std::string& out, unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
}

std::string stepWholeNumber(std::string_view name, std::string_view argument, int64_t step) {
    constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    auto value = MiscModule::ParseDecimal(argument);
    double whole = value ? MiscModule::RoundHalfEven(*value) : 0;
    // The range is tested on the double, since converting one that does not fit an integer type is
    // undefined.
    if (!value || whole < low || whole > high)
        throw DtcError(ErrTypeMismatch,
                       "Type mismatch: " + std::string(name) + " needs a whole number, not \"" +
                           std::string(argument) + "\"",
                       "IniSection." + std::string(name));
    // The sum is made in 64 bits so that it cannot wrap: %INC of 2147483647 gives 2147483648,
    // which the next test reports as an overflow. An argument of 2147483648 has already failed as
    // a type mismatch.
    int64_t result = static_cast<int64_t>(whole) + step;
    if (result < static_cast<int64_t>(low) || result > static_cast<int64_t>(high))
        throw DtcError(ErrOverflow, "Overflow: " + std::string(name) + " of " + std::string(argument),
                       "IniSection." + std::string(name));
    return std::to_string(result);
}

} // namespace

// Works on bytes, so a character of several bytes becomes several %HH groups. "a b.c" gives
// "a+b%2Ec".
std::string FormEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ')
            out += '+';
        else if (isAsciiAlnum(c))
            out += ch;
        else
            appendHex(out, c);
    }
    return out;
}

// Unlike the form encoding, "a b.c" gives "a%20b.c".
std::string UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isAsciiAlnum(c) || c == '.')
            out += ch;
        else
            appendHex(out, c);
    }
    return out;
}

std::string TodayText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string EvaluateBuiltin(std::string_view name, std::string_view argument) {
    if (name.empty() || name[0] != '%') return {};
    if (name == "%ENCODE") return FormEncode(argument);
    if (name == "%TODAY") return TodayText();
    // Counts bytes, not characters.
    if (name == "%LENGTH") return std::to_string(argument.size());
    if (name == "%INC") return stepWholeNumber(name, argument, +1);
    if (name == "%DEC") return stepWholeNumber(name, argument, -1);
    if (name == "%LOWER") return CodePageLower(argument);
    if (name == "%UPPER") return CodePageUpper(argument);
    return {};
}

} // namespace pv
