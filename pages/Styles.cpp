/*
 * Edits a chart's class, switches, selection, font and pop-up menu, either as a property page or
 * as a form of the tabbed editor with name and size added. load() copies the chart's styles and
 * custom properties into the widgets, and apply() writes them back, replacing numbers that are out
 * of range. The menu takes a detour through the shared frmMenuBuilder object: load() puts the
 * chart's menu there, openMenuEditor() lets the author change it, and apply() stores what the
 * object then holds. Several handlers compare a choice with the chart's present value, so that
 * choosing the same value again is no edit.
 */
#include "pages/Styles.h"

#include "base/MiscModule.h"
#include "base/TextUtil.h"
#include "chart/StyleValue.h"
#include "controls/ChartDTC.h"
#include "engine/IniModule.h"
#include "menu/MenuBuilder.h"
#include "pages/PageParts.h"
#include "platform/Dialogs.h"
#include "ui/Guard.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pv::pages {

using namespace pv::ui;

namespace {

// Only suggestions: the size box can be typed in, so a chart may have a size that is not listed.
const char* const FontSizes[] = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"};

} // namespace

Styles::Styles(PageForm form, QWidget* parent) : ChartPage("Styles", form, parent) {
    setObjectName(isTabForm() ? "AlStyles" : "Styles");
    const std::string source = isTabForm() ? "AlStyles" : "Styles";
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    auto* top = new QFormLayout;
    cmbDiagramType = ChoiceList(this, "cmbDiagramType");
    top->addRow("&Diagram:", cmbDiagramType);
    // These three fields exist only in the tab form. In the property page their pointers stay
    // null, so code that uses them has to test isTabForm() first.
    if (isTabForm()) {
        txtAppletID = TextBox(this, "txtAppletID");
        txtWidth = NumberBox(this, "txtWidth");
        txtHeight = NumberBox(this, "txtHeight");
        top->addRow("&Name:", txtAppletID);
        auto* size = new QHBoxLayout;
        size->addWidget(txtWidth);
        auto* heightLabel = new QLabel("&Height:", this);
        heightLabel->setBuddy(txtHeight);
        size->addWidget(heightLabel);
        size->addWidget(txtHeight);
        size->addStretch(1);
        // Width and height share one row. The buddy is set by hand because the row's field is a
        // layout, and QFormLayout sets a buddy only for a label text with a widget beside it.
        auto* widthLabel = new QLabel("&Width:", this);
        widthLabel->setBuddy(txtWidth);
        top->addRow(widthLabel, size);
    }
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);

    auto* basic = Frame(this, "Basic Styles", "frmBasicStyles");
    auto* basicGrid = new QGridLayout(basic);
    chkIsTransposed = Switch(basic, "chkIsTransposed", "&Transposed");
    chkHasBorder = Switch(basic, "chkHasBorder", "&Border");
    chkHasLegend = Switch(basic, "chkHasLegend", "&Legend");
    chkHasPopupMenu = Switch(basic, "chkHasPopupMenu", "&PopupMenu");
    cbXGridVisible = Switch(basic, "cbXGridVisible", "Show &X Grid");
    cbYGridVisible = Switch(basic, "cbYGridVisible", "Show &Y Grid");
    basicGrid->addWidget(chkIsTransposed, 0, 0);
    basicGrid->addWidget(chkHasBorder, 1, 0);
    basicGrid->addWidget(chkHasLegend, 2, 0);
    basicGrid->addWidget(chkHasPopupMenu, 0, 1);
    basicGrid->addWidget(cbXGridVisible, 1, 1);
    basicGrid->addWidget(cbYGridVisible, 2, 1);
    grid->addWidget(basic, 0, 0);

    auto* selection = Frame(this, "Selection", "frmSelection");
    auto* selectionForm = new QFormLayout(selection);
    txtSelectedRow = NumberBox(selection, "txtSelectedRow");
    txtSelectedCol = NumberBox(selection, "txtSelectedCol");
    selectionForm->addRow("&Row:", txtSelectedRow);
    selectionForm->addRow("C&olumn:", txtSelectedCol);
    grid->addWidget(selection, 0, 1);

    auto* font = Frame(this, "Font", "frmFont");
    auto* fontForm = new QFormLayout(font);
    cmbFontName = TypableList(font, "cmbFontName");
    cmbFontSize = TypableList(font, "cmbFontSize");
    cmbFontSize->setMaximumWidth(90);
    chkFontBold = Switch(font, "chkFontBold", "B&old");
    chkFontItalic = Switch(font, "chkFontItalic", "&Italic");
    auto* fontStyle = new QHBoxLayout;
    fontStyle->addWidget(chkFontBold);
    fontStyle->addWidget(chkFontItalic);
    fontStyle->addStretch(1);
    fontForm->addRow("&Family:", cmbFontName);
    fontForm->addRow("&Size:", cmbFontSize);
    fontForm->addRow(fontStyle);
    grid->addWidget(font, 1, 0);

    auto* misc = Frame(this, "Miscellaneous", "frmMiscellaneous");
    auto* miscForm = new QFormLayout(misc);
    txtDataViewRatio = NumberBox(misc, "txtDataViewRatio");
    txtBucketCount = NumberBox(misc, "txtBucketCount");
    miscForm->addRow("\"Show Data Table\" view r&atio: ", txtDataViewRatio);
    miscForm->addRow("Initial bu&cket count:", txtBucketCount);
    grid->addWidget(misc, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdMenuBuilder = new QPushButton("&Menu", this);
    cmdMenuBuilder->setObjectName("cmdMenuBuilder");
    cmdAbout = new QPushButton("About", this);
    cmdAbout->setObjectName("cmdAbout");
    buttons->addWidget(cmdMenuBuilder);
    buttons->addWidget(cmdAbout);
    layout->addLayout(buttons);
    layout->addStretch(1);

    // The pop-up switch and the combo boxes are left out because they have handlers of their own
    // below. In the property page the last three entries are null.
    MarkChangedOnEdit(this, {chkIsTransposed, chkHasBorder, chkHasLegend, cbXGridVisible, cbYGridVisible, chkFontBold,
                             chkFontItalic, txtSelectedRow, txtSelectedCol, txtDataViewRatio, txtBucketCount,
                             txtAppletID, txtWidth, txtHeight});
    // Typing a font marks the page changed; choosing one only when it differs (below).
    auto marks = Guard(source, [this] { markChanged(); });
    connect(cmbFontName, &QComboBox::editTextChanged, this, marks);
    connect(cmbFontSize, &QComboBox::editTextChanged, this, marks);

    // While the chart does not allow a menu, the toggle is ignored, so load() can set the check
    // box without marking the page or enabling the button. Otherwise the menu button follows the
    // switch.
    connect(chkHasPopupMenu, &QCheckBox::toggled, this, Guard(source, [this](bool checked) {
                if (!menuAllowed()) return;
                markChanged();
                cmdMenuBuilder->setEnabled(checked);
            }));
    // Choosing the very class the chart already has is no edit, which matters because load() also
    // selects an entry here.
    connect(cmbDiagramType, &QComboBox::currentIndexChanged, this, Guard(source, [this] {
                ChartDTC* chart = this->chart();
                if (chart && selectedClass() != chart->DiagramClass()) markChanged();
                txtBucketCount->setEnabled(true);
            }));
    // Index -1 means that the list was emptied or that no entry is chosen, which is no choice of a
    // font. The name is converted first because the style keeps its text in code page 1252.
    connect(cmbFontName, &QComboBox::currentIndexChanged, this, Guard(source, [this] {
                ChartDTC* chart = this->chart();
                if (chart && cmbFontName->currentIndex() >= 0 &&
                    ToCp1252(cmbFontName->currentText()) != chart->getStyles().Font()->text("FontName"))
                    markChanged();
            }));
    // Compared as a number, not as text: the entry "12" is no change for a chart whose FontSize is
    // 12.
    connect(cmbFontSize, &QComboBox::currentIndexChanged, this, Guard(source, [this] {
                ChartDTC* chart = this->chart();
                if (chart && cmbFontSize->currentIndex() >= 0 &&
                    MiscModule::SafeInt(ToCp1252(cmbFontSize->currentText())) != chart->getStyles().Font()->number("FontSize"))
                    markChanged();
            }));
    connect(cmdMenuBuilder, &QPushButton::clicked, this, Guard(source, [this] { openMenuEditor(); }));
    connect(cmdAbout, &QPushButton::clicked, this, Guard(source, [] { dialogs().showAbout(); }));
}

// Only the value FALSE, in upper or lower case, forbids the menu. Any other value, an empty one
// included, allows it, and so does having no chart.
bool Styles::menuAllowed() const {
    ChartDTC* chart = this->chart();
    return !chart || AsciiUpper(chart->GetProperty("HASMENU")) != "FALSE";
}

void Styles::fillClassList(const std::string& current) {
    std::vector<std::string> charts = chart()->getDiagram()->getCharts();
    // Stays -1 if the engine does not offer the chart's class; the box is then left without a
    // choice and apply() keeps the class. Case is ignored, and of several matches the last one
    // wins.
    int found = -1;
    for (size_t i = 0; i < charts.size(); ++i)
        if (AsciiUpper(charts[i]) == AsciiUpper(current)) found = static_cast<int>(i);
    FillAndSelect(cmbDiagramType, charts, found);
}

// Turns the chosen position back into the engine's name for the class. The list is fetched anew,
// so this relies on getCharts() giving the same order as when fillClassList() filled the box. The
// result is empty if nothing is chosen or the position is past the end.
std::string Styles::selectedClass() const {
    int index = cmbDiagramType->currentIndex();
    std::vector<std::string> charts = chart()->getDiagram()->getCharts();
    return index >= 0 && static_cast<size_t>(index) < charts.size() ? charts[static_cast<size_t>(index)] : std::string();
}

void Styles::load() {
    ChartDTC* chart = this->chart();
    chart::ChartStyles& styles = chart->getStyles();
    // Read once for both widgets. When it is false, the button stays off, because the check box's
    // handler also asks menuAllowed() and returns early.
    bool allowed = menuAllowed();
    cmdMenuBuilder->setEnabled(allowed);
    chkHasPopupMenu->setEnabled(allowed);

    fillClassList(chart->DiagramClass());

    chkIsTransposed->setChecked(styles.boolean("IsTransposed"));
    chkHasBorder->setChecked(styles.boolean("HasBorder"));
    chkHasLegend->setChecked(styles.boolean("HasLegend"));
    chkHasPopupMenu->setChecked(chart->getDiagram()->getStyles().boolean("HasPopupMenu"));
    cbYGridVisible->setChecked(styles.boolean("bIsYGridVisible"));
    cbXGridVisible->setChecked(styles.boolean("bIsXGridVisible"));

    SetText(txtBucketCount, std::to_string(styles.number("nBuckets")));
    SetText(txtDataViewRatio, chart::FormatDouble(styles.real("dataTableRatio")));
    SetText(txtSelectedRow, std::to_string(chart->RowSelection()));
    SetText(txtSelectedCol, std::to_string(chart->ColSelection()));

    if (isTabForm()) {
        SetText(txtAppletID, chart->CustomProperties()->atGet("APPLETID"));
        const std::string& width = chart->CustomProperties()->atGet("WIDTH");
        const std::string& height = chart->CustomProperties()->atGet("HEIGHT");
        // A chart without a stored size is shown as 300 by 200, and apply() then stores these
        // numbers as its size.
        SetText(txtWidth, width.empty() ? "300" : width);
        SetText(txtHeight, height.empty() ? "200" : height);
    }

    auto font = styles.Font();
    {
        // Filling the lists is no choice of the author's and keeps the texts they show; setting
        // the texts below is, when they differ.
        QSignalBlocker quietName(cmbFontName), quietSize(cmbFontSize);
        // Saved because clear() and setCurrentIndex(-1) below also empty the text of an editable
        // box.
        QString name = cmbFontName->currentText(), size = cmbFontSize->currentText();
        cmbFontName->clear();
        for (const std::string& entry : chart::FontStyle::getFontList()) cmbFontName->addItem(FromCp1252(entry));
        cmbFontSize->clear();
        for (const char* entry : FontSizes) cmbFontSize->addItem(entry);
        // Adding the first item to an empty combo box can select it. This undoes that, and it has
        // to come before the saved texts are put back, as it would erase them.
        cmbFontName->setCurrentIndex(-1);
        cmbFontSize->setCurrentIndex(-1);
        cmbFontName->setEditText(name);
        cmbFontSize->setEditText(size);
    }
    // The signals are on again here. A box reports a change only if the chart's value differs from
    // the text it already shows.
    cmbFontName->setEditText(FromCp1252(font->text("FontName")));
    cmbFontSize->setEditText(QString::number(font->number("FontSize")));
    chkFontBold->setChecked(font->boolean("FontBold"));
    chkFontItalic->setChecked(font->boolean("FontItalic"));

    menu::frmMenuBuilder& menu = menu::frmMenuBuilder::Shared();
    // The editor object is shared, so its choices are loaded only while it has none, and later
    // loads use them again.
    if (!menu.choices || menu.choices->Count() == 0)
        menu.choices = IniModule::LoadSectionVariables(chart->templateFile(), "MENUITEMS");
    // Any text in USEMENU counts as yes; apply() writes "Yes" or nothing. Both values are
    // overwritten on each load, which removes what the shared object held for a chart edited
    // before.
    menu.useCustomMenu = !chart->CustomProperties()->atGet("USEMENU").empty();
    menu.xml = chart->CustomProperties()->atGet("MENU");

    txtBucketCount->setEnabled(true);
}

void Styles::apply() {
    ChartDTC* chart = this->chart();
    chart::ChartStyles& styles = chart->getStyles();
    // With no class chosen (the chart's was not among the engine's), the chart keeps its class.
    std::string chosen = selectedClass();
    if (!chosen.empty()) chart->getDiagram()->SetDiagramClass(chosen);

    styles.set("IsTransposed", chkIsTransposed->isChecked());
    styles.set("HasBorder", chkHasBorder->isChecked());
    styles.set("HasLegend", chkHasLegend->isChecked());
    styles.set("HasPopupMenu", chkHasPopupMenu->isChecked());
    styles.set("bIsYGridVisible", cbYGridVisible->isChecked());
    styles.set("bIsXGridVisible", cbXGridVisible->isChecked());

    int buckets = MiscModule::SafeInt(TextOf(txtBucketCount));
    // At least one bucket is stored: an entry of 0 or -3 becomes 1.
    styles.set("nBuckets", buckets > 0 ? buckets : 1);
    double ratio = MiscModule::SafeDouble(TextOf(txtDataViewRatio), 0);
    // Only a ratio strictly between 0 and 1 is kept, such as 0.4. Entries like 0, -2 or 1.5 become
    // 1.0.
    styles.set("dataTableRatio", ratio > 0 && ratio < 1 ? ratio : 1.0);

    auto font = styles.Font();
    font->set("FontName", ToCp1252(cmbFontName->currentText()));
    int size = MiscModule::SafeInt(ToCp1252(cmbFontSize->currentText()));
    // The same lower limit as for the buckets: a size below 1 becomes 1.
    font->set("FontSize", size > 0 ? size : 1);
    font->set("FontBold", chkFontBold->isChecked());
    font->set("FontItalic", chkFontItalic->isChecked());

    menu::frmMenuBuilder& menu = menu::frmMenuBuilder::Shared();
    // Takes whatever the shared object holds now, so load() must have run for this chart before,
    // and the object must not have been filled for another one since.
    chart->CustomProperties()->atPut("MENU", menu.xml, false);
    chart->CustomProperties()->atPut("USEMENU", menu.useCustomMenu ? "Yes" : "", false);

    chart->Refresh();
    // Row and column are not among the styles written above; they go straight to the diagram once
    // it has been refreshed.
    chart->getDiagram()->RowSelection(MiscModule::SafeInt(TextOf(txtSelectedRow)));
    chart->getDiagram()->ColSelection(MiscModule::SafeInt(TextOf(txtSelectedCol)));

    // The tab form stores its own fields as typed and announces nothing. The property page lacks
    // these fields and announces the change instead.
    if (isTabForm()) {
        chart->CustomProperties()->atPut("APPLETID", TextOf(txtAppletID), false);
        chart->CustomProperties()->atPut("WIDTH", TextOf(txtWidth), false);
        chart->CustomProperties()->atPut("HEIGHT", TextOf(txtHeight), false);
    } else {
        chart->FireCustomPropertyChange();
    }
    // Done last, so that a mark set while the values were being written does not remain.
    setChanged(false);
}

// The outcome is judged by comparing the shared object with the chart's stored values, not by the
// result of exec(). Leaving the editor with the menu as it was therefore does not mark the page.
// Nothing is written to the chart here; apply() does that.
void Styles::openMenuEditor() {
    ChartDTC* chart = this->chart();
    if (!chart) return;
    menu::frmMenuBuilder& menu = menu::frmMenuBuilder::Shared();
    menu.exec();
    if (menu.xml != chart->CustomProperties()->atGet("MENU")) markChanged();
    // Uses the same two spellings that apply() writes, so an unused menu compares equal to an
    // empty USEMENU.
    if ((menu.useCustomMenu ? "Yes" : "") != chart->CustomProperties()->atGet("USEMENU")) markChanged();
}

} // namespace pv::pages
