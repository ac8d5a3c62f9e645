#pragma once
// The "Advanced" page: a customizer filling the page, built from the chart's advanced spec
// section, for every custom property the template file offers. One class for the property page
// `Custom` and the tabbed editor's form `AlCustom`; the page is the customizer's container.

#include "pages/ChartPage.h"
#include "pages/PageContainer.h"

namespace pv::pages {

class CustomizerControl;

class Custom : public ChartPage, public PageContainer {
    Q_OBJECT
public:
    explicit Custom(PageForm form = PageForm::PropertyPage, QWidget* parent = nullptr);

    CustomizerControl& customizer() const { return *customizer_; }
    void RaiseChangedEvent() override { markChanged(); }
    QSize sizeHint() const override;

protected:
    void load() override;
    void apply() override;
    ChartDTC* containedChart() const override { return chart(); }

private:
    CustomizerControl* customizer_;
};

class AlCustom : public Custom {
    Q_OBJECT
public:
    explicit AlCustom(QWidget* parent = nullptr) : Custom(PageForm::TabForm, parent) {}
};

} // namespace pv::pages
