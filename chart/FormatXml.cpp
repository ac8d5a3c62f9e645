#include "chart/FormatXml.h"

#include "base/TextUtil.h"

namespace pv::chart {

std::string FormatXmlForRuntime(std::string_view text) {
    static const std::string_view live = "BackgroundImage=&quot;$(BGIMAGE)&quot;";
    std::string escaped = EscapeEach(text, {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"},
                                            {'\'', "&#39;"}, {'\\', "&#92;"}, {'\r', "&#13;"}, {'\n', "&#10;"}});
    std::string out;
    out.reserve(escaped.size() + 16);
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped.compare(i, live.size(), live) == 0) {
            out += live;
            i += live.size() - 1;
            continue;
        }
        if ((escaped[i] == '$' || escaped[i] == '#') && i + 1 < escaped.size() && escaped[i + 1] == '(') out += '\\';
        out += escaped[i];
    }
    return out;
}

} // namespace pv::chart
