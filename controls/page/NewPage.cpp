#include "controls/page/NewPage.h"

#include "base/Charsets.h"
#include "base/Cp1252.h"
#include "base/TextUtil.h"
#include "controls/page/PageCharset.h"

#include <algorithm>
#include <cstdlib>

namespace pv::page {

namespace {

// Pictures keep within a phone's width, except those with an image map, whose areas would
// no longer lie over their values; the browser run-time fits its charts itself. Snippets get their
// labels, a picture's caption wraps at its width, and its data table is for screen readers only.
const char* const StyleSheet = R"(:root { color-scheme: light dark; }
html { background: Canvas; color: CanvasText; }
body { font: 1rem/1.5 system-ui, sans-serif; margin: 0 auto; max-width: 48rem; padding: 1rem; }
h1 { font-size: 1.6rem; line-height: 1.25; }
img:not([usemap]) { max-width: 100%; height: auto; }
.pv-chart { margin: 1rem 0; }
.pv-button { margin: 0 0.5rem 1rem 0; }
.pv-data { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0; border: 0; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; }
.pv-figure { display: table; }
.pv-figure > figcaption { display: table-caption; caption-side: bottom; }
.pv-nav { margin-top: 1.5rem; padding-top: 0.5rem; border-top: 1px solid #8888; font-size: 0.9rem; }
.pv-copyright, .pv-modified { font-size: 0.8rem; opacity: 0.75; }
.pv-clock, .pv-countdown { display: block; margin: 0.5rem 0; }
.pv-clock::before { content: "Local time: "; }
.pv-countdown::before { content: "Countdown: "; }
)";

// The title for the markup; a numeric reference stays one, since the system's text writes the
// characters windows-1252 lacks as references.
std::string escapedTitle(std::string_view title) {
    std::string shown;
    for (size_t at = 0; at < title.size(); ++at) {
        char c = title[at];
        if (c == '&' && !chart::ReferenceAt(title, at)) shown += "&amp;";
        else if (c == '<') shown += "&lt;";
        else if (c == '>') shown += "&gt;";
        else shown += c;
    }
    return shown;
}

} // namespace

std::string NewPageText(const std::string& path, const std::string& title, const std::string& language) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    std::string shown = escapedTitle(title.empty() ? name.substr(0, name.find('.')) : title);
    std::string lang = language.empty() ? DefaultPageLanguage() : language;
    if (!IsLanguageTag(lang)) lang = "en";
    std::string page = std::string("<!DOCTYPE html>\n<html lang=\"") + lang + "\">\n<head>\n<meta charset=\"utf-8\">\n" +
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +  //
                       "<title>" + shown + "</title>\n" +
                       "<link rel=\"icon\" href=\"data:,\">\n" +  // no request for a missing icon
                       "<style>\n" + StyleSheet + "</style>\n" +
                       "<script src=\"plotvane/plotvane.js\" defer></script>\n" +
                       "</head>\n<body>\n<main>\n<h1>" + shown + "</h1>\n</main>\n</body>\n</html>\n";
    CharsetEncoder utf8(Utf8Charset);
    return SystemTextToPage(page, utf8);
}

bool IsLanguageTag(std::string_view tag) {
    // BCP 47's shape: a primary language of 2 to 8 letters, then subtags of 1 to 8 letters or digits.
    size_t at = 0;
    for (bool primary = true; at <= tag.size(); primary = false) {
        size_t end = tag.find('-', at);
        if (end == std::string_view::npos) end = tag.size();
        std::string_view part = tag.substr(at, end - at);
        if (part.empty() || part.size() > 8 || (primary && part.size() < 2)) return false;
        for (char c : part)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (!primary && c >= '0' && c <= '9'))) return false;
        at = end + 1;
    }
    return true;
}

std::string DefaultPageLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        // "de_CH.UTF-8@euro": the language and the region, as a tag "de-CH".
        std::string locale(value);
        locale = locale.substr(0, locale.find_first_of(".@"));
        std::replace(locale.begin(), locale.end(), '_', '-');
        return IsLanguageTag(locale) && locale != "C" && locale != "POSIX" ? locale : "en";
    }
    return "en";
}

namespace {

// The place of the closing tag in lower-case text, or npos.
size_t closingTag(std::string_view lower, std::string_view tag) { return lower.rfind(tag); }

} // namespace

size_t ControlInsertionPoint(std::string_view page) {
    std::string lower = AsciiLower(page);
    for (std::string_view tag : {"</main>", "</body>"})
        if (size_t at = closingTag(lower, tag); at != std::string::npos) return at;
    return page.size();
}

std::pair<size_t, size_t> ControlInsertionPoint(const std::vector<std::string>& pieces) {
    std::vector<std::string> lower;
    for (const std::string& piece : pieces) lower.push_back(AsciiLower(piece));
    for (std::string_view tag : {"</main>", "</body>"}) {
        for (size_t i = pieces.size(); i-- > 0;) {
            size_t at = closingTag(lower[i], tag);
            if (at != std::string::npos) return {i, at};
        }
    }
    return {pieces.size() - 1, pieces.back().size()};
}

} // namespace pv::page
