// The Format form: the place above; the type and the date style on the left, the locale on the
// right; the sample and the default buttons below.

#include "pages/Format.h"

#include "ui/Guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pv::pages {

// Fills types_ and the widget pointers that the handlers rely on, so it runs before
// connectHandlers(). The lists start without a selection; load() chooses the first place.
void AlFormat::build() {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);

    cmbFormatElement = ChoiceList(this, "cmbFormatElement");
    for (const char* place : Places()) cmbFormatElement->addItem(place);
    // Adding the first item to an empty list selects it; this takes the selection back until a
    // chart is loaded.
    cmbFormatElement->setCurrentIndex(-1);
    auto* placeRow = new QFormLayout;
    auto* placeLabel = new QLabel("&Format:", this);
    placeLabel->setBuddy(cmbFormatElement);
    placeRow->addRow(placeLabel, cmbFormatElement);
    layout->addLayout(placeRow, 0, 0);

    QGroupBox* type = Frame(this, "Type", "fraType");
    auto* typeGrid = new QGridLayout(type);
    const std::pair<const char*, const char*> typeOptions[] = {{"cbDefault", "&Default"}, {"cbCurrency", "&Currency"},
                                                               {"cbPercent", "P&ercent"}, {"cbNumber", "&Number"},
                                                               {"cbPattern", "P&attern"}, {"cbDate", "Da&te"}};
    // Runs parallel to typeOptions: the code at a position belongs to the option there, so both
    // must change together, along with the loop's 6.
    const int typeCodes[] = {chart::NumberFormatStyle::Default, chart::NumberFormatStyle::Currency,
                             chart::NumberFormatStyle::Percent, chart::NumberFormatStyle::Number,
                             chart::NumberFormatStyle::Pattern, chart::NumberFormatStyle::Date};
    for (int i = 0; i < 6; ++i) {
        QRadioButton* option = Option(type, typeOptions[i].first, typeOptions[i].second);
        // Fills column by column, three to a column: option 4, "cbPattern", goes to row 1, column
        // 1.
        typeGrid->addWidget(option, i % 3, i / 3);
        // chooseType() and chosenType() work from these pairs, so the form needs no other link
        // between option and code.
        types_.emplace_back(option, typeCodes[i]);
    }
    txtPattern = TextBox(type, "txtPattern");
    auto* patternLabel = new QLabel("&Pattern:", type);
    patternLabel->setBuddy(txtPattern);
    typeGrid->addWidget(patternLabel, 3, 0);
    typeGrid->addWidget(txtPattern, 3, 1);
    layout->addWidget(type, 1, 0);

    fraDateStyle = Frame(this, "Date", "fraDateStyle");
    auto* dateForm = new QFormLayout(fraDateStyle);
    cmbDateStyle = ChoiceList(fraDateStyle, "cmbDateStyle");
    // Added in table order, because dateStylePicked() and sharedUpdate() use the list position as
    // the table index.
    for (const auto& [name, code] : DateStyles()) cmbDateStyle->addItem(name);
    cmbDateStyle->setCurrentIndex(-1);
    dateForm->addRow("Date &Style:", cmbDateStyle);
    layout->addWidget(fraDateStyle, 2, 0);

    QGroupBox* locale = Frame(this, "Locale", "fraLocale");
    auto* localeForm = new QFormLayout(locale);
    chkUseDefaultLocale = Switch(locale, "chkUseDefaultLocale", "&Use current locale");
    localeForm->addRow(chkUseDefaultLocale);
    // These three accept typed text as well as picks, so a code outside the offered entries can be
    // entered.
    cmbLanguage = TypableList(locale, "cmbLanguage");
    cmbCountry = TypableList(locale, "cmbCountry");
    cmbVariant = TypableList(locale, "cmbVariant");
    for (QComboBox* list : {cmbLanguage, cmbCountry, cmbVariant}) list->setMinimumContentsLength(18);
    localeForm->addRow("&Language:", cmbLanguage);
    localeForm->addRow("C&ountry:", cmbCountry);
    localeForm->addRow("&Variant:", cmbVariant);
    // Spans rows 1 and 2, beside both the type and the date frame, so it stays in place when
    // sharedUpdate() hides the date frame.
    layout->addWidget(locale, 1, 1, 2, 1);

    QGroupBox* sample = Frame(this, "Sample", "fraSample");
    auto* sampleRow = new QHBoxLayout(sample);
    txtRaw = TextBox(sample, "txtRaw");
    // Gives the sample a number to write before the author types one.
    txtRaw->setText("0");
    txtFormatted = TextBox(sample, "txtFormatted");
    // Only updateSample() writes here.
    txtFormatted->setReadOnly(true);
    auto* rawLabel = new QLabel("Ra&w value:", sample);
    rawLabel->setBuddy(txtRaw);
    sampleRow->addWidget(rawLabel);
    sampleRow->addWidget(txtRaw, 1);
    sampleRow->addWidget(new QLabel("reads", sample));
    sampleRow->addWidget(txtFormatted, 2);
    layout->addWidget(sample, 3, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdSetDefault = new QPushButton("Set As Default", this);
    cmdSetDefault->setObjectName("cmdSetDefault");
    cmdGetdefault = new QPushButton("&Reset To Default", this);
    cmdGetdefault->setObjectName("cmdGetdefault");
    buttons->addWidget(cmdSetDefault);
    buttons->addWidget(cmdGetdefault);
    layout->addLayout(buttons, 4, 0, 1, 2);
    // The empty row below the buttons takes the spare height and keeps the form together at the
    // top.
    layout->setRowStretch(5, 1);

    // Reads the six options from types_, so it has to follow the loop that fills it.
    QWidget* order[] = {cmbFormatElement, types_[0].first, types_[1].first, types_[2].first, types_[3].first,
                        types_[4].first, types_[5].first, txtPattern, cmbDateStyle, chkUseDefaultLocale, cmbLanguage,
                        cmbCountry, cmbVariant, txtRaw, txtFormatted, cmdSetDefault, cmdGetdefault};
    // Starts at 1 to pair each widget with the one before it: 17 widgets make 16 calls.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void AlFormat::connectHandlers() {
    const std::string source = "AlFormat";
    for (auto& [option, code] : types_) {
        // A plain copy for the lambda to capture: capturing a structured binding is not allowed
        // before C++20, and the value must outlive the loop.
        int typeCode = code;
        connect(option, &QRadioButton::toggled, this, ui::Guard(source, [this, typeCode](bool on) {
                    // Changing type toggles two options, one off and one on; only the one turned
                    // on sets the type.
                    if (on) typeChosen(typeCode);
                }));
    }
    connect(cmbFormatElement, &QComboBox::currentIndexChanged, this, ui::Guard(source, [this](int index) {
                // Clearing the selection reports -1, and without a chart there are no styles to
                // load from.
                if (index >= 0 && chart()) loadPlace(index);
            }));
    connect(chkUseDefaultLocale, &QCheckBox::toggled, this, ui::Guard(source, [this](bool on) { defaultLocaleTurned(on); }));
    // textEdited is sent for typing only, so the full entry that languageTyped() puts in place of
    // a code does not start it again.
    connect(cmbLanguage->lineEdit(), &QLineEdit::textEdited, this,
            ui::Guard(source, [this](const QString& text) { languageTyped(text); }));
    connect(cmbCountry->lineEdit(), &QLineEdit::textEdited, this,
            ui::Guard(source, [this](const QString& text) { countryTyped(text); }));
    connect(cmbLanguage, &QComboBox::currentIndexChanged, this, ui::Guard(source, [this](int index) {
                // Free text sets the index to -1; the typing handler deals with that text.
                if (index >= 0) languagePicked();
            }));
    connect(cmbCountry, &QComboBox::currentIndexChanged, this, ui::Guard(source, [this](int index) {
                if (index >= 0) countryPicked();
            }));
    connect(cmbVariant, &QComboBox::currentIndexChanged, this, ui::Guard(source, [this](int index) {
                if (index >= 0) variantPicked();
            }));
    // A typed variant is not looked up or completed: each keystroke goes to the format as CodeOf()
    // reads it.
    connect(cmbVariant->lineEdit(), &QLineEdit::textEdited, this, ui::Guard(source, [this] { variantPicked(); }));
    connect(cmbDateStyle, &QComboBox::currentIndexChanged, this, ui::Guard(source, [this](int index) { dateStylePicked(index); }));
    // Sent for text set by code too; patternEdited() then stores the pattern but marks no edit
    // while loaded_ is off.
    connect(txtPattern, &QLineEdit::textChanged, this, ui::Guard(source, [this] { patternEdited(); }));
    // The raw value belongs to the sample and not to the format, so typing here leaves the form
    // unchanged.
    connect(txtRaw, &QLineEdit::textChanged, this, ui::Guard(source, [this] { updateSample(); }));
    connect(cmdSetDefault, &QPushButton::clicked, this, ui::Guard(source, [this] { setAsDefault(); }));
    // Changes the format on the form and marks the edit, like a choice made by hand; the stored
    // defaults are only read.
    connect(cmdGetdefault, &QPushButton::clicked, this, ui::Guard(source, [this] { resetToDefault(); }));
}

} // namespace pv::pages
