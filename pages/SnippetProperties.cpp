#include "pages/SnippetProperties.h"

#include "controls/SnippetDTC.h"

namespace pv::pages {

SnippetProperties::SnippetProperties(QWidget* parent) : PropertyPage("Snippet", parent) { setObjectName("SnippetProperties"); }

bool SnippetProperties::editsControl(DesignTimeControl& control) const { return dynamic_cast<SnippetDTC*>(&control); }

} // namespace pv::pages
