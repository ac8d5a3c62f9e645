/*
 * Runs a piece of work with the debugger window as the template hook, loading the window library
 * on demand. RunWithDebuggerWindow first asks MissingDisplay whether a window can be shown, then
 * calls the library's entry point, which calls back runWithHook with the hook. The work's status
 * returns through the library, while its exception travels beside it in RunContext.
 */
#include "engine/DebuggerWindowLoader.h"

#include "base/DtcError.h"
#include "platform/LoadedLibrary.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace pv {

namespace {

const char* const Source = "Debugger";

// An unset variable and an empty one look the same to the callers.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The platforms of QT_QPA_PLATFORM ("wayland;xcb" tries each in turn), without their options
// ("vnc:size=800x600").
std::vector<std::string> namedPlatforms(const std::string& setting) {
    std::vector<std::string> names;
    size_t start = 0;
    // The end itself is let in, so an empty setting or a closing ";" makes one more pass, whose
    // empty entry is dropped. For "wayland;xcb" the start goes 0, 8, 12 and the loop ends.
    while (start <= setting.size()) {
        size_t end = setting.find(';', start);
        if (end == std::string::npos) end = setting.size();
        std::string entry = setting.substr(start, end - start);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) names.push_back(entry);
        start = end + 1;
    }
    return names;
}

// Lives on the stack of RunWithDebuggerWindow and only borrows the work, so it must not be used
// after the entry point returns.
struct RunContext {
    const std::function<int()>* work;
    std::exception_ptr error;
};

int runWithHook(TemplateDebugger* hook, void* context) {
    auto& run = *static_cast<RunContext*>(context);
    // The hook belongs to the window library, which keeps it for as long as this call lasts.
    std::shared_ptr<TemplateDebugger> previous =
        setTemplateDebugger(std::shared_ptr<TemplateDebugger>(hook, [](TemplateDebugger*) {}));
    int status = 1;
    try {
        status = (*run.work)();
    } catch (...) {
        // The exception is kept rather than let through the window library's frames. The status of
        // 1 is then not used, as the caller rethrows.
        run.error = std::current_exception();
    }
    // Reached after success and failure alike, so the engine does not keep a pointer to a hook
    // that may be gone.
    setTemplateDebugger(previous);
    return status;
}

} // namespace

std::string MissingDisplay() {
    const std::string x11 = environment("DISPLAY"), wayland = environment("WAYLAND_DISPLAY");
    const std::string setting = environment("QT_QPA_PLATFORM");
    std::vector<std::string> platforms = namedPlatforms(setting);
    if (platforms.empty()) {
        if (!x11.empty() || !wayland.empty()) return {};
        return "there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set (QT_QPA_PLATFORM may "
               "name a platform that needs none, such as vnc)";
    }
    bool needsX11 = false, needsWayland = false;
    for (const std::string& platform : platforms) {
        bool x11Platform = platform == "xcb", waylandPlatform = platform.rfind("wayland", 0) == 0;
        // One usable platform in the list is enough. Names other than "xcb" and those starting
        // with "wayland" count as needing no display, so "xcb;offscreen" passes without DISPLAY.
        if (x11Platform ? !x11.empty() : waylandPlatform ? !wayland.empty() : true) return {};
        needsX11 = needsX11 || x11Platform;
        needsWayland = needsWayland || waylandPlatform;
    }
    // Here each listed platform lacks its display, so at least one flag is set and the last case
    // means Wayland alone.
    std::string missing = needsX11 && needsWayland ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                          : needsX11               ? "DISPLAY is not set"
                                                   : "WAYLAND_DISPLAY is not set";
    return "QT_QPA_PLATFORM is \"" + setting + "\", which needs a display, and " + missing;
}

int RunWithDebuggerWindow(const std::function<int()>& work) {
    std::string missing = MissingDisplay();
    if (!missing.empty()) throw DtcError(429, "The debugger needs a window, but " + missing, Source);
    // Looked up on the first call and kept. If loading throws, the static stays unset and the next
    // call tries again.
    static auto entry = reinterpret_cast<DebuggerWindowEntry>(
        LoadEntryBesideModule("libPlotvaneUI.so", DebuggerWindowEntryName, "window library", Source));
    RunContext context{&work, nullptr};
    int status = entry(runWithHook, &context);
    if (context.error) std::rethrow_exception(context.error);
    return status;
}

} // namespace pv
