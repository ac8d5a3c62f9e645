/*
 * Turns a page name into a new page that the caller owns. Names are compared exactly, case
 * included, and an unmatched one gives null, so the result must be tested before use. A caller
 * that hands the page to a Qt parent must release the pointer, or both may delete it.
 */
#include "pages/PageFactory.h"

#include "pages/ButtonProperties.h"
#include "pages/ChartPresentation.h"
#include "pages/ChartStyles.h"
#include "pages/Contents.h"
#include "pages/Custom.h"
#include "pages/Events.h"
#include "pages/Format.h"
#include "pages/SnippetProperties.h"
#include "pages/StandardColorPage.h"
#include "pages/Styles.h"
#include "pages/TableStyles.h"

namespace pv::pages {

std::unique_ptr<PropertyPage> CreatePropertyPage(const std::string& name) {
    if (name == "ButtonProperties") return std::make_unique<ButtonProperties>();
    if (name == "SnippetProperties") return std::make_unique<SnippetProperties>();
    if (name == "Styles") return std::make_unique<Styles>();
    if (name == "ChartStyles") return std::make_unique<ChartStyles>();
    if (name == "ChartPresentation") return std::make_unique<ChartPresentation>();
    if (name == "TableStyles") return std::make_unique<TableStyles>();
    if (name == "Format") return std::make_unique<Format>();
    if (name == "Events") return std::make_unique<Events>();
    if (name == "Custom") return std::make_unique<Custom>();
    if (name == "Contents") return std::make_unique<Contents>();
    // The one name that differs from its class, which is StandardColorPage.
    if (name == "StandardColor") return std::make_unique<StandardColorPage>();
    return nullptr;
}

} // namespace pv::pages
