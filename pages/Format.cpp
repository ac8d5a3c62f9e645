/*
 * Edits the format object that the chart's styles hold for the chosen place. loadPlace() fetches
 * it and fills the controls, the handlers write each choice into it at once, and sharedUpdate()
 * then brings the sample, the enabled boxes and the changed mark into line. apply() therefore only
 * writes type and locale again and refreshes the chart. Language decides which countries are
 * listed, and both decide the variants, so a pick refills the lists below it. loaded_ is off while
 * the page fills its own controls, so that this does not count as an edit.
 */
#include "pages/Format.h"

#include "base/DtcError.h"
#include "chart/ChartStyles.h"
#include "controls/ChartDTC.h"
#include "engine/IniModule.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace pv::pages {

using namespace pv::ui;
using chart::CodeList;
using chart::NumberFormatStyle;

namespace {

const char* const Section = "Format";

// A pair as the lists show it: "de-German"; empty text for a pair of no code.
std::string Shown(const std::pair<std::string, std::string>& pair) {
    return pair.first.empty() ? std::string() : pair.first + "-" + pair.second;
}

std::vector<std::string> ShownAll(const CodeList& pairs) {
    std::vector<std::string> shown;
    for (const auto& pair : pairs) shown.push_back(Shown(pair));
    return shown;
}

// The code of a shown text: before the first "-", else its first two characters.
std::string CodeOf(const std::string& text) {
    // "de-German" gives "de" and a three-letter code before a dash stays whole, but "deu" typed
    // without a dash gives "de". Empty text gives an empty code.
    size_t dash = text.find('-');
    return dash != std::string::npos ? text.substr(0, dash) : text.substr(0, 2);
}

std::string CodeOf(const QComboBox* list) { return CodeOf(TextOf(list)); }

// The shown form of `code` among the pairs, else the code itself.
std::string ShownCode(const CodeList& pairs, const std::string& code) {
    // With the pair "de" and "German", "de" gives "de-German". An empty code matches no pair and
    // comes back empty.
    for (const auto& pair : pairs)
        if (pair.first == code && !code.empty()) return Shown(pair);
    return code;
}

// The type names as the settings store them. Date has none, so setAsDefault() leaves the stored
// type alone while the format is a date.
const std::vector<std::pair<const char*, int>>& SettingsNames() {
    static const std::vector<std::pair<const char*, int>> names = {
        {"Pattern", NumberFormatStyle::Pattern}, {"Currency", NumberFormatStyle::Currency},
        {"Percent", NumberFormatStyle::Percent}, {"Number", NumberFormatStyle::Number},
        {"Default", NumberFormatStyle::Default}};
    return names;
}

// The list's entries as shown now, for putting them back after a refill.
void Fill(QComboBox* list, const std::vector<std::string>& entries) {
    std::string shown = TextOf(list);
    // Refilling must not run the pick handlers, which call this function themselves.
    QSignalBlocker quiet(list);
    FillList(list, entries);
    int index = list->findText(FromCp1252(shown), Qt::MatchExactly);
    list->setCurrentIndex(index);
    // Index -1 empties the edit field. Putting the text back keeps a country that the new language
    // does not list, and CodeOf() can still read its code.
    if (index < 0) list->setEditText(FromCp1252(shown));
}

} // namespace

// The position is the place number that loadPlace() switches on: 0 falls to its default case, the
// primary Y axis, and 5 is the table. Reorder both together.
const std::vector<const char*>& AlFormat::Places() {
    static const std::vector<const char*> places = {"Primary Y-Axis", "Secondary Y-Axis", "X-Axis",
                                                    "Input Value",    "Input Label",      "Table"};
    return places;
}

// The combined styles are sums: ShortDateTime 51 is ShortDate 3 plus ShortTime 48, MediumDateTime
// 34 is 2 plus 32. Code 0 is the style for which sharedUpdate() opens the pattern box.
const std::vector<std::pair<const char*, int>>& AlFormat::DateStyles() {
    static const std::vector<std::pair<const char*, int>> styles = {
        {"ShortDate", 3},     {"MediumDate", 2},     {"LongDate", 1},       {"FullDate", 4},
        {"ShortTime", 48},    {"MediumTime", 32},    {"LongTime", 16},      {"FullTime", 64},
        {"ShortDateTime", 51}, {"MediumDateTime", 34}, {"Pattern", 0}};
    return styles;
}

AlFormat::AlFormat(QWidget* parent) : ChartPage("Format", PageForm::TabForm, parent) {
    setObjectName("AlFormat");
    build();
    connectHandlers();
}

void AlFormat::load() {
    setChanged(false);
    Select(cmbFormatElement, 0);
    // Called directly, since a list that already stands at 0 sends no index change.
    loadPlace(0);
}

void AlFormat::loadPlace(int place) {
    chart::ChartStyles& styles = chart()->getStyles();
    switch (place) {
    case 1: format_ = styles.yAxis2()->labelFormat(); break;
    case 2: format_ = styles.xAxis()->labelFormat(); break;
    case 3: format_ = styles.inputValueFormat(); break;
    case 4: format_ = styles.inputLabelFormat(); break;
    case 5: format_ = styles.tableFormat(); break;
    default: format_ = styles.yAxis()->labelFormat(); break;
    }
    // The handlers still run while the controls are filled, but sharedUpdate() returns at once and
    // patternEdited() marks nothing.
    loaded_ = false;
    chooseType(format_->getType());
    SetText(txtPattern, format_->getPattern());
    CodeList languages = NumberFormatStyle::getLanguages();
    {
        QSignalBlocker quiet(cmbLanguage);
        FillList(cmbLanguage, ShownAll(languages));
    }
    // Language, country, variant, in this order: a pick refills the lists below it, so a later
    // entry is looked up in the list that belongs to the earlier choices.
    show(cmbLanguage, Shown(format_->getLanguageDescription()), &AlFormat::languagePicked);
    show(cmbCountry, Shown(format_->getCountryDescription()), &AlFormat::countryPicked);
    show(cmbVariant, Shown(format_->getVariantDescription()), &AlFormat::variantPicked);
    chkUseDefaultLocale->setChecked(format_->getUseDefaultLocale());
    // A code missing from the table shows as the first style.
    int style = 0;
    for (size_t i = 0; i < DateStyles().size(); ++i)
        if (DateStyles()[i].second == format_->getDateStyle()) style = static_cast<int>(i);
    Select(cmbDateStyle, style);
    loaded_ = true;
    sharedUpdate(false);
    cmbFormatElement->setEnabled(true);
}

// Runs after each choice. Switching loaded_ off for the duration keeps the controls set here from
// calling back into it; with false it clears the changed mark instead of setting it.
void AlFormat::sharedUpdate(bool changed) {
    if (!loaded_ || !format_) return;
    loaded_ = false;
    bool own = !chkUseDefaultLocale->isChecked();
    cmbLanguage->setEnabled(own);
    cmbCountry->setEnabled(own);
    cmbVariant->setEnabled(own);
    updateSample();
    if (changed) {
        markFormChanged();
    } else {
        setChanged(false);
    }
    bool date = chosenType() == NumberFormatStyle::Date;
    // With no style selected the index is -1, which is raised to 0 to stay inside the table.
    bool patternStyle = DateStyles()[static_cast<size_t>(std::max(0, cmbDateStyle->currentIndex()))].second == 0;
    // Open for type Pattern, and for type Date only with style code 0: a date in ShortDate (3)
    // keeps the box closed.
    txtPattern->setEnabled(chosenType() == NumberFormatStyle::Pattern || (date && patternStyle));
    if (!txtPattern->isEnabled()) SetText(txtPattern, format_->getPattern());
    fraDateStyle->setVisible(date);
    fraDateStyle->setEnabled(date);
    // Another place would load with the changed mark cleared, so the list stays locked until the
    // edits are applied.
    cmbFormatElement->setEnabled(!Changed());
    loaded_ = true;
}

void AlFormat::markFormChanged() {
    setChanged(true);
    RaiseChangedEventQuietly(this);
}

void AlFormat::updateSample() {
    if (!format_) return;
    try {
        SetText(txtFormatted, format_->Format(TextOf(txtRaw)));
    } catch (const DtcError&) {
        // A sample the format object cannot write leaves the last one standing.
    }
}

void AlFormat::typeChosen(int code) {
    format_->SetType(code);
    sharedUpdate();
}

void AlFormat::defaultLocaleTurned(bool ticked) {
    // A tick that only shows what the format already holds is no edit.
    if (ticked == format_->getUseDefaultLocale()) return;
    format_->setUseDefaultLocale(ticked);
    if (!ticked) {
        // The lists were disabled until now, so their codes are handed over first; the refills
        // below read language and country from the format.
        format_->setLanguage(CodeOf(cmbLanguage));
        format_->setCountry(CodeOf(cmbCountry));
        format_->setVariant(CodeOf(cmbVariant));
        refillCountries();
        refillVariants();
    }
    sharedUpdate();
}

// Runs at each keystroke and waits for two characters. A full code is replaced by its entry, "de"
// by "de-German"; the match is exact, including case. Other text still goes on to
// languagePicked(), which reads a code from it.
void AlFormat::languageTyped(const QString& text) {
    std::string typed = ToCp1252(text);
    if (typed.size() < 2) return;
    for (const auto& pair : NumberFormatStyle::getLanguages())
        if (pair.first == typed) {
            QSignalBlocker quiet(cmbLanguage);
            cmbLanguage->setCurrentIndex(cmbLanguage->findText(FromCp1252(Shown(pair)), Qt::MatchExactly));
        }
    languagePicked();
}

void AlFormat::countryTyped(const QString& text) {
    std::string typed = ToCp1252(text);
    if (typed.size() < 2) return;
    for (const auto& pair : NumberFormatStyle::getCountries())
        if (pair.first == typed) {
            QSignalBlocker quiet(cmbCountry);
            int index = cmbCountry->findText(FromCp1252(Shown(pair)), Qt::MatchExactly);
            cmbCountry->setCurrentIndex(index);
            // The code is sought among all countries but the list holds only those of the
            // language, so a country outside it is shown as free text.
            if (index < 0) cmbCountry->setEditText(FromCp1252(Shown(pair)));
        }
    countryPicked();
}

void AlFormat::languagePicked() {
    // Must precede the refills, which ask the format for its language.
    format_->setLanguage(CodeOf(cmbLanguage));
    refillCountries();
    refillVariants();
    sharedUpdate();
}

void AlFormat::countryPicked() {
    format_->setCountry(CodeOf(cmbCountry));
    refillVariants();
    sharedUpdate();
}

void AlFormat::variantPicked() {
    format_->setVariant(CodeOf(cmbVariant));
    sharedUpdate();
}

void AlFormat::dateStylePicked(int index) {
    // The list reports -1 when it has no selection.
    if (index < 0) return;
    format_->setDateStyle(static_cast<int16_t>(DateStyles()[static_cast<size_t>(index)].second));
    sharedUpdate();
}

void AlFormat::patternEdited() {
    format_->setPattern(TextOf(txtPattern));
    updateSample();
    // The page's own code shows patterns while loading and updating; only the author's edits count.
    if (loaded_) markFormChanged();
}

void AlFormat::refillCountries() { Fill(cmbCountry, ShownAll(NumberFormatStyle::getCountriesFor(format_->getLanguage()))); }

void AlFormat::refillVariants() {
    Fill(cmbVariant, ShownAll(NumberFormatStyle::getVariantsFor(format_->getLanguage(), format_->getCountry())));
}

// The signals are blocked and the handler called by hand, so it runs once whether the text is an
// entry or free text. Text already shown runs nothing.
void AlFormat::show(QComboBox* list, const std::string& text, void (AlFormat::*picked)()) {
    if (TextOf(list) == text) return;
    {
        QSignalBlocker quiet(list);
        int index = list->findText(FromCp1252(text), Qt::MatchExactly);
        list->setCurrentIndex(index);
        if (index < 0) list->setEditText(FromCp1252(text));
    }
    (this->*picked)();
}

// Checking an option that was off runs typeChosen(); an unknown code leaves the choice as it is.
void AlFormat::chooseType(int code) {
    for (auto& [option, typeCode] : types_)
        if (typeCode == code) option->setChecked(true);
}

int AlFormat::chosenType() const {
    for (const auto& [option, typeCode] : types_)
        if (option->isChecked()) return typeCode;
    return -1;
}

void AlFormat::apply() {
    format_->setLanguage(CodeOf(cmbLanguage));
    format_->setCountry(CodeOf(cmbCountry));
    format_->setVariant(CodeOf(cmbVariant));
    format_->setUseDefaultLocale(chkUseDefaultLocale->isChecked());
    // With no option checked the format keeps its type.
    if (chosenType() >= 0) format_->SetType(chosenType());
    setChanged(false);
    cmbFormatElement->setEnabled(true);
    chart()->Refresh();
}

// Type and locale flag come from the format; the locale codes and pattern come from the boxes as
// shown.
void AlFormat::setAsDefault() {
    for (const auto& [name, code] : SettingsNames())
        if (code == format_->getType()) IniModule::SaveSettingValue(Section, "Format", name);
    IniModule::SaveSettingFlag(Section, "UseDefaultLocale", format_->getUseDefaultLocale());
    IniModule::SaveSettingValue(Section, "Language", CodeOf(cmbLanguage));
    IniModule::SaveSettingValue(Section, "Country", CodeOf(cmbCountry));
    IniModule::SaveSettingValue(Section, "Variant", CodeOf(cmbVariant));
    IniModule::SaveSettingValue(Section, "Pattern", TextOf(txtPattern));
}

void AlFormat::resetToDefault() {
    std::string type = IniModule::GetSettingValue(Section, "Format", "Default");
    // Stands when the stored name is not in the table; with nothing stored the name is "Default".
    int code = NumberFormatStyle::Pattern;
    for (const auto& [name, typeCode] : SettingsNames())
        if (type == name) code = typeCode;
    format_->SetType(code);
    format_->setUseDefaultLocale(IniModule::GetSettingFlag(Section, "UseDefaultLocale", true));
    // The stored codes shown as the lists show them, so that a three-letter code reads back whole.
    show(cmbLanguage, ShownCode(NumberFormatStyle::getLanguages(), IniModule::GetSettingValue(Section, "Language", "en")),
         &AlFormat::languagePicked);
    show(cmbCountry, ShownCode(NumberFormatStyle::getCountries(), IniModule::GetSettingValue(Section, "Country", "US")),
         &AlFormat::countryPicked);
    std::string variant = IniModule::GetSettingValue(Section, "Variant", "");
    // Looked up last, as the variants depend on the language and country just set.
    show(cmbVariant, ShownCode(NumberFormatStyle::getVariantsFor(format_->getLanguage(), format_->getCountry()), variant),
         &AlFormat::variantPicked);
    // For the other types the format keeps the pattern it has.
    if (format_->getType() == NumberFormatStyle::Pattern)
        format_->setPattern(IniModule::GetSettingValue(Section, "Pattern", "#,##0.00"));
    chooseType(format_->getType());
    chkUseDefaultLocale->setChecked(format_->getUseDefaultLocale());
    SetText(txtPattern, format_->getPattern());
    // Marks the form changed even if no control had to move.
    sharedUpdate();
}

Format::Format(QWidget* parent) : FormPage("Format", "Format", new AlFormat, parent) {}

void Format::load() {
    loadForm();
    // Filling the form may have reported edits.
    setChanged(false);
}

} // namespace pv::pages
