#pragma once
// Numbers and dates written as a locale writes them, from the locale data of the machine (ICU, in
// a library of its own, "libPlotvaneLocale.so" beside this one, loaded at the first use). The
// browser run-time writes them through the browser's Intl with the same settings, so a value
// reads the same in a picture and in the page: every choice made here has its twin there.

#include "chart/NumberFormatStyle.h"

#include <optional>
#include <string>

namespace pv::chart {

// How a number is written, whatever the locale.
struct NumberLayout {
    enum Kind { Decimal, Percent, Currency } kind = Decimal;
    int minInteger = 1;
    int minFraction = 0;
    int maxFraction = 3;
    // The locale's grouping of thousands, or none.
    bool grouping = true;
    // Text before and after the number (a pattern's own), kept as the pattern gives it; a minus
    // sign goes before the prefix.
    std::string prefix, suffix;
};

// The number part of a pattern such as "#,##0.00", "0.0%" or "$ #,##0": the first run of "#0,."
// is the number, whatever stands around it is kept (a "%" there multiplies by 100, which the
// caller does). Nothing for a pattern without a digit.
std::optional<NumberLayout> PatternLayout(const std::string& pattern);

// A date and time of day read from "YYYY-MM-DD" (one to four digits of year, one or two of month
// and day), optionally followed by " HH:MM" or " HH:MM:SS" (or "T" in place of the blank), as
// milliseconds since 1970 in universal time; nothing for any other start or an impossible date.
// What follows is not read.
std::optional<double> ParseDateTime(const std::string& raw);

// The pattern letters a date pattern may use: those the browser run-time writes too.
bool IsKnownDatePattern(const std::string& pattern);
// The date pattern used for a pattern: itself, or "yyyy-MM-dd" for one of no letter (a number's,
// such as "#,##0.##").
std::string DatePattern(const std::string& pattern);

// The locale data. Texts are the system's (characters the code page lacks are carried, see
// Cp1252.h); locales are ICU locale names ("de_CH").
class LocaleData {
public:
    virtual ~LocaleData() = default;

    // The locale of a language, country and variant; the machine's own locale when `useDefault`
    // (American English where the machine has none, as under the "C" locale).
    virtual std::string localeId(bool useDefault, const std::string& language, const std::string& country,
                                 const std::string& variant) = 0;
    // The ISO 4217 code of the currency a locale pays in: its country's, else that of the country
    // its language most likely means ("de" -> "EUR"); empty when there is none.
    virtual std::string currencyOf(const std::string& localeId) = 0;
    // The code of a country's currency; empty when it has none.
    virtual std::string countryCurrency(const std::string& country) = 0;
    // The value in the layout, prefix and suffix aside; a percentage multiplies by 100. A currency
    // layout needs `currency`.
    virtual std::string formatPlain(double value, const NumberLayout& layout, const std::string& currency,
                                    const std::string& localeId) = 0;
    // The date in a date style (low four bits the date, the next four the time: 1 long, 2
    // medium, 3 short, 4 full, 0 none), or, for style 0, by a date pattern ("yyyy-MM-dd"), in
    // universal time. Empty when the pattern cannot be used.
    virtual std::string formatDateTime(double millis, int style, const std::string& pattern,
                                       const std::string& localeId) = 0;

    // Every language, every country, the countries of a language and the variants of a language
    // and country the locale data knows, by code with English names.
    virtual CodeList languages() = 0;
    virtual CodeList countries() = 0;
    virtual CodeList countriesOf(const std::string& language) = 0;
    virtual CodeList variantsOf(const std::string& language, const std::string& country) = 0;
    virtual std::string languageName(const std::string& code) = 0;
    virtual std::string countryName(const std::string& code) = 0;
    virtual std::string variantName(const std::string& code) = 0;
};

// The locale data, loaded on first use; a DtcError when its library cannot be loaded.
LocaleData& Locales();

// The value as the locale writes it with the layout's prefix and suffix; a currency without a
// currency (a locale of no country) is written as a number with two decimals.
std::string FormatNumber(double value, const NumberLayout& layout, const std::string& localeId);

} // namespace pv::chart

// The locale library's one entry point.
extern "C" pv::chart::LocaleData* PlotvaneCreateLocaleData();
