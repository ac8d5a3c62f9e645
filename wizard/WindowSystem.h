#pragma once
// Starting the window system without Qt's abort: when there is no display, or the platform
// cannot start, the wizard says so on standard error and exits 1, as a program that cannot do
// its work does.

#include <string>

namespace pv::wizard {

// Why no window can be shown, asked before the application is made: no platform named
// (QT_QPA_PLATFORM) and no display to connect to (DISPLAY, WAYLAND_DISPLAY). Empty when there
// may be one.
std::string MissingDisplay();

// While it lives, a window system that fails to start ends the program with exit status 1 and a
// message on standard error instead of an abort; the previous message handling returns after.
class WindowSystemStart {
public:
    WindowSystemStart();
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart&) = delete;
    WindowSystemStart& operator=(const WindowSystemStart&) = delete;
};

// What the wizard prints after its reason when it cannot show its window.
inline constexpr const char* WithoutAWindow = "Use --batch to run the wizard without a window.";

} // namespace pv::wizard
