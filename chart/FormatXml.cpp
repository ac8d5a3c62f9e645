/*
 * Both public functions end in one scan that puts backslashes before template references; only the
 * document one escapes its text first and leaves one reference live.
 */
#include "chart/FormatXml.h"

#include "base/TextUtil.h"

namespace pv::chart {

namespace {

// A backslash before every "$(" and "#(", except inside `live`, which the template is to fill in.
std::string Inert(std::string_view text, std::string_view live) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (!live.empty() && text.compare(i, live.size(), live) == 0) {
            out += live;
            i += live.size() - 1;
            continue;
        }
        if ((text[i] == '$' || text[i] == '#') && i + 1 < text.size() && text[i + 1] == '(') out += '\\';
        out += text[i];
    }
    return out;
}

} // namespace

// Escaping has to come first: the live reference is searched for with its quotes already written
// as &quot;, and the backslashes added by Inert must not become &#92;.
std::string FormatXmlForRuntime(std::string_view text) {
    std::string escaped = EscapeEach(text, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"},
                                            {'\'', "&#39;"}, {'\\', "&#92;"}, {'\r', "&#13;"}, {'\n', "&#10;"}});
    return Inert(escaped, "BackgroundImage=&quot;$(BGIMAGE)&quot;");
}

std::string InertForTemplates(std::string_view html) { return Inert(html, {}); }

} // namespace pv::chart
