#pragma once
// STUB: to be written.

#include "pages/PropertyPage.h"

namespace pv::pages {

class StandardColorPage : public PropertyPage {
    Q_OBJECT
public:
    explicit StandardColorPage(QWidget* parent = nullptr);

protected:
    bool editsControl(DesignTimeControl& control) const override;
    void load() override {}
    void apply() override {}
};

} // namespace pv::pages
