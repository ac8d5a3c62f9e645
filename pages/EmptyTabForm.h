#pragma once
// A tab of the tabbed editor whose page is still to come: an empty form that loads and writes nothing.

#include "pages/PropertyPage.h"

namespace pv::pages {

class EmptyTabForm : public PropertyPage {
    Q_OBJECT
public:
    EmptyTabForm(const QString& caption, const QString& name, QWidget* parent = nullptr)
        : PropertyPage(caption, PageForm::TabForm, parent) {
        setObjectName(name);
    }

protected:
    bool editsControl(DesignTimeControl&) const override { return true; }
    void load() override {}
    void apply() override { setChanged(false); }
};

} // namespace pv::pages
