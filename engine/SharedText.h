#pragma once
// A text and what keeps it alive. A section's text is often one stretch of the template file it
// was read from: it is then used where it lies, with the file's bytes as its owner, instead of
// being copied out line by line.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace pv {

struct SharedText {
    std::shared_ptr<const void> owner;
    std::string_view text;

    // A text that owns its bytes.
    static SharedText Own(std::string text) {
        auto owned = std::make_shared<const std::string>(std::move(text));
        std::string_view view(*owned);
        return {std::move(owned), view};
    }
};

} // namespace pv
