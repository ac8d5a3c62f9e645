/*
 * Lays one form out edge to edge inside a property page and passes it the page's chart.
 */
#include "pages/FormPage.h"

#include <QVBoxLayout>

namespace pv::pages {

FormPage::FormPage(const QString& caption, const char* name, PropertyPage* form, QWidget* parent)
    : ChartPage(caption, PageForm::PropertyPage, parent), form_(form) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    form_->setParent(this);
    layout->addWidget(form_);
}

QSize FormPage::sizeHint() const { return form_->sizeHint(); }

void FormPage::loadForm() {
    // Comes first, as the form loads from this chart.
    form_->aChartDTC = chart();
    form_->SelectionChanged();
}

} // namespace pv::pages
