/*
 * Sorts a spec section's variables by their keys and measures messages in rows, for
 * CustomizerControl's layout.
 */
#include "pages/CustomizerSpec.h"

#include <cmath>

namespace pv::pages {

SpecKind KindOfSpecKey(const std::string& key) {
    if (key.find("_MESSAGESPEC") != std::string::npos) return SpecKind::Message;
    if (key.find("_DIVIDERSPEC") != std::string::npos) return SpecKind::Divider;
    if (key.find("_SPEC") != std::string::npos) return SpecKind::Editor;
    if (key == "_COMMENT") return SpecKind::Comment;
    return SpecKind::None;
}

// "LINE_WIDTH_SPEC" gives "LINE"; a key without "_" comes back whole, and one that starts with it
// gives an empty name.
std::string SpecVariable(const std::string& key) { return key.substr(0, key.find('_')); }


int MessageRows(int heightTwips) {
    return static_cast<int>(std::nearbyint(0.4 + heightTwips / 300.0));  // the default rounding: halves to even
}

} // namespace pv::pages
