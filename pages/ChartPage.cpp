/*
 * The dynamic_cast in editsControl() is the check that the unchecked static_cast in chart() relies
 * on.
 */
#include "pages/ChartPage.h"

#include "controls/ChartDTC.h"

namespace pv::pages {

ChartDTC* ChartPage::chart() const { return static_cast<ChartDTC*>(edited()); }

bool ChartPage::editsControl(DesignTimeControl& control) const { return dynamic_cast<ChartDTC*>(&control) != nullptr; }

} // namespace pv::pages
