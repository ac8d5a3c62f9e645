#include "pages/Custom.h"

#include "controls/ChartDTC.h"
#include "engine/IniSection.h"
#include "pages/CustomizerControl.h"

#include <QVBoxLayout>

namespace pv::pages {

Custom::Custom(PageForm form, QWidget* parent) : ChartPage("Advanced", form, parent) {
    setObjectName(isTabForm() ? "AlCustom" : "Custom");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    customizer_ = new CustomizerControl(this);
    layout->addWidget(customizer_);
}

QSize Custom::sizeHint() const { return QSize(560, 380); }

void Custom::load() {
    ChartDTC* chart = this->chart();
    customizer_->loadWindowSpec(std::make_shared<IniSection>(), chart->templateFile(), chart->advancedSpecSection(),
                                chart->CustomProperties().get());
    // The form is built once; each load shows the chart's values as they are now, so that writing
    // it back cannot undo what another page set since.
    customizer_->Discard();
    setChanged(false);
}

void Custom::apply() {
    customizer_->Accept();
    chart()->FireCustomPropertyChange();
    setChanged(false);
}

} // namespace pv::pages
