/*
 * Decides when a page may load or write: both calls first resolve the control through edited(),
 * and only then run the page's own load or apply.
 */
#include "pages/PropertyPage.h"

#include "controls/ChartDTC.h"

namespace pv::pages {

PropertyPage::PropertyPage(QString caption, PageForm form, QWidget* parent)
    : QWidget(parent), caption_(std::move(caption)), form_(form) {}

DesignTimeControl* PropertyPage::edited() const {
    DesignTimeControl* control = nullptr;
    if (isTabForm())
        control = aChartDTC;
    else if (!selected_.empty())
        control = selected_.front();
    return control && editsControl(*control) ? control : nullptr;
}

void PropertyPage::SelectionChanged() {
    if (!edited()) return;
    // Cleared before load(), so a mark set during loading stays.
    if (isTabForm() && clearsChangedOnLoad()) setChanged(false);
    load();
}

void PropertyPage::ApplyChanges() {
    if (!edited()) return;
    if (isTabForm() && !changed_) return;
    apply();
}

void PropertyPage::setChanged(bool changed) {
    changed_ = changed;
    emit changedFlagSet(changed);
}

} // namespace pv::pages
