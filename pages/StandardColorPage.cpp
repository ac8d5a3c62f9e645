#include "pages/StandardColorPage.h"

#include "controls/ChartDTC.h"

namespace pv::pages {

StandardColorPage::StandardColorPage(QWidget* parent) : PropertyPage("Color", parent) { setObjectName("StandardColorPage"); }

bool StandardColorPage::editsControl(DesignTimeControl& control) const { return dynamic_cast<ChartDTC*>(&control); }

} // namespace pv::pages
