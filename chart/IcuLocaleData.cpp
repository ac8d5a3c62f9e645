// The locale data from ICU: the locale library's one entry point.

#include "base/Cp1252.h"
#include "chart/LocaleFormatting.h"

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/ucurr.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>

namespace pv::chart {

namespace {

// Intl's limits, which the run-time has to keep.
constexpr int MaxFraction = 20, MaxInteger = 21;

// ICU works in UTF-16; the texts handed out here are in code page 1252, so formatted numbers,
// dates and names all leave through this.
std::string ToText(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return Utf8ToCp1252(utf8, true);
}

icu::Locale LocaleOf(const std::string& id) { return icu::Locale::createFromName(id.c_str()); }

// Formatters are costly to make and a table formats thousands of cells with one: the last few
// made are kept.
class FormatterCache {
public:
    using Key = std::tuple<std::string, int, int, int, int, bool, std::string>;

    // Building happens under the lock, so threads asking for the same key at once get one
    // formatter.
    std::shared_ptr<const icu::number::LocalizedNumberFormatter> get(const Key& key) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto found = made_.find(key); found != made_.end()) return found->second;
        // The whole map is dropped at 64 entries. A formatter in use elsewhere stays alive through
        // the shared pointer its caller holds.
        if (made_.size() >= 64) made_.clear();
        auto formatter = std::make_shared<const icu::number::LocalizedNumberFormatter>(make(key));
        made_.emplace(key, formatter);
        return formatter;
    }

private:
    static icu::number::LocalizedNumberFormatter make(const Key& key) {
        using namespace icu::number;
        const auto& [id, kind, minInteger, minFraction, maxFraction, grouping, currency] = key;
        // Halves away from zero and no sign on a zero, as the browser writes them.
        auto formatter = NumberFormatter::with().roundingMode(UNUM_ROUND_HALFUP).sign(UNUM_SIGN_NEGATIVE);
        if (kind == NumberLayout::Currency) {
            UErrorCode status = U_ZERO_ERROR;
            icu::CurrencyUnit unit(icu::UnicodeString::fromUTF8(currency).getTerminatedBuffer(), status);
            // A currency returns here with the digits and grouping ICU has for it, so the key's
            // integer, fraction and grouping fields do not apply. A code ICU refuses falls through
            // and is written as a plain number.
            if (U_SUCCESS(status)) return formatter.unit(unit).locale(LocaleOf(id));
        }
        // The factor of 100 comes from the scale, the sign from the unit: 0.25 is written as 25
        // and a percent sign.
        if (kind == NumberLayout::Percent) formatter = formatter.unit(icu::NoUnit::percent()).scale(Scale::powerOfTen(2));
        // Needs minFraction no larger than maxFraction, which formatPlain sees to. With 3 integer
        // digits and 1 to 2 fraction digits, 7.5 becomes 007.5 in an English locale.
        return formatter.precision(Precision::minMaxFraction(minFraction, maxFraction))
            .integerWidth(IntegerWidth::zeroFillTo(minInteger))
            .grouping(grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF)
            .locale(LocaleOf(id));
    }

    std::mutex mutex_;
    std::map<Key, std::shared_ptr<const icu::number::LocalizedNumberFormatter>> made_;
};

// The codes follow ICU's order but for the full style, which is 0 in ICU; here 0 and any code
// above 4 mean that the part is left out.
icu::DateFormat::EStyle StyleOf(int code) {
    switch (code) {
    case 1: return icu::DateFormat::kLong;
    case 2: return icu::DateFormat::kMedium;
    case 3: return icu::DateFormat::kShort;
    case 4: return icu::DateFormat::kFull;
    default: return icu::DateFormat::kNone;
    }
}

// The sets sort the codes and drop repeats: Serbian in Serbia exists in two scripts, yet the
// country is listed once.
struct LocaleLists {
    std::set<std::string> languages;
    std::map<std::string, std::set<std::string>> countries;  // by language
    std::map<std::string, std::set<std::string>> variants;   // by language "_" country
};

const LocaleLists& Available() {
    static const LocaleLists lists = [] {
        LocaleLists out;
        int32_t count = 0;
        const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i) {
            std::string language = locales[i].getLanguage(), country = locales[i].getCountry();
            if (language.empty()) continue;
            out.languages.insert(language);
            if (!country.empty()) out.countries[language].insert(country);
            if (*locales[i].getVariant()) out.variants[language + "_" + country].insert(locales[i].getVariant());
        }
        return out;
    }();
    return lists;
}

// A display name, or empty text where the locale data has none (it then gives the code back).
std::string NameOrEmpty(const icu::UnicodeString& name, const std::string& code) {
    std::string text = ToText(name);
    return text == code ? "" : text;
}

class IcuLocaleData : public LocaleData {
public:
    std::string localeId(bool useDefault, const std::string& language, const std::string& country,
                         const std::string& variant) override {
        if (useDefault) {
            const icu::Locale& machine = icu::Locale::getDefault();
            // A C or POSIX environment reaches ICU as a POSIX variant of English, which stands for
            // no choice of language, so it is treated like a missing one.
            bool none = !*machine.getLanguage() || std::string(machine.getVariant()) == "POSIX";
            return none ? "en_US" : machine.getName();
        }
        if (language.empty()) return "en_US";
        // ICU normalises the parts, so "EN" and "us" give "en_US"; only the id is returned, copied
        // before the locale goes.
        icu::Locale locale(language.c_str(), country.c_str(), variant.empty() ? nullptr : variant.c_str());
        return locale.isBogus() ? "en_US" : locale.getName();
    }

    std::string currencyOf(const std::string& id) override {
        icu::Locale locale = LocaleOf(id);
        // A bare language has no currency, so the likeliest country is filled in first: "de"
        // becomes Germany, which gives EUR.
        if (!*locale.getCountry()) {
            UErrorCode status = U_ZERO_ERROR;
            locale.addLikelySubtags(status);
            if (U_FAILURE(status)) return {};
        }
        return countryCurrency(locale.getCountry());
    }

    std::string countryCurrency(const std::string& country) override {
        if (country.empty()) return {};
        UErrorCode status = U_ZERO_ERROR;
        UChar code[4] = {};
        int32_t length = ucurr_forLocale(("und_" + country).c_str(), code, 4, &status);
        if (U_FAILURE(status) || length != 3) return {};
        return ToText(icu::UnicodeString(code, 3));
    }

    std::string formatPlain(double value, const NumberLayout& layout, const std::string& currency,
                            const std::string& id) override {
        // The maximum is clamped first and then bounds the minimum: a layout asking for 4 to 2
        // fraction digits gets 2 to 2. Clamping comes before the key is made, so layouts that end
        // up alike share a formatter.
        int maxFraction = std::clamp(layout.maxFraction, 0, MaxFraction);
        int minFraction = std::clamp(layout.minFraction, 0, maxFraction);
        auto formatter = formatters_.get({id, layout.kind, std::clamp(layout.minInteger, 1, MaxInteger), minFraction,
                                          maxFraction, layout.grouping, currency});
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString text = formatter->formatDouble(value, status).toString(status);
        return U_SUCCESS(status) ? ToText(text) : std::string();
    }

    // Style 0 means the caller's pattern; any other style holds a date code in its low four bits
    // and a time code in the next four. millis counts from the start of 1970 in universal time.
    std::string formatDateTime(double millis, int style, const std::string& pattern, const std::string& id) override {
        icu::Locale locale = LocaleOf(id);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateFormat> format;
        if (style == 0) {
            if (!IsKnownDatePattern(pattern)) return {};
            format = std::make_unique<icu::SimpleDateFormat>(
                icu::UnicodeString::fromUTF8(Cp1252ToUtf8(DatePattern(pattern))), locale, status);
        } else {
            // Style 50 is 3 * 16 + 2: medium date, short time. When neither code names a style, a
            // short date is written rather than nothing.
            icu::DateFormat::EStyle date = StyleOf(style & 15), time = StyleOf((style >> 4) & 15);
            if (date == icu::DateFormat::kNone && time == icu::DateFormat::kNone) date = icu::DateFormat::kShort;
            format.reset(icu::DateFormat::createDateTimeInstance(date, time, locale));
        }
        // createDateTimeInstance has no status to report through, so a failure there shows only as
        // a null format.
        if (U_FAILURE(status) || !format) return {};
        // The format takes ownership of the zone. Without this call it would use the host's
        // default zone.
        format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
        // Dates before 1582 as the browser counts them: Gregorian all the way back.
        if (auto* gregorian = dynamic_cast<icu::GregorianCalendar*>(const_cast<icu::Calendar*>(format->getCalendar()))) {
            UErrorCode changeStatus = U_ZERO_ERROR;
            // The calendar belongs to the format, so changing it through the cast pointer changes
            // what is written; this has to come before format() below.
            gregorian->setGregorianChange(-std::numeric_limits<double>::max(), changeStatus);
        }
        icu::UnicodeString text;
        format->format(millis, text);
        // Browsers write a plain blank where the locale data has a narrow no-break space (before "PM").
        text.findAndReplace(icu::UnicodeString(static_cast<UChar>(0x202F)), icu::UnicodeString(u' '));
        return ToText(text);
    }

    // The format page asks for these at every typed letter: made once.
    CodeList languages() override {
        static const CodeList list = named(Available().languages, &IcuLocaleData::languageName);
        return list;
    }

    CodeList countries() override {
        static const CodeList list = [this] {
            std::set<std::string> codes;
            // A null pointer ends ICU's array. These are all its two-letter countries, while
            // countriesOf gives only those with a locale for the language.
            for (const char* const* country = icu::Locale::getISOCountries(); *country; ++country) codes.insert(*country);
            return named(codes, &IcuLocaleData::countryName);
        }();
        return list;
    }

    CodeList countriesOf(const std::string& language) override {
        auto found = Available().countries.find(language);
        return found == Available().countries.end() ? CodeList() : named(found->second, &IcuLocaleData::countryName);
    }

    CodeList variantsOf(const std::string& language, const std::string& country) override {
        auto found = Available().variants.find(language + "_" + country);
        return found == Available().variants.end() ? CodeList() : named(found->second, &IcuLocaleData::variantName);
    }

    std::string languageName(const std::string& code) override {
        if (code.empty()) return {};
        icu::UnicodeString name;
        return NameOrEmpty(icu::Locale(code.c_str()).getDisplayLanguage(icu::Locale::getEnglish(), name), code);
    }

    std::string countryName(const std::string& code) override {
        if (code.empty()) return {};
        icu::UnicodeString name;
        return NameOrEmpty(icu::Locale("en", code.c_str()).getDisplayCountry(icu::Locale::getEnglish(), name), code);
    }

    std::string variantName(const std::string& code) override {
        if (code.empty()) return {};
        icu::UnicodeString name;
        return NameOrEmpty(icu::Locale("en", "US", code.c_str()).getDisplayVariant(icu::Locale::getEnglish(), name), code);
    }

private:
    CodeList named(const std::set<std::string>& codes, std::string (IcuLocaleData::*name)(const std::string&)) {
        CodeList list;
        for (const std::string& code : codes) list.emplace_back(code, (this->*name)(code));
        return list;
    }

    FormatterCache formatters_;
};

} // namespace

} // namespace pv::chart

// C linkage gives the function a plain name that can be looked up at run time. The object is made
// on the first call and belongs to this library: callers must not delete it, and all share its
// formatter cache.
extern "C" pv::chart::LocaleData* PlotvaneCreateLocaleData() {
    static pv::chart::IcuLocaleData data;
    return &data;
}
