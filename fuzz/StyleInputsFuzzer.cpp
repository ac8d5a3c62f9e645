// Feeds arbitrary bytes to the readers of what an author types for a chart's look: a style
// member's path and value (the command line's --style), a number or date pattern, and a
// customizer entry. Each takes the text or refuses it with the library's error; a value set is
// listed again as it reads.

#include "base/DtcError.h"
#include "chart/ChartStyles.h"
#include "chart/LocaleFormatting.h"
#include "chart/StylePath.h"
#include "controls/EditorSpec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace pv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // PATH, a line break, VALUE.
    size_t line = text.find('\n');
    std::string_view path = text.substr(0, line), value = line == std::string_view::npos ? "" : text.substr(line + 1);
    chart::ChartStyles styles;
    try {
        chart::SetStyleMember(styles, path, value);
    } catch (const DtcError& e) {
        if (e.number() != ErrNoSuchProperty && e.number() != ErrInvalidPropertyValue) std::abort();
    }
    // What page get --styles lists, given back with --style, makes the same look.
    const auto listed = chart::ChangedStyleMembers(styles);
    chart::ChartStyles again;
    for (const auto& [member, shown] : listed) chart::SetStyleMember(again, member, shown);
    if (chart::ChangedStyleMembers(again) != listed) std::abort();

    const std::string whole(text);
    chart::PatternLayout(whole);
    chart::DatePattern(whole);
    ParseEditorSpec(whole);
    return 0;
}
