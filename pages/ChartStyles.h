#pragma once
// The chart's axes (one at a time), the look of each data series (one at a time), data
// scrolling, tips, showing the selected row only, and the pie's style and type. One class for the
// property page "Chart Styles" and the tabbed editor's form `AlChartStyles`.
//
// Axis and series edits stay with the axis and the series shown: most axis edits lock the axis
// list, every series edit the series list, until the page is written.

#include "pages/ChartPage.h"
#include "pages/PageParts.h"

#include <cstdint>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pv::chart {
class AxisStyle;
}

namespace pv::pages {

class ChartStyles : public ChartPage {
    Q_OBJECT
public:
    explicit ChartStyles(PageForm form = PageForm::PropertyPage, QWidget* parent = nullptr);

    // The series shapes and markers the lists offer after "Default" (-1), with their codes.
    static const std::vector<std::pair<const char*, int>>& Shapes();
    static const std::vector<std::pair<const char*, int>>& Markers();

protected:
    void load() override;
    void apply() override;

private:
    // The form (ChartStylesForm.cpp).
    void build();
    QGroupBox* buildScale();
    QGroupBox* buildSeries();
    QGroupBox* buildScrolling();
    void connectHandlers();

    // The axis shown: 0 primary Y, 1 secondary Y, 2 X.
    void loadAxis();
    void writeAxis();
    // Run by an edit (no argument) or with the changed flag to leave.
    void scaleRules(std::optional<bool> changedTo = std::nullopt);

    // The series shown.
    void fillSeriesLists();
    void loadSeries();
    void writeSeries();
    void seriesEdited();
    void showSwatch(int32_t color, bool ownColor);
    void chooseColor();
    void resetColor();
    // Writes -1 to a code of the series at once, and shows what the series then holds.
    void resetCode(QComboBox* list, const char* member, const std::vector<std::pair<const char*, int>>& entries);

    void loadScrolling();
    void scrollingSwitched();
    // The three boxes as the engine takes them; throws DtcError naming the first that is no
    // whole number from -32768 to 32767.
    struct Scrolling {
        int16_t origin, extent, delta;
    };
    Scrolling checkedScrolling() const;
    void writeScrolling(const Scrolling& values);

    int selectedSeries() const;
    // Marks the page changed when the list's code differs from the styles' member.
    void pieChosen(QComboBox* list);

    QComboBox* cmbAxis;
    QCheckBox* chkAxisVisible;
    QLineEdit* txtLabelTitle;
    QRadioButton* rbGroup;
    QRadioButton* rbValue;
    QRadioButton* rbNormal;
    QRadioButton* rbLogarithmic;
    QRadioButton* rbArithmetic;
    QRadioButton* rbGeometric;
    QLineEdit* txtBase;
    QCheckBox* chkIsAbsolute;
    QLineEdit* txtScaleMin;
    QLineEdit* txtScaleMax;
    QLineEdit* txtLabelCount;
    QCheckBox* cbxMultiLineLabels;

    QListWidget* lstSeries;
    QPushButton* lblColor;
    QPushButton* cmdResetColor;
    QComboBox* cmdShape;
    QPushButton* cmdResetShape;
    QComboBox* cmdPoint;
    QPushButton* cmdResetPoint;
    QCheckBox* chkIsSecondYAxis;
    QCheckBox* chkForceBreak;

    QCheckBox* chkScrollEnable;
    QLineEdit* txtScrollOrigin;
    QLineEdit* txtScrollExtent;
    QLineEdit* txtScrollIncrement;
    QComboBox* cmbScrollLayout;

    QRadioButton* rbTagAlways;
    QRadioButton* rbTagOnClick;
    QCheckBox* cbShowSelectedRow;
    QComboBox* cmbPieStyle;
    QComboBox* cmbPieType;

    // The axis the "Scale" frame shows; none before the first load.
    std::shared_ptr<chart::AxisStyle> axis_;
    // Quiet until the first axis has been loaded, and while an axis loads or the rules run.
    LoadingGuard scaleGuard_{true};
    // The colour the swatch shows and whether its caption says " Default".
    int32_t swatchColor_ = 0;
    // How many series the list was filled for (-1: not yet).
    int seriesFilled_ = -1;
};

// The tabbed editor's form of the page.
class AlChartStyles : public ChartStyles {
    Q_OBJECT
public:
    explicit AlChartStyles(QWidget* parent = nullptr) : ChartStyles(PageForm::TabForm, parent) {}
};

} // namespace pv::pages
