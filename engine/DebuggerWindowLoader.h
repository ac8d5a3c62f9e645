#pragma once
// The template debugger's window for the command: it lives in the window library
// ("libPlotvaneUI.so"), which the command loads only when asked to debug, so that it neither
// links nor starts Qt otherwise.

#include "engine/TemplateDebugger.h"

#include <functional>
#include <string>

namespace pv {

// Why no window can be shown, or the empty text when one can: a display to connect to (DISPLAY,
// WAYLAND_DISPLAY), or a platform named in QT_QPA_PLATFORM that needs none ("offscreen", "vnc").
std::string MissingDisplay();

// Runs `work` with the window system started and the debugger window installed as the engine's
// hook, and returns what it returns; errors of `work` pass on. Throws DtcError when there is no
// display or the window library cannot be loaded. A window system that fails to start although
// a display is named ends the process with a message on standard error (it cannot go on).
int RunWithDebuggerWindow(const std::function<int()>& work);

// The window library's entry point: starts the window system unless it runs, then calls `run`
// with the hook to install for the runs it makes, and returns what `run` returns.
using DebuggerWindowRun = int (*)(TemplateDebugger* hook, void* context);
using DebuggerWindowEntry = int (*)(DebuggerWindowRun run, void* context);
inline constexpr const char* DebuggerWindowEntryName = "PlotvaneRunWithDebuggerWindow";

} // namespace pv
