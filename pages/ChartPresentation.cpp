/*
 * Keeps the chart's presentation settings in the page's fields and shows their effect on a preview
 * engine before the chart itself is touched. load() copies the chart's styles into the fields and
 * gives the preview the chart's style with sample data. An edit passes through edited(), which
 * writes the fields to the preview, while apply() sends the same fields through the same writeTo()
 * to the chart's engine.
 */
#include "pages/ChartPresentation.h"

#include "base/MiscModule.h"
#include "chart/ChartApplet.h"
#include "chart/ChartStyles.h"
#include "chart/StyleValue.h"
#include "controls/ChartDTC.h"
#include "engine/IniModule.h"
#include "pages/EnginePicture.h"
#include "platform/Component.h"
#include "ui/ValueWidgets.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace pv::pages {

using namespace pv::ui;

ChartPresentation::ChartPresentation(PageForm form, QWidget* parent) : ChartPage("Chart Presentation", form, parent) {
    setObjectName(isTabForm() ? "AlChartPresentation" : "ChartPresentation");
    // The preview: an engine of the page's own, prepared as the chart control prepares its own.
    auto engine = ComponentFactory::CreateAs<chart::ChartApplet>(chart::ChartApplet::ClassId);
    IniModule::LoadEngineResources(*engine);
    preview_ = new EnginePicture(engine, this);
    preview_->setObjectName("ctlChartApplet");
    // The order matters: build() places preview_ in the layout, and connectHandlers() needs the
    // fields that build() creates.
    build();
    connectHandlers();
}

ChartPresentation::~ChartPresentation() = default;

// Serves both the preview and the chart, so a setting added here reaches both. It needs its
// counterpart in load(), or the page would overwrite the chart's value with the field's initial
// state.
void ChartPresentation::writeTo(chart::ChartApplet& engine) const {
    chart::ChartStyles& styles = engine.getStyles();
    styles.set("bIsRotated", cbIsRotated->isChecked());
    styles.set("bIs3D", cbIs3D->isChecked());
    styles.set("bShowZLabels", cbShowZLabels->isChecked());
    styles.set("bShowMarker", chkShowDataPoints->isChecked());
    styles.set("bIsZGridVisible", cbZGridVisible->isChecked());
    styles.set("bShowYTitle", cbShowYTitle->isChecked());
    styles.set("bShowXTitle", cbShowXTitle->isChecked());
    styles.set("Reverse", reverse_.code());
    styles.set("LabelStyle", labelStyle_.code());
    styles.set("paintStyle", paintStyle_.code());
    styles.set("placeStyle", placeStyle_.code());
    styles.set("curveStyle", curveStyle_.code());
    styles.set("Thickness", static_cast<int>(MiscModule::SafeInt(TextOf(txtThickness))));
    styles.set("markerSize", static_cast<int>(MiscModule::SafeInt(TextOf(txtPointSize))));
    styles.zExtent()->set("x", depthX_);
    styles.zExtent()->set("Y", depthY_);
    engine.Refresh();
}

// Hides the inherited edited() that returns the control; chart() still calls that one, because it
// is compiled within ChartPage.
void ChartPresentation::edited() {
    if (loading_.loading()) return;
    writeTo(preview_->engine());
    preview_->refresh();
    markChanged();
}

void ChartPresentation::moveDepth(double dx, double dy) {
    // Both bounds hold on every press, whatever the offsets were loaded as.
    depthX_ = std::clamp(depthX_ + dx, -DepthLimit, DepthLimit);
    // With depthX_ loaded as 2, even an upward press, where dx is 0, brings it to 0.75; 0.73 plus
    // a step of 0.05 ends at 0.75 too.
    depthY_ = std::clamp(depthY_ + dy, -DepthLimit, DepthLimit);
    edited();
}

void ChartPresentation::load() {
    chart::ChartStyles& styles = chart()->getStyles();
    {
        // Checking a box or setting a text fires the change handlers. While this is held, edited()
        // returns at once, so that half-loaded fields neither reach the preview nor mark the page.
        auto quiet = loading_.hold();
        cbIsRotated->setChecked(styles.boolean("bIsRotated"));
        cbIs3D->setChecked(styles.boolean("bIs3D"));
        cbShowZLabels->setChecked(styles.boolean("bShowZLabels"));
        cbZGridVisible->setChecked(styles.boolean("bIsZGridVisible"));
        chkShowDataPoints->setChecked(styles.boolean("bShowMarker"));
        reverse_.choose(styles.number("Reverse"));
        labelStyle_.choose(styles.number("LabelStyle"));
        cbShowXTitle->setChecked(styles.boolean("bShowXTitle"));
        cbShowYTitle->setChecked(styles.boolean("bShowYTitle"));
        paintStyle_.choose(styles.number("paintStyle"));
        placeStyle_.choose(styles.number("placeStyle"));
        curveStyle_.choose(styles.number("curveStyle"));
        SetText(txtThickness, std::to_string(styles.number("Thickness")));
        SetText(txtPointSize, std::to_string(styles.number("markerSize")));
        depthX_ = styles.zExtent()->real("x");
        depthY_ = styles.zExtent()->real("Y");
    }
    chart::ChartApplet& preview = preview_->engine();
    preview.setXmlStyle(chart()->getDiagram()->xmlStyle());
    preview.setXmlContents(SampleData);
    preview.Refresh();
    preview_->refresh();
}

void ChartPresentation::apply() {
    writeTo(*chart()->getDiagram());
    setChanged(false);
    chart()->Refresh();
}

} // namespace pv::pages
