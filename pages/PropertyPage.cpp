#include "pages/PropertyPage.h"

#include "controls/DesignTimeControl.h"

namespace pv::pages {

PropertyPage::PropertyPage(QString caption, QWidget* parent) : QWidget(parent), caption_(std::move(caption)) {}

DesignTimeControl* PropertyPage::edited() const {
    if (selected_.empty() || !selected_.front()) return nullptr;
    return editsControl(*selected_.front()) ? selected_.front() : nullptr;
}

void PropertyPage::SelectionChanged() {
    if (edited()) load();
}

void PropertyPage::ApplyChanges() {
    if (edited()) apply();
}

void PropertyPage::setChanged(bool changed) {
    changed_ = changed;
    emit changedFlagSet(changed);
}

} // namespace pv::pages
