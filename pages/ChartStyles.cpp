/*
 * Edits one axis and one series at a time, together with scrolling, tips and the pie settings of
 * the whole chart. The axis and series lists choose what loadAxis() and loadSeries() put into the
 * fields, and writeAxis() and writeSeries() store the fields back into that same choice. An edit
 * therefore locks the list it belongs to until the values are written or loaded again. apply()
 * checks the scrolling numbers first, then writes axis, scrolling, series and the remaining
 * settings in turn.
 */
#include "pages/ChartStyles.h"

#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "chart/ChartApplet.h"
#include "chart/ChartStyles.h"
#include "chart/StyleValue.h"
#include "controls/ChartDTC.h"
#include "pages/LookupList.h"
#include "platform/Dialogs.h"
#include "ui/Text.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace pv::pages {

using namespace pv::ui;

namespace {

// This caption is also the page's record that a series has no colour of its own: writeSeries()
// tests whether the swatch's text is empty, so this text must never be.
const char* const NoOwnColor = " Default";

// "Default" (-1) and then the entries' names, as the shape and marker lists show them.
std::vector<std::string> NamesWithDefault(const std::vector<std::pair<const char*, int>>& entries) {
    std::vector<std::string> names{"Default"};
    for (const auto& [name, code] : entries) names.emplace_back(name);
    return names;
}

// Must put -1 first and keep the order of the entries, just as NamesWithDefault() does, because a
// list position is turned into a code by index.
std::vector<int> CodesWithDefault(const std::vector<std::pair<const char*, int>>& entries) {
    std::vector<int> codes{-1};
    for (const auto& [name, code] : entries) codes.push_back(code);
    return codes;
}

int CodeAt(const QComboBox* list, const std::vector<std::pair<const char*, int>>& entries) {
    std::vector<int> codes = CodesWithDefault(entries);
    int index = list->currentIndex();
    // Position 0 is "Default" and -1 means no choice; both give -1. In the marker list position 3
    // gives 2, the code of ROMB, and in the shape list position 2 gives 3, the code of PYRAMID.
    return index > 0 && index < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(index)] : -1;
}

// Text on the swatch that can be read on its colour.
QString SwatchStyle(int32_t color) {
    // Red is in the lowest byte, then green, then blue. The weights add up to 1000, so the limit
    // is a brightness of 128 out of 255. Pure red gives 255 * 299 = 76245 and gets white text; red
    // and green together give 225930 and get black.
    int red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    bool dark = red * 299 + green * 587 + blue * 114 < 128000;
    return QString("QPushButton { background-color: rgb(%1, %2, %3); color: %4; border: 1px solid #606060;"
                   " padding: 2px 4px; text-align: left; }")
        .arg(red)
        .arg(green)
        .arg(blue)
        .arg(dark ? "white" : "black");
}

std::string NumberText(double value) { return chart::FormatDouble(value); }

} // namespace

// The order is the one the list shows and does not follow the codes, which also have a gap between
// 11 and 17. A position must be translated through CodeAt() and never be stored itself.
const std::vector<std::pair<const char*, int>>& ChartStyles::Shapes() {
    static const std::vector<std::pair<const char*, int>> shapes = {
        {"BAR", 1},  {"PYRAMID", 3}, {"CONE", 5},     {"CYLINDER", 7},     {"CURVE", 6},     {"LINE", 2},  {"AREA", 4},
        {"STEP", 8}, {"SCATTER", 10}, {"PYRAMID_CUT", 9}, {"CONE_CUT", 11}, {"STOCK", 17}, {"CANDLE", 18},
    };
    return shapes;
}

const std::vector<std::pair<const char*, int>>& ChartStyles::Markers() {
    // The codes start at 0, so RECTANGLE is a real choice and "no own marker" needs the -1 that
    // CodesWithDefault() adds.
    static const std::vector<std::pair<const char*, int>> markers = {
        {"RECTANGLE", 0}, {"TRIANGLE", 1}, {"ROMB", 2},   {"CIRCLE", 3}, {"LETTERX", 4},
        {"MCROSS", 5},    {"SNOW", 6},     {"RCROSS", 7}, {"NONE", 8},
    };
    return markers;
}

ChartStyles::ChartStyles(PageForm form, QWidget* parent) : ChartPage("Chart Styles", form, parent) {
    setObjectName(isTabForm() ? "AlChartStyles" : "ChartStyles");
    build();
    connectHandlers();
}

// --- The axis shown --------------------------------------------------------------------------

void ChartStyles::loadAxis() {
    chart::ChartStyles& styles = chart()->getStyles();
    int index = cmbAxis->currentIndex();
    // axis_ remembers the axis the fields stand for, and writeAxis() writes to it without asking
    // the list again. With no known choice it is null, and both methods leave everything as it is.
    axis_ = index == 0 ? styles.yAxis() : index == 1 ? styles.yAxis2() : index == 2 ? styles.xAxis() : nullptr;
    if (!axis_) return;
    {
        // Keeps scaleRules() from acting on half-filled fields. The hold has to end before the
        // call below, which would otherwise return without setting the fields' states.
        auto quiet = scaleGuard_.hold();
        (axis_->number("axisType") == 0 ? rbGroup : rbValue)->setChecked(true);
        // Index 2 is the X axis, the one axis for which grouping can be chosen.
        rbGroup->setEnabled(index == 2);
        // One number feeds two pairs of buttons: 0 is normal, 1 logarithmic and arithmetic, 2
        // logarithmic and geometric. For 0 the second pair shows arithmetic, although it is
        // disabled.
        int scaleType = axis_->number("scaleType");
        (scaleType == 0 ? rbNormal : rbLogarithmic)->setChecked(true);
        (scaleType != 2 ? rbArithmetic : rbGeometric)->setChecked(true);
        chkIsAbsolute->setChecked(axis_->boolean("bIsAbsolute"));
        SetText(txtScaleMin, NumberText(axis_->real("scaleMin")));
        SetText(txtScaleMax, NumberText(axis_->real("scaleMax")));
        SetText(txtLabelCount, std::to_string(axis_->number("labelCount")));
        SetCarriedText(txtLabelTitle, axis_->text("Title"));
        cbxMultiLineLabels->setChecked(axis_->boolean("bMultiLineLabel"));
        SetText(txtBase, NumberText(axis_->real("base")));
        chkAxisVisible->setChecked(axis_->boolean("bIsVisible"));
    }
    scaleRules(false);
    cmbAxis->setEnabled(true);
}

// Without an argument the call counts as an edit and marks the page; loadAxis() passes false,
// since filling the fields changes nothing.
void ChartStyles::scaleRules(std::optional<bool> changedTo) {
    if (scaleGuard_.loading()) return;
    // A call that comes in while the rules are being applied returns at the check above instead of
    // starting them again.
    auto quiet = scaleGuard_.hold();
    bool value = rbValue->isChecked(), logarithmic = rbLogarithmic->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{rbNormal, rbLogarithmic, txtBase, chkIsAbsolute, txtLabelCount})
        field->setEnabled(value);
    rbArithmetic->setEnabled(value && logarithmic);
    rbGeometric->setEnabled(value && logarithmic);
    txtScaleMin->setEnabled(value && chkIsAbsolute->isChecked());
    txtScaleMax->setEnabled(value && chkIsAbsolute->isChecked());
    setChanged(changedTo.value_or(true));
    // With unsaved edits the axis cannot be changed, because loading another one would overwrite
    // the fields.
    cmbAxis->setEnabled(!Changed());
}

void ChartStyles::writeAxis() {
    if (!axis_) return;
    axis_->set("axisType", rbGroup->isChecked() ? 0 : 1);
    // The reverse of the split in loadAxis(). The normal button is asked first, as the arithmetic
    // one may be checked along with it.
    axis_->set("scaleType", rbNormal->isChecked() ? 0 : rbArithmetic->isChecked() ? 1 : 2);
    axis_->set("bIsAbsolute", chkIsAbsolute->isChecked());
    axis_->set("scaleMin", MiscModule::SafeDouble(TextOf(txtScaleMin)));
    axis_->set("scaleMax", MiscModule::SafeDouble(TextOf(txtScaleMax)));
    axis_->set("labelCount", static_cast<int>(MiscModule::SafeInt(TextOf(txtLabelCount))));
    axis_->set("Title", CarriedTextOf(txtLabelTitle));
    axis_->set("bMultiLineLabel", cbxMultiLineLabels->isChecked());
    axis_->set("base", MiscModule::SafeDouble(TextOf(txtBase), 10));
    axis_->set("bIsVisible", chkAxisVisible->isChecked());
}

// --- The series shown ------------------------------------------------------------------------

int ChartStyles::selectedSeries() const { return lstSeries->currentRow(); }

void ChartStyles::fillSeriesLists() {
    // Filled anew whenever the chart's data holds another number of series than at the last
    // visit, so that the list never offers a series the data lacks.
    int count = chart()->getStyles().seriesUpperBound();
    if (count != seriesFilled_) {
        std::vector<std::string> entries;
        // Captions count from 1 and rows from 0, so row 0 reads "Series #1".
        for (int i = 0; i < count; ++i) entries.push_back("Series #" + std::to_string(i + 1));
        FillList(lstSeries, entries);
        seriesFilled_ = count;
    }
    // Shapes and markers are the same for all charts, so these two lists are filled once and kept
    // on later visits.
    if (cmdShape->count() == 0) FillAndSelect(cmdShape, NamesWithDefault(Shapes()), -1);
    if (cmdPoint->count() == 0) FillAndSelect(cmdPoint, NamesWithDefault(Markers()), -1);
    // Without series there is nothing for the series fields to edit.
    bool any = count > 0;
    for (QWidget* field : std::initializer_list<QWidget*>{lstSeries, lblColor, cmdResetColor, cmdShape, cmdResetShape,
                                                          cmdPoint, cmdResetPoint, chkIsSecondYAxis, chkForceBreak})
        field->setEnabled(any);
}

void ChartStyles::showSwatch(int32_t color, bool ownColor) {
    swatchColor_ = color;
    lblColor->setStyleSheet(SwatchStyle(color));
    lblColor->setText(ownColor ? QString() : QString(NoOwnColor));
}

void ChartStyles::loadSeries() {
    int index = selectedSeries();
    if (index < 0) return;
    auto series = chart()->getStyles().getStyleAt(index);
    showSwatch(series->getColor(), series->hasOwnColor());
    Select(cmdPoint, IndexOfCode(CodesWithDefault(Markers()), series->number("markerStyle"), 0));
    Select(cmdShape, IndexOfCode(CodesWithDefault(Shapes()), series->number("shapeStyle"), 0));
    chkIsSecondYAxis->setChecked(series->boolean("bSecondYAxis"));
    chkForceBreak->setChecked(series->boolean("bForceBreak"));
    // Fields that now show the stored values hold no edit, so the mark and the lock from
    // seriesEdited() are both taken back.
    setChanged(false);
    lstSeries->setEnabled(true);
}

void ChartStyles::seriesEdited() {
    markChanged();
    // writeSeries() writes to the selected row. If the selection could move now, the edited fields
    // would be lost or would end up in another series.
    lstSeries->setEnabled(false);
}

// An empty swatch text means an own colour, which is stored; otherwise an empty value is set, so
// that the series goes on without one. Without a selected series nothing is written and the change
// mark stays.
void ChartStyles::writeSeries() {
    int index = selectedSeries();
    if (index < 0) return;
    auto series = chart()->getStyles().getStyleAt(index);
    if (lblColor->text().isEmpty())
        series->set("ForeColor", static_cast<int>(swatchColor_));
    else
        series->set("ForeColor", chart::StyleValue());
    series->set("markerStyle", CodeAt(cmdPoint, Markers()));
    series->set("shapeStyle", CodeAt(cmdShape, Shapes()));
    series->set("bSecondYAxis", chkIsSecondYAxis->isChecked());
    series->set("bForceBreak", chkForceBreak->isChecked());
    setChanged(false);
    lstSeries->setEnabled(true);
    chart()->Refresh();
}

void ChartStyles::chooseColor() {
    if (selectedSeries() < 0) return;
    if (std::optional<int32_t> chosen = dialogs().chooseColor(swatchColor_)) showSwatch(*chosen, true);
    seriesEdited();
    lblColor->setText(QString());
}

void ChartStyles::resetColor() {
    if (selectedSeries() < 0) return;
    auto series = chart()->getStyles().getStyleAt(selectedSeries());
    // The colour is cleared in the chart's style at once, before apply(), so that getColor() can
    // tell the swatch which colour the series has without its own.
    series->set("ForeColor", chart::StyleValue());
    showSwatch(series->getColor(), false);
    seriesEdited();
}

// The list, the member and the entries must belong together, as the code read back is looked up in
// these entries. The -1 goes into the chart's style at once.
void ChartStyles::resetCode(QComboBox* list, const char* member, const std::vector<std::pair<const char*, int>>& entries) {
    if (selectedSeries() < 0) return;
    auto series = chart()->getStyles().getStyleAt(selectedSeries());
    series->set(member, -1);
    Select(list, IndexOfCode(CodesWithDefault(entries), series->number(member), 0));
    seriesEdited();
}

// --- Scrolling -------------------------------------------------------------------------------

void ChartStyles::loadScrolling() {
    chart::ChartStyles& styles = chart()->getStyles();
    int extent = styles.number("scrollExtent");
    // There is no separate switch in the styles: a positive extent means that scrolling is on.
    chkScrollEnable->setChecked(extent > 0);
    SetText(txtScrollOrigin, std::to_string(styles.number("scrollOrigin")));
    // When scrolling is off, the stored extent is no usable length, so the box offers 1; an extent
    // of 20 is shown as 20, and -1 as 1.
    SetText(txtScrollExtent, std::to_string(extent > 0 ? extent : 1));
    SetText(txtScrollIncrement, std::to_string(styles.number("scrollDelta")));
    int layout = styles.number("scrollLayout");
    // A stored layout outside the list's positions leaves the list without a choice.
    Select(cmbScrollLayout, layout >= 0 && layout < cmbScrollLayout->count() ? layout : -1);
    scrollingSwitched();
}

void ChartStyles::scrollingSwitched() {
    bool on = chkScrollEnable->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{txtScrollOrigin, txtScrollExtent, txtScrollIncrement, cmbScrollLayout})
        field->setEnabled(on);
    markChanged();
}

ChartStyles::Scrolling ChartStyles::checkedScrolling() const {
    auto strict = [](const QLineEdit* box, const char* field) {
        std::string text = TextOf(box);
        // Unlike the axis numbers, which go through SafeDouble and SafeInt, a wrong entry here
        // stops the whole write. The text 40000, for example, is above 32767 and raises the error
        // with the field's name in it.
        std::optional<int16_t> value = MiscModule::StrictInt16(text);
        if (!value)
            throw DtcError(ErrTypeMismatch,
                           std::string("Scrolling ") + field + " \"" + text +
                               "\" is no whole number from -32768 to 32767; nothing was written",
                           "ChartStyles");
        return *value;
    };
    // The boxes are read from left to right, so with several wrong entries the error names the
    // first.
    return {strict(txtScrollOrigin, "Origin"), strict(txtScrollExtent, "Extent"), strict(txtScrollIncrement, "Delta")};
}

void ChartStyles::writeScrolling(const Scrolling& values) {
    chart::ChartStyles& styles = chart()->getStyles();
    if (chkScrollEnable->isChecked()) {
        styles.set("scrollOrigin", static_cast<int>(values.origin));
        styles.set("scrollExtent", static_cast<int>(values.extent));
        styles.set("scrollDelta", static_cast<int>(values.delta));
        // The layout is stored as a position in the list, or as -1 when the text matches no entry.
        styles.set("scrollLayout", cmbScrollLayout->findText(cmbScrollLayout->currentText(), Qt::MatchExactly));
    } else {
        // This is what loadScrolling() reads as off. Origin, delta and layout keep their values in
        // the styles.
        styles.set("scrollExtent", -1);
    }
    chart()->getDiagram()->doLayout();
    chart()->getDiagram()->Validate();
}

// --- The whole page --------------------------------------------------------------------------

void ChartStyles::pieChosen(QComboBox* list) {
    const bool style = list == cmbPieStyle;
    std::optional<int> code = ReadLookupList(list, *chart(), style ? "PIESTYLE" : "PIETYPE");
    // Setting the list to the code the chart already has, as load() does, is no edit; the page is
    // marked when the code differs.
    if (code && *code != chart()->getStyles().number(style ? "PieStyle" : "PieType")) markChanged();
}

void ChartStyles::load() {
    chart::ChartStyles& styles = chart()->getStyles();
    // The first visit starts with the first axis, and later ones keep the axis chosen before. The
    // blocked signal prevents a second loading of the same axis.
    if (cmbAxis->currentIndex() < 0) {
        QSignalBlocker once(cmbAxis);  // loaded just below
        cmbAxis->setCurrentIndex(0);
    }
    loadAxis();
    loadScrolling();
    fillSeriesLists();
    if (lstSeries->count() > 0) lstSeries->setCurrentRow(0);
    (styles.number("tipStyle") == 0 ? rbTagAlways : rbTagOnClick)->setChecked(true);
    cbShowSelectedRow->setChecked(styles.boolean("bShowSelected"));
    FillLookupList(cmbPieStyle, *chart(), "PIESTYLE", styles.number("PieStyle"));
    FillLookupList(cmbPieType, *chart(), "PIETYPE", styles.number("PieType"));
}

void ChartStyles::apply() {
    // The local name hides the method, hence the this-> in the call.
    ChartDTC* chart = this->chart();
    chart::ChartStyles& styles = chart->getStyles();
    // Every box is checked before anything is written, so that a wrong one leaves the chart as
    // it was and the page still changed.
    Scrolling scrolling = chkScrollEnable->isChecked() ? checkedScrolling() : Scrolling{0, -1, 0};

    // Nothing above has changed the chart, so an error from checkedScrolling() leaves it
    // untouched. When scrolling is off the boxes are not checked, and writeScrolling() does not
    // use the values it gets.
    writeAxis();
    chart->Refresh();
    setChanged(false);
    cmbAxis->setEnabled(true);
    writeScrolling(scrolling);
    writeSeries();
    styles.set("tipStyle", rbTagAlways->isChecked() ? 0 : 1);
    styles.set("bShowSelected", cbShowSelectedRow->isChecked());
    // A list without a choice (the chart's code is in no entry) leaves its member as it is.
    if (std::optional<int> code = ReadLookupList(cmbPieStyle, *chart, "PIESTYLE")) styles.set("PieStyle", *code);
    if (std::optional<int> code = ReadLookupList(cmbPieType, *chart, "PIETYPE")) styles.set("PieType", *code);
    // Needed here as well, since writeSeries() returns before clearing the mark when no series is
    // selected.
    setChanged(false);
}

} // namespace pv::pages
