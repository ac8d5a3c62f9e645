/*
 * Escapes a text for XML and puts a backslash before each "$(" and "#(" so that it is not a plain
 * reference, except for one exact attribute, which passes through as it is.
 */
#include "platform/chart/FormatXml.h"

namespace pv::chart {

std::string FormatXmlForRuntime(std::string_view text) {
    static const std::string_view live = "BackgroundImage=&quot;$(BGIMAGE)&quot;";
    std::string escaped;
    escaped.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        case '\\': escaped += "&#92;"; break;
        case '\r': escaped += "&#13;"; break;
        case '\n': escaped += "&#10;"; break;
        default: escaped += c;
        }
    }
    std::string out;
    out.reserve(escaped.size() + 16);
    for (size_t i = 0; i < escaped.size(); ++i) {
        // The search runs over the escaped text, which is why the pattern spells its quotes as
        // &quot;.
        if (escaped.compare(i, live.size(), live) == 0) {
            out += live;
            i += live.size() - 1;
            continue;
        }
        // Input backslashes are &#92; by now, so a backslash in the result is one added here:
        // a$(b) becomes a\$(b).
        if ((escaped[i] == '$' || escaped[i] == '#') && i + 1 < escaped.size() && escaped[i + 1] == '(') out += '\\';
        out += escaped[i];
    }
    return out;
}

} // namespace pv::chart
