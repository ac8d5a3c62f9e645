/*
 * Edits one colour for each of the chart's colour properties. load() copies the colours into
 * `working_`, where position, list row and place in ChartDTC::ColorProperties() are the same
 * number; that shared order ties the page together. A click on a swatch and the colour chooser
 * both end in colorChosen(), which changes the entry of the current row and has showSample()
 * redraw it. The chart itself is not touched until apply().
 */
#include "pages/StandardColorPage.h"

#include "base/MiscModule.h"
#include "controls/ChartDTC.h"
#include "platform/Dialogs.h"
#include "ui/Guard.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pv::pages {

using namespace pv::ui;

namespace {

// The sixteen colours of the classic palette, as colour numbers (red in the lowest byte), in
// rows of four: dark shades first, then the bright ones.
constexpr int32_t StandardColors[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, // black, maroon, green, olive
    0x800000, 0x800080, 0x808000, 0xC0C0C0, // navy, purple, teal, silver
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, // grey, red, lime, yellow
    0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, // blue, fuchsia, aqua, white
};

// Takes the number apart from the lowest byte up: 0x000080 gives red 128, green 0, blue 0
// (maroon), and 0xFF0000 gives blue 255. Bits above the third byte are ignored.
QColor ToQColor(int32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QString HexOf(int32_t color) {
    return FromCp1252(MiscModule::ColorToHex(color));
}

// A filled square with a thin frame, so that white still shows on a white background.
QPixmap Chip(int32_t color, QSize size) {
    QPixmap chip(size);
    chip.fill(ToQColor(color));
    QPainter painter(&chip);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    // With a one-pixel pen, drawRect() paints one pixel further right and down than the
    // rectangle's size. Taking one off keeps the frame inside: on an 18 by 18 chip it covers
    // pixels 0 to 17.
    painter.drawRect(chip.rect().adjusted(0, 0, -1, -1));
    return chip;
}

} // namespace

StandardColorPage::StandardColorPage(QWidget* parent) : ChartPage("Color", PageForm::PropertyPage, parent) {
    setObjectName("StandardColorPage");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(16);

    auto* left = new QVBoxLayout;
    auto* propertiesLabel = new QLabel("&Properties:", this);
    lstProperties = new QListWidget(this);
    lstProperties->setObjectName("lstProperties");
    propertiesLabel->setBuddy(lstProperties);
    left->addWidget(propertiesLabel);
    left->addWidget(lstProperties, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* paletteLabel = new QLabel("Color &palette:", this);
    QWidget* palette = makePalette();
    // The mnemonic leads to the first swatch, because the container is a plain widget that takes
    // no focus. The name must match the one makePalette() gives to swatch 0.
    paletteLabel->setBuddy(palette->findChild<QToolButton*>("cmdSwatch0"));
    right->addWidget(paletteLabel);
    right->addWidget(palette);
    right->addSpacing(8);

    auto* sampleRow = new QHBoxLayout;
    picSample = new QLabel(this);
    picSample->setObjectName("picSample");
    picSample->setFixedSize(48, 24);
    lblHex = new QLabel(this);
    lblHex->setObjectName("lblHex");
    lblHex->setTextFormat(Qt::PlainText);
    // Reserves room for "#" and six wide letters, so the row does not shift as the hex text
    // changes.
    lblHex->setMinimumWidth(lblHex->fontMetrics().horizontalAdvance("#WWWWWW"));
    sampleRow->addWidget(picSample);
    sampleRow->addWidget(lblHex);
    sampleRow->addStretch(1);
    right->addLayout(sampleRow);

    cmdEdit = new QPushButton("&Edit...", this);
    cmdEdit->setObjectName("cmdEdit");
    right->addWidget(cmdEdit, 0, Qt::AlignLeft);
    right->addStretch(1);
    layout->addLayout(right);

    connect(lstProperties, &QListWidget::currentRowChanged, this,
            Guard("StandardColorPage", [this] { showSample(); }));
    connect(cmdEdit, &QPushButton::clicked, this, Guard("StandardColorPage", [this] { editColor(); }));
    // Nothing is loaded yet, so this leaves the sample empty and the edit button disabled.
    showSample();
}

QWidget* StandardColorPage::makePalette() {
    auto* palette = new QWidget(this);
    auto* grid = new QGridLayout(palette);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    for (int i = 0; i < 16; ++i) {
        int32_t color = StandardColors[i];
        auto* swatch = new QToolButton(palette);
        swatch->setObjectName(QString("cmdSwatch%1").arg(i));
        swatch->setIcon(Chip(color, QSize(18, 18)));
        swatch->setIconSize(QSize(18, 18));
        swatch->setFixedSize(26, 26);
        swatch->setToolTip(HexOf(color));
        // Four swatches to a row, matching the layout of the table: number 6 (teal) lands in row
        // 1, column 2, both counted from 0.
        grid->addWidget(swatch, i / 4, i % 4);
        // The colour is captured by value, since each button has to keep its own after the loop
        // has moved on.
        connect(swatch, &QToolButton::clicked, this,
                Guard("StandardColorPage", [this, color] { colorChosen(color); }));
    }
    return palette;
}

void StandardColorPage::load() {
    ChartDTC* chart = this->chart();
    std::vector<int32_t> colors;
    for (const std::string& property : ChartDTC::ColorProperties())
        colors.push_back(chart->GetColor(property));
    // Replaced before the list is refilled, because a change of the current row runs showSample(),
    // which reads this vector.
    working_ = std::move(colors);
    FillList(lstProperties, ChartDTC::ColorProperties());
    lstProperties->setCurrentRow(0);
    // Called directly as well, because the list sends no signal when its current row does not
    // change, although the colours behind it may have.
    showSample();
}

void StandardColorPage::apply() {
    ChartDTC* chart = this->chart();
    const std::vector<std::string>& properties = ChartDTC::ColorProperties();
    // Stops at the shorter of the two lists, and a page that has not been loaded writes nothing.
    // Only colours that differ are set, so the other properties of the chart are left alone.
    for (size_t i = 0; i < working_.size() && i < properties.size(); ++i)
        if (working_[i] != chart->GetColor(properties[i])) chart->SetColor(properties[i], working_[i]);
    setChanged(false);
}

void StandardColorPage::colorChosen(int32_t color) {
    int row = lstProperties->currentRow();
    // The current row is -1 while no property is selected; a click on a swatch then has no effect.
    if (row < 0 || row >= static_cast<int>(working_.size())) return;
    working_[row] = color;
    showSample();
    // Marks the page even if the colour is the one already there; apply() leaves out those that
    // equal the chart's.
    markChanged();
}

void StandardColorPage::editColor() {
    int row = lstProperties->currentRow();
    if (row < 0 || row >= static_cast<int>(working_.size())) return;
    // The chooser opens on the current working colour. If it returns no value, neither the colour
    // nor the changed flag is touched.
    if (std::optional<int32_t> chosen = dialogs().chooseColor(working_[row])) colorChosen(*chosen);
}

void StandardColorPage::showSample() {
    int row = lstProperties->currentRow();
    // The upper bound matters as well: the list may have a current row while `working_` is still
    // empty.
    bool shown = row >= 0 && row < static_cast<int>(working_.size());
    if (shown) {
        picSample->setPixmap(Chip(working_[row], picSample->size()));
        lblHex->setText(HexOf(working_[row]));
    } else {
        picSample->clear();
        lblHex->clear();
    }
    cmdEdit->setEnabled(shown);
}

} // namespace pv::pages
