#pragma once
// The engine's debugger hook with a window: each stop loads the one "Debugger" window, shows it
// modally and answers with its Step, which lives here from one stop to the next.

#include "engine/TemplateDebugger.h"

#include <memory>

namespace pv {
class MessageBoxes;
}

namespace pv::ui {

class DebuggerHook : public TemplateDebugger {
  public:
    // `boxesWhileOpen`, when given, shows the messages of the window's own evaluations instead
    // of the boxes in use (a command prints its messages, but the author is at the window).
    explicit DebuggerHook(std::shared_ptr<MessageBoxes> boxesWhileOpen = nullptr);

    // While the window is open the answer is "do not step" without a second window: Show on a
    // "#HALT" line would otherwise open the window inside itself.
    bool ShowFor(const DictionaryRef& args, const std::string& line) override;

    bool Step = false;

  private:
    std::shared_ptr<MessageBoxes> boxesWhileOpen_;
    bool open_ = false;
};

} // namespace pv::ui
