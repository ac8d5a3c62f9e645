/*
 * Turns number patterns and date texts into plain values, and writes numbers through the locale
 * data. PatternLayout splits a pattern into digit counts and surrounding text, and FormatNumber
 * puts that text back around what the locale data writes. ParseDateTime does its own calendar
 * arithmetic and needs no locale. The locale library is loaded when Locales is first called, so
 * the parsing functions work without it.
 */
#include "chart/LocaleFormatting.h"

#include "platform/LoadedLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pv::chart {

namespace {

// Counts days from 1970-01-01 with years that begin in March, so a leap day falls at the end of
// its year. For 1970-01-01 the year becomes 1969, era 4, year of era 369 and day of year 306, and
// the sum 584388 + 135080 - 719468 is 0.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    // Division truncates toward zero, so a negative year is lowered first; January of year 0 gets
    // here as year -1 and must land in era -1.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

// "$ #,##0.0#" gives the prefix "$ ", grouping, one integer digit at least and one to two
// decimals.
std::optional<NumberLayout> PatternLayout(const std::string& pattern) {
    size_t start = pattern.find_first_of("#0");
    if (start == std::string::npos) return std::nullopt;
    size_t end = pattern.find_first_not_of("#0,.", start);
    if (end == std::string::npos) end = pattern.size();
    std::string number = pattern.substr(start, end - start);
    size_t point = number.find('.');
    // Without a point the count is npos, which takes the whole number as the integer part.
    std::string integer = number.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    NumberLayout layout;
    layout.minInteger = std::max<int>(1, static_cast<int>(std::count(integer.begin(), integer.end(), '0')));
    layout.minFraction = static_cast<int>(std::count(fraction.begin(), fraction.end(), '0'));
    layout.maxFraction = layout.minFraction + static_cast<int>(std::count(fraction.begin(), fraction.end(), '#'));
    layout.grouping = integer.find(',') != std::string::npos;
    layout.prefix = pattern.substr(0, start);
    layout.suffix = pattern.substr(end);
    return layout;
}

std::optional<double> ParseDateTime(const std::string& raw) {
    size_t at = raw.find_first_not_of(" \t");
    // A number of `fewest` to `most` digits at `at`, else -1.
    auto digits = [&](size_t fewest, size_t most) {
        size_t start = at;
        int value = 0;
        while (at < raw.size() && at - start < most && std::isdigit(static_cast<unsigned char>(raw[at])))
            value = value * 10 + (raw[at++] - '0');
        return at - start >= fewest ? value : -1;
    };
    auto takes = [&](char c) { return at < raw.size() && raw[at] == c ? (++at, true) : false; };
    if (at == std::string::npos) return std::nullopt;
    // The three are read in this order because each call moves `at` forward. A missing dash gives
    // -1, which the range checks below turn into no result.
    int year = digits(1, 4), month = takes('-') ? digits(1, 2) : -1, day = takes('-') ? digits(1, 2) : -1;
    int hour = 0, minute = 0, second = 0;
    // A time is read only when a digit follows the separator, so "2024-03-05 Tue" is midnight of
    // that day, while "2024-03-05 10" fails for want of minutes.
    if (at < raw.size() && (raw[at] == ' ' || raw[at] == 'T') && at + 1 < raw.size() &&
        std::isdigit(static_cast<unsigned char>(raw[at + 1]))) {
        ++at;
        hour = digits(1, 2), minute = takes(':') ? digits(1, 2) : -1;
        if (takes(':')) second = digits(1, 2);
    }
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    // The month is already known to be 1 to 12 here, so the index is in range; February gains a
    // day in leap years.
    if (day > days[month - 1] + (month == 2 && IsLeapYear(year))) return std::nullopt;
    auto dayCount = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
    return ((dayCount * 24 + hour) * 60 + minute) * 60000.0 + second * 1000.0;
}

bool IsKnownDatePattern(const std::string& pattern) {
    bool quoted = false;
    for (char c : pattern) {
        // A doubled quote flips the state twice and so leaves it as it was.
        if (c == '\'') quoted = !quoted;
        else if (!quoted && std::isalpha(static_cast<unsigned char>(c)) && std::string_view("yMdEHhmsa").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

std::string DatePattern(const std::string& pattern) {
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') quoted = !quoted;
        else if (!quoted && std::isalpha(static_cast<unsigned char>(c))) return pattern;
    }
    return "yyyy-MM-dd";
}

LocaleData& Locales() {
    // Initialised once, on the first call; if loading throws, the next call tries again.
    static LocaleData* data = reinterpret_cast<LocaleData* (*)()>(LoadEntryBesideModule(
        "libPlotvaneLocale.so", "PlotvaneCreateLocaleData", "locale data library", "Plotvane3D.NumberFormat"))();
    return *data;
}

std::string FormatNumber(double value, const NumberLayout& layout, const std::string& localeId) {
    LocaleData& locales = Locales();
    NumberLayout plain = layout;
    std::string currency = layout.kind == NumberLayout::Currency ? locales.currencyOf(localeId) : "";
    if (layout.kind == NumberLayout::Currency && currency.empty())
        plain.kind = NumberLayout::Decimal, plain.minFraction = plain.maxFraction = 2;
    std::string text = locales.formatPlain(value, plain, currency, localeId);
    if (layout.prefix.empty() && layout.suffix.empty()) return text;
    // The sign stays in front of the pattern's own text: "-$5", not "$-5".
    std::string magnitude = locales.formatPlain(std::fabs(value), plain, currency, localeId);
    std::string sign;
    // Whatever stands before the magnitude is taken as the sign: "-5" ends in "5", which leaves
    // "-". Where the locale writes a negative number in another way, the text stays whole between
    // prefix and suffix.
    if (text.size() >= magnitude.size() && text.compare(text.size() - magnitude.size(), magnitude.size(), magnitude) == 0)
        sign = text.substr(0, text.size() - magnitude.size()), text = magnitude;
    return sign + layout.prefix + text + layout.suffix;
}

} // namespace pv::chart
