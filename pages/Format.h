#pragma once
// How the chart writes its numbers and dates in six places (the three axes' labels, the input
// value and label, the table): type, pattern, locale and date style, edited straight on the
// engine's format object of the chosen place, with a live sample; "Set As Default" keeps the
// choice as the author's own default and "Reset To Default" brings it back. The tab form
// `AlFormat` holds it all; the property page "Format" holds one `AlFormat` and forwards to it.

#include "chart/NumberFormatStyle.h"
#include "pages/FormPage.h"
#include "pages/PageParts.h"

#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace pv::pages {

class AlFormat : public ChartPage {
    Q_OBJECT
public:
    // The places, in the order of the "Format:" list.
    static const std::vector<const char*>& Places();
    // The date styles, in the order of the "Date Style:" list, with their codes.
    static const std::vector<std::pair<const char*, int>>& DateStyles();

    explicit AlFormat(QWidget* parent = nullptr);

    // The format object being edited.
    chart::NumberFormatStyle* currentFormat() const { return format_.get(); }

protected:
    void load() override;
    void apply() override;

private:
    // The form (FormatForm.cpp).
    void build();
    void connectHandlers();

    void loadPlace(int place);
    void sharedUpdate(bool changed = true);
    void updateSample();
    void markFormChanged();

    void typeChosen(int code);
    void defaultLocaleTurned(bool ticked);
    void languageTyped(const QString& text);
    void countryTyped(const QString& text);
    void languagePicked();
    void countryPicked();
    void variantPicked();
    void dateStylePicked(int index);
    void patternEdited();
    void setAsDefault();
    void resetToDefault();

    // The type option of a code, and the code of the chosen one (-1: none).
    void chooseType(int code);
    int chosenType() const;
    void refillCountries();
    void refillVariants();
    // Shows `text` in a locale list; its pick handler runs when the shown text changes.
    void show(QComboBox* list, const std::string& text, void (AlFormat::*picked)());

    QComboBox* cmbFormatElement;
    std::vector<std::pair<QRadioButton*, int>> types_;
    QCheckBox* chkUseDefaultLocale;
    QComboBox* cmbLanguage;
    QComboBox* cmbCountry;
    QComboBox* cmbVariant;
    QLineEdit* txtRaw;
    QLineEdit* txtFormatted;
    QLineEdit* txtPattern;
    QGroupBox* fraDateStyle;
    QComboBox* cmbDateStyle;
    QPushButton* cmdSetDefault;
    QPushButton* cmdGetdefault;

    std::shared_ptr<chart::NumberFormatStyle> format_;
    bool loaded_ = false;
};

// The property page "Format".
class Format : public FormPage {
    Q_OBJECT
public:
    explicit Format(QWidget* parent = nullptr);
    AlFormat& alFormat() const { return static_cast<AlFormat&>(form()); }

protected:
    void load() override;
    void apply() override { form().ApplyChanges(); }
};

} // namespace pv::pages
