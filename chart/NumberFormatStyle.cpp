#include "chart/NumberFormatStyle.h"

#include "base/MiscModule.h"
#include "chart/StyleSchemas.h"

#include <cmath>
#include <cstdio>

namespace pv::chart {

namespace {

struct Language {
    const char* code;
    const char* name;
    const char* decimal;
    const char* group;
    std::vector<const char*> countries;
};

const std::vector<Language>& languages() {
    static const std::vector<Language> list = {
        {"en", "English", ".", ",", {"US", "GB", "AU", "CA", "IE"}},
        {"de", "German", ",", ".", {"DE", "AT", "CH"}},
        {"fr", "French", ",", " ", {"FR", "BE", "CA", "CH"}},
        {"es", "Spanish", ",", ".", {"ES", "MX"}},
        {"it", "Italian", ",", ".", {"IT", "CH"}},
        {"nl", "Dutch", ",", ".", {"NL", "BE"}},
        {"pt", "Portuguese", ",", ".", {"PT", "BR"}},
        {"sv", "Swedish", ",", " ", {"SE"}},
        {"da", "Danish", ",", ".", {"DK"}},
        {"ja", "Japanese", ".", ",", {"JP"}},
    };
    return list;
}

const CodeList& countryNames() {
    static const CodeList list = {
        {"AT", "Austria"},  {"AU", "Australia"},   {"BE", "Belgium"},     {"BR", "Brazil"},
        {"CA", "Canada"},   {"CH", "Switzerland"}, {"DE", "Germany"},     {"DK", "Denmark"},
        {"ES", "Spain"},    {"FR", "France"},      {"GB", "United Kingdom"}, {"IE", "Ireland"},
        {"IT", "Italy"},    {"JP", "Japan"},       {"MX", "Mexico"},      {"NL", "Netherlands"},
        {"PT", "Portugal"}, {"SE", "Sweden"},      {"US", "United States"},
    };
    return list;
}

const Language& languageFor(const std::string& code) {
    for (const Language& language : languages())
        if (code == language.code) return language;
    return languages().front();
}

std::string describe(const CodeList& list, const std::string& code) {
    for (const auto& [c, name] : list)
        if (c == code) return name;
    return {};
}

// Digits of |value| with the fraction rounded to `maxFraction` places, trailing zeros dropped
// down to `minFraction`, grouped by `group` when wanted.
std::string formatNumber(double value, int minInteger, int minFraction, int maxFraction, bool grouping,
                         const Language& locale) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", maxFraction, std::fabs(value));
    std::string digits = buffer;
    size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
    while (static_cast<int>(fraction.size()) > minFraction && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (static_cast<int>(whole.size()) < minInteger) whole.insert(whole.begin(), '0');
    if (minInteger == 0 && whole == "0" && !fraction.empty()) whole.clear();
    if (grouping)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(static_cast<size_t>(i), locale.group);
    std::string out = whole;
    if (!fraction.empty()) out += locale.decimal + fraction;
    if (out.empty()) out = "0";
    bool zero = out.find_first_not_of("0.,  ") == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + out;
}

// Applies a pattern such as "#,##0.00", "0.0%" or "$ #,##0": the first run of "#0,." is the number,
// whatever stands around it is kept; a "%" anywhere multiplies by 100.
std::string applyPattern(double value, const std::string& pattern, const Language& locale) {
    size_t start = pattern.find_first_of("#0");
    if (start == std::string::npos) return pattern;
    size_t end = pattern.find_first_not_of("#0,.", start);
    if (end == std::string::npos) end = pattern.size();
    std::string number = pattern.substr(start, end - start);
    if (pattern.find('%') != std::string::npos) value *= 100;
    size_t point = number.find('.');
    std::string integer = number.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
    int minInteger = 0, minFraction = 0, maxFraction = 0;
    for (char c : integer) minInteger += c == '0';
    for (char c : fraction) {
        if (c == '0') ++minFraction;
        if (c == '0' || c == '#') ++maxFraction;
    }
    bool grouping = integer.find(',') != std::string::npos;
    return pattern.substr(0, start) + formatNumber(value, minInteger, minFraction, maxFraction, grouping, locale) +
           pattern.substr(end);
}

std::string formatDate(const std::string& raw, int style) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int fields = std::sscanf(raw.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second);
    if (fields < 3 || month < 1 || month > 12 || day < 1 || day > 31) return raw;
    static const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    char date[64] = "", time[32] = "";
    switch (style & 15) {
    case 1: std::snprintf(date, sizeof date, "%s %d, %d", months[month - 1], day, year); break;
    case 2: std::snprintf(date, sizeof date, "%.3s %d, %d", months[month - 1], day, year); break;
    case 3: std::snprintf(date, sizeof date, "%d/%d/%02d", month, day, year % 100); break;
    case 4: std::snprintf(date, sizeof date, "%s %d, %d", months[month - 1], day, year); break;
    default: break;
    }
    switch ((style >> 4) & 15) {
    case 1:
    case 2:
    case 4: std::snprintf(time, sizeof time, "%d:%02d:%02d %s", (hour + 11) % 12 + 1, minute, second, hour < 12 ? "AM" : "PM"); break;
    case 3: std::snprintf(time, sizeof time, "%d:%02d %s", (hour + 11) % 12 + 1, minute, hour < 12 ? "AM" : "PM"); break;
    default: break;
    }
    if (style == 0) std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    std::string out = date;
    if (*time) out += (out.empty() ? "" : " ") + std::string(time);
    return out;
}

} // namespace

NumberFormatStyle::NumberFormatStyle(std::shared_ptr<StyleRevision> revision)
    : StyleObject(schema::NumberFormat(), std::move(revision)) {}

CodeList NumberFormatStyle::getLanguages() {
    CodeList list;
    for (const Language& language : languages()) list.emplace_back(language.code, language.name);
    return list;
}

CodeList NumberFormatStyle::getCountries() { return countryNames(); }

CodeList NumberFormatStyle::getCountriesFor(const std::string& language) {
    CodeList list;
    for (const Language& l : languages())
        if (language == l.code)
            for (const char* country : l.countries) list.emplace_back(country, describe(countryNames(), country));
    return list;
}

CodeList NumberFormatStyle::getVariantsFor(const std::string&, const std::string&) { return {}; }

std::pair<std::string, std::string> NumberFormatStyle::getLanguageDescription() const {
    return {getLanguage(), describe(getLanguages(), getLanguage())};
}

std::pair<std::string, std::string> NumberFormatStyle::getCountryDescription() const {
    return {getCountry(), describe(countryNames(), getCountry())};
}

std::pair<std::string, std::string> NumberFormatStyle::getVariantDescription() const {
    return {text("Variant"), ""};
}

std::string NumberFormatStyle::Format(const std::string& raw) const {
    const Language& locale = getUseDefaultLocale() ? languages().front() : languageFor(getLanguage());
    int type = getType();
    if (type == Date) return formatDate(raw, getDateStyle());
    auto value = MiscModule::ParseDecimal(raw);
    if (!value) return raw;
    switch (type) {
    case Pattern: return applyPattern(*value, getPattern(), locale);
    case Currency:
        return std::string(locale.decimal) == "." ? applyPattern(*value, "$#,##0.00", locale)
                                                  : applyPattern(*value, "#,##0.00 \x80", locale);
    case Percent: return applyPattern(*value, "#,##0%", locale);
    case Number: return applyPattern(*value, "#,##0.###", locale);
    default: return applyPattern(*value, "0.##########", locale);
    }
}

std::string NumberFormatStyle::FormatAxisLabel(const std::string& raw) const {
    if (getType() == Default)
        if (auto value = MiscModule::ParseDecimal(raw); value && std::fabs(*value) >= 10000) {
            const Language& locale = getUseDefaultLocale() ? languages().front() : languageFor(getLanguage());
            return applyPattern(*value, "#,##0.##########", locale);
        }
    return Format(raw);
}

} // namespace pv::chart
