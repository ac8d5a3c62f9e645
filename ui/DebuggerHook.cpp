/*
 * Opens a modal debugger window at a stop, swaps the thread's message boxes meanwhile, and carries
 * Step from one window to the next.
 */
#include "ui/DebuggerHook.h"

#include "platform/MessageBoxes.h"
#include "ui/Debugger.h"

#include <QApplication>
#include <QThread>

namespace pv::ui {

DebuggerHook::DebuggerHook(std::shared_ptr<MessageBoxes> boxesWhileOpen)
    : boxesWhileOpen_(std::move(boxesWhileOpen)) {}

bool DebuggerHook::ShowFor(const DictionaryRef& args, const std::string& line) {
    // Windows live on the application's thread; a run elsewhere (pages rendered side by side) runs on.
    if (open_ || !qApp || QThread::currentThread() != qApp->thread()) return false;
    open_ = true;
    std::shared_ptr<MessageBoxes> previousBoxes;
    if (boxesWhileOpen_) previousBoxes = setThreadMessageBoxes(boxesWhileOpen_);
    // Declared before the window and so destroyed after it, even when an exception passes. The
    // flag decides about restoring, so null boxes can be put back too.
    struct Reset {
        DebuggerHook& hook;
        bool restoreBoxes;
        std::shared_ptr<MessageBoxes> boxes;
        ~Reset() {
            hook.open_ = false;
            if (restoreBoxes) setThreadMessageBoxes(boxes);
        }
    } reset{*this, boxesWhileOpen_ != nullptr, previousBoxes};

    Debugger window(QApplication::activeWindow());
    window.Args = args;
    window.Step = Step;
    window.Load(line);
    window.exec();
    Step = window.Step;
    return Step;
}

} // namespace pv::ui
