// The command's way to the debugger window (see engine/DebuggerWindowLoader.h): found with
// dlopen, so that the command links no Qt.

#include "engine/DebuggerWindowLoader.h"
#include "ui/DebuggerHook.h"
#include "ui/QtMessageBoxes.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

namespace {

std::string startupWarnings;

// Qt ends the process when its window system cannot start; the command says why in its own words.
void startupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        startupWarnings += "  " + message.toLocal8Bit().toStdString() + "\n";
        return;
    }
    std::fprintf(stderr, "plotvane: the debugger window cannot be shown: the window system did not start\n%s",
                 startupWarnings.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int PlotvaneRunWithDebuggerWindow(pv::DebuggerWindowRun run,
                                                                                    void* context) {
    static_assert(std::is_same_v<decltype(&PlotvaneRunWithDebuggerWindow), pv::DebuggerWindowEntry>);
    static int argc = 1;
    static char name[] = "plotvane";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance()) {
        QtMessageHandler previous = qInstallMessageHandler(startupMessage);
        app = std::make_unique<QApplication>(argc, argv);
        qInstallMessageHandler(previous);
        QApplication::setApplicationDisplayName("Plotvane DTC");
    }
    pv::ui::DebuggerHook hook(std::make_shared<pv::ui::QtMessageBoxes>());
    return run(&hook, context);
}
