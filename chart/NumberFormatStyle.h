#pragma once
// A number format of the chart (axis labels, input values and labels, the table view): its type,
// pattern, locale and date style, and the formatting of one raw text with them.

#include "chart/StyleObject.h"

#include <string>
#include <utility>
#include <vector>

namespace pv::chart {

using CodeList = std::vector<std::pair<std::string, std::string>>;  // code, description

class NumberFormatStyle : public StyleObject {
public:
    enum Type { Pattern = 0, Currency = 1, Percent = 2, Number = 3, Default = 4, Date = 5 };

    explicit NumberFormatStyle(std::shared_ptr<StyleRevision> revision);

    void SetType(int32_t type) { set("Type", type); }
    int32_t getType() const { return number("Type"); }
    void setPattern(const std::string& pattern) { set("Pattern", pattern); }
    std::string getPattern() const { return text("Pattern"); }
    void setUseDefaultLocale(bool use) { set("UseDefaultLocale", use); }
    bool getUseDefaultLocale() const { return boolean("UseDefaultLocale"); }
    void setLanguage(const std::string& code) { set("Language", code); }
    std::string getLanguage() const { return text("Language"); }
    void setCountry(const std::string& code) { set("Country", code); }
    std::string getCountry() const { return text("Country"); }
    void setVariant(const std::string& code) { set("Variant", code); }
    void setDateStyle(int16_t style) { set("DateStyle", style); }
    int16_t getDateStyle() const { return static_cast<int16_t>(number("DateStyle")); }

    static CodeList getLanguages();
    static CodeList getCountries();
    static CodeList getCountriesFor(const std::string& language);
    static CodeList getVariantsFor(const std::string& language, const std::string& country);
    std::pair<std::string, std::string> getLanguageDescription() const;
    std::pair<std::string, std::string> getCountryDescription() const;
    std::pair<std::string, std::string> getVariantDescription() const;

    // The raw text as this format shows it; a text that is no number (or date) comes back as it is.
    std::string Format(const std::string& raw) const;
    // As Format, but the default format groups the thousands of numbers from 10,000 on, which
    // an axis label needs to be read at a glance.
    std::string FormatAxisLabel(const std::string& raw) const;

private:
    // The ICU locale the format writes in.
    std::string localeId() const;
    std::string format(const std::string& raw, bool axisLabel) const;
};

} // namespace pv::chart
