/*
 * Turns numbers and date serials into the text a cell gives. Dates are worked out in whole
 * seconds, then split into a day and a time of day.
 */
#include "platform/workbook/CellText.h"

#include <cmath>
#include <cstdio>

namespace pv::workbook {

std::string NumberText(double value) {
    if (value == 0) return "0";  // also for -0
    char text[40];
    // %G turns to exponent form below 0.0001 and from 1E+15 up: 0.00001 gives "1E-05".
    std::snprintf(text, sizeof text, "%.15G", value);
    return text;
}

namespace {
// Days since 1 March of year 0 to a civil date (proleptic Gregorian).
void CivilFromDays(long long days, int& year, int& month, int& day) {
    // An era is 400 years, 146097 days. Years start in March, which puts the leap day last.
    long long era = (days >= 0 ? days : days - 146096) / 146097;
    long long dayOfEra = days - era * 146097;
    long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Five months from March hold 153 days. Day 306 gives 10, so January, day 1, of the next civil
    // year.
    long long shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}
} // namespace

std::optional<std::string> DateText(double serial) {
    // 1 January 100 and 31 December 9999, the range of the platform's dates.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) return std::nullopt;
    // Rounding before the split lets 23:59:59.9 carry into the next day. 45000.75 becomes day
    // 45000 and 64800 seconds: "2023-03-15 18:00:00".
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    long long timeOfDay = seconds - days * 86400;
    char text[40];
    int hours = static_cast<int>(timeOfDay / 3600), minutes = static_cast<int>(timeOfDay / 60 % 60),
        secs = static_cast<int>(timeOfDay % 60);
    if (days == 0) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
        return std::string(text);
    }
    int year, month, day;
    // 30 December 1899 is day 693899 after 1 March of year 0.
    CivilFromDays(days + 693899, year, month, day);
    if (timeOfDay == 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hours, minutes, secs);
    return std::string(text);
}

} // namespace pv::workbook
