#pragma once
// A page that edits a chart control: the edited control, checked once to be a chart.

#include "pages/PropertyPage.h"

namespace pv::pages {

class ChartPage : public PropertyPage {
    Q_OBJECT
public:
    using PropertyPage::PropertyPage;

protected:
    // The chart edited; loading and writing run only when there is one.
    ChartDTC* chart() const;
    bool editsControl(DesignTimeControl& control) const override;
};

} // namespace pv::pages
