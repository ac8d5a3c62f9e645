/*
 * Checks the environment for a display and, while a WindowSystemStart lives, routes Qt's messages
 * through exitOnFatal. Only one may live at a time: the earlier handler is kept in one global, and
 * a second object would save exitOnFatal as its own predecessor.
 */
#include "wizard/WindowSystem.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace pv::wizard {

namespace {

QtMessageHandler previousHandler = nullptr;

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty text counts as unset.
    return value && *value;
}

void exitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (previousHandler) previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "PVW3D: the window cannot be shown: %s\n%s\n", message.toLocal8Bit().constData(),
                 WithoutAWindow);
    // Nothing of the wizard has run yet: there is nothing to finish or clean up.
    std::_Exit(1);
}

} // namespace

std::string MissingDisplay() {
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return {};
    return "there is no display to show the window on (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM "
           "are unset)";
}

WindowSystemStart::WindowSystemStart() {
    previousHandler = qInstallMessageHandler(exitOnFatal);
}

WindowSystemStart::~WindowSystemStart() {
    qInstallMessageHandler(previousHandler);
}

} // namespace pv::wizard
