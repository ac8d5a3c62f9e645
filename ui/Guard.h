#pragma once
// Where Qt calls into the system (slots, event handlers, dialogs' buttons), no error may pass back
// into Qt, which would end the program. The library's error is shown to the author as the
// "Error(" message box instead.

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace pv::ui {

// Runs the work; an error is shown (source names the form when the error has none) and gives false.
bool Guarded(const std::function<void()>& work, const std::string& source);

// A slot that runs `handler` guarded: connect(widget, &Signal, this, Guard("Form", [this] {...})).
// The handler takes the signal's arguments, or none.
template <class Handler> auto Guard(std::string source, Handler handler) {
    return [source = std::move(source), handler = std::move(handler)](const auto&... args) {
        Guarded(
            [&] {
                if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                    handler(args...);
                else
                    handler();
            },
            source);
    };
}

} // namespace pv::ui
