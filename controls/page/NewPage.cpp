#include "controls/page/NewPage.h"

#include "base/TextUtil.h"

namespace pv::page {

namespace {

// Pictures keep within a phone's width, except those with an image map, whose areas would
// no longer lie over their values; the browser run-time fits its charts itself. Snippets get their
// labels.
const char* const StyleSheet = R"(:root { color-scheme: light dark; }
body { font: 1rem/1.5 system-ui, sans-serif; margin: 0 auto; max-width: 48rem; padding: 1rem; }
h1 { font-size: 1.6rem; line-height: 1.25; }
img:not([usemap]) { max-width: 100%; height: auto; }
.pv-chart { margin: 1rem 0; }
.pv-button { margin: 0 0.5rem 1rem 0; }
.pv-nav { margin-top: 1.5rem; padding-top: 0.5rem; border-top: 1px solid #8888; font-size: 0.9rem; }
.pv-copyright, .pv-modified { font-size: 0.8rem; opacity: 0.75; }
.pv-clock, .pv-countdown { display: block; margin: 0.5rem 0; }
.pv-clock::before { content: "Local time: "; }
.pv-countdown::before { content: "Countdown: "; }
)";

} // namespace

std::string NewPageText(const std::string& path, const std::string& title) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::string shown = EscapeEach(title.empty() ? name.substr(0, name.find('.')) : title,
                                   {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}});
    return std::string("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"windows-1252\">\n") +
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +  //
           "<title>" + shown + "</title>\n" +
           "<link rel=\"icon\" href=\"data:,\">\n" +  // no request for a missing icon
           "<style>\n" + StyleSheet + "</style>\n" +
           "<script src=\"plotvane/plotvane.js\" defer></script>\n" +
           "</head>\n<body>\n<h1>" + shown + "</h1>\n</body>\n</html>\n";
}

} // namespace pv::page
