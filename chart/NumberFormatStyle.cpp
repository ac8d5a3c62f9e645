/*
 * Formats one raw text by the type, pattern and locale held in the style, and passes language and
 * country queries on to the locale data. Format and FormatAxisLabel share one private method,
 * which parses the text, picks a layout for the type and leaves the writing to the locale data.
 * Text that does not parse is returned unchanged.
 */
#include "chart/NumberFormatStyle.h"

#include "base/MiscModule.h"
#include "chart/LocaleFormatting.h"
#include "chart/StyleSchemas.h"

#include <cmath>

namespace pv::chart {

namespace {

// How each type writes a number; the pattern type's own comes from its pattern.
NumberLayout LayoutOf(int type) {
    NumberLayout layout;
    switch (type) {
    case NumberFormatStyle::Currency: layout.kind = NumberLayout::Currency; break;
    case NumberFormatStyle::Percent: layout.kind = NumberLayout::Percent, layout.maxFraction = 0; break;
    case NumberFormatStyle::Number: break;
    // The default type shows up to ten decimals ungrouped. The pattern type also lands here, but
    // format replaces its layout.
    default: layout.maxFraction = 10, layout.grouping = false; break;
    }
    return layout;
}

} // namespace

NumberFormatStyle::NumberFormatStyle(std::shared_ptr<StyleRevision> revision)
    : StyleObject(schema::NumberFormat(), std::move(revision)) {}

CodeList NumberFormatStyle::getLanguages() { return Locales().languages(); }

CodeList NumberFormatStyle::getCountries() { return Locales().countries(); }

CodeList NumberFormatStyle::getCountriesFor(const std::string& language) { return Locales().countriesOf(language); }

CodeList NumberFormatStyle::getVariantsFor(const std::string& language, const std::string& country) {
    return Locales().variantsOf(language, country);
}

std::pair<std::string, std::string> NumberFormatStyle::getLanguageDescription() const {
    return {getLanguage(), Locales().languageName(getLanguage())};
}

std::pair<std::string, std::string> NumberFormatStyle::getCountryDescription() const {
    return {getCountry(), Locales().countryName(getCountry())};
}

std::pair<std::string, std::string> NumberFormatStyle::getVariantDescription() const {
    return {text("Variant"), Locales().variantName(text("Variant"))};
}

std::string NumberFormatStyle::localeId() const {
    return Locales().localeId(getUseDefaultLocale(), getLanguage(), getCountry(), text("Variant"));
}

std::string NumberFormatStyle::Format(const std::string& raw) const { return format(raw, false); }

std::string NumberFormatStyle::FormatAxisLabel(const std::string& raw) const { return format(raw, true); }

std::string NumberFormatStyle::format(const std::string& raw, bool axisLabel) const {
    int type = getType();
    if (type == Date) {
        auto when = ParseDateTime(raw);
        if (!when) return raw;
        std::string text = Locales().formatDateTime(*when, getDateStyle(), getPattern(), localeId());
        // An empty result means the pattern could not be used, so the raw text is shown.
        return text.empty() ? raw : text;
    }
    auto value = MiscModule::ParseDecimal(raw);
    if (!value) return raw;
    std::optional<NumberLayout> layout = LayoutOf(type);
    if (type == Pattern) {
        layout = PatternLayout(getPattern());
        // A pattern with no "#" or "0" has no place for the value and is shown itself.
        if (!layout) return getPattern();
        // A pattern layout is of the decimal kind, so the scaling happens here: 0.256 with "0.0%"
        // becomes 25.6 and then "25.6%". The percent type is scaled by formatPlain instead.
        if (getPattern().find('%') != std::string::npos) *value *= 100;
    } else if (type == Default && axisLabel) {
        // The absolute value is compared, so -10000 is grouped just as 10000 is, while 9999 is
        // not.
        layout->grouping = std::fabs(*value) >= 10000;
    }
    return FormatNumber(*value, *layout, localeId());
}

} // namespace pv::chart
