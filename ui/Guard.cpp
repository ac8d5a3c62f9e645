/*
 * Runs the work, shows a std::exception as an error box and swallows other exceptions, so that
 * none reaches the caller.
 */
#include "ui/Guard.h"

#include "controls/DesignTimeControl.h"
#include "platform/MessageBoxes.h"

#include <exception>

namespace pv::ui {

bool Guarded(const std::function<void()>& work, const std::string& source) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        // Showing the box may throw too.
        try {
            messageBoxes().show("", ErrorMessageText(e, source), MsgIcon::None, MsgButtons::OK);
        } catch (...) {
        }
    } catch (...) {
    }
    return false;
}

} // namespace pv::ui
