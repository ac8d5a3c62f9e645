#pragma once
// STUB: to be written.

#include "pages/PropertyPage.h"

namespace pv::pages {

class SnippetProperties : public PropertyPage {
    Q_OBJECT
public:
    explicit SnippetProperties(QWidget* parent = nullptr);

protected:
    bool editsControl(DesignTimeControl& control) const override;
    void load() override {}
    void apply() override {}
};

} // namespace pv::pages
