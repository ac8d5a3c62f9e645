#pragma once
// Property pages by the names the controls declare them under.

#include "pages/PropertyPage.h"

#include <memory>
#include <string>

namespace pv::pages {

// Nothing for a page that does not exist yet.
std::unique_ptr<PropertyPage> CreatePropertyPage(const std::string& name);

} // namespace pv::pages
