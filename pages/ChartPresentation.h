#pragma once
// How the chart is drawn: rotation, 3D and reversed axes, axis titles and label placement, paint
// effect, how series are placed, curves, the Z axis, markers, line thickness and the depth of the
// 3D view, with a live preview: an engine instance of the page's own drawing a small sample in
// the page's settings at every edit, while the chart changes only when the page is written. One
// class for the property page "Chart Presentation" and the tabbed editor's form
// `AlChartPresentation`.

#include "pages/ChartPage.h"
#include "pages/PageParts.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;

namespace pv::chart {
class ChartApplet;
}

namespace pv::pages {

class EnginePicture;

class ChartPresentation : public ChartPage {
    Q_OBJECT
public:
    // The preview's data, a content document.
    static constexpr const char* SampleData =
        "<XML><ROWS>Row Title<ROW>A</><ROW>B</></><COLS>Column Title<COL>1</><COL>2</></><DATA>Data Title<VALUE>2</>"
        "<VALUE>4</><VALUE>5</><VALUE>10</></></>";
    // How far the depth offsets go either way, and by how much an arrow moves them.
    static constexpr double DepthLimit = 0.75, DepthStep = 0.05;

    explicit ChartPresentation(PageForm form = PageForm::PropertyPage, QWidget* parent = nullptr);
    ~ChartPresentation() override;

    // The depth offsets the page holds (zExtent x and Y).
    double depthX() const { return depthX_; }
    double depthY() const { return depthY_; }

protected:
    void load() override;
    void apply() override;

private:
    // The form (ChartPresentationForm.cpp).
    void build();
    QGroupBox* buildOptions(const char* caption, const char* name, const char* const (&names)[4],
                            const char* const (&captions)[4], CodedOptions& group);
    // A frame of two switches above a labelled row of four options.
    QGroupBox* buildSwitchesAndOptions(const char* caption, const char* name, QCheckBox* first, QCheckBox* second,
                                       const char* optionsLabel, const char* const (&names)[4],
                                       const char* const (&captions)[4], CodedOptions& group);
    QWidget* buildDepthArrows();
    void connectHandlers();

    void edited();
    void moveDepth(double dx, double dy);
    void writeTo(chart::ChartApplet& engine) const;

    QCheckBox* cbIsRotated;
    QCheckBox* cbIs3D;
    CodedOptions reverse_, labelStyle_, paintStyle_, placeStyle_, curveStyle_;
    QCheckBox* cbShowXTitle;
    QCheckBox* cbShowYTitle;
    QCheckBox* cbZGridVisible;
    QCheckBox* cbShowZLabels;
    QCheckBox* chkShowDataPoints;
    QLineEdit* txtPointSize;
    QLineEdit* txtThickness;
    QToolButton* cmdZU;
    QToolButton* cmdZD;
    QToolButton* cmdZL;
    QToolButton* cmdZR;
    EnginePicture* preview_;

    double depthX_ = 0, depthY_ = 0;
    LoadingGuard loading_;
};

// The tabbed editor's form of the page.
class AlChartPresentation : public ChartPresentation {
    Q_OBJECT
public:
    explicit AlChartPresentation(QWidget* parent = nullptr) : ChartPresentation(PageForm::TabForm, parent) {}
};

} // namespace pv::pages
