// plotvane-designer: design web pages with charts, chart buttons and snippets.

#include "designer/DesignerDialogs.h"
#include "designer/DesignerWindow.h"
#include "engine/IniModule.h"
#include "ui/DebuggerHook.h"
#include "ui/QtMessageBoxes.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

namespace {

// This text serves both the help, on standard output, and the error for too many pages, on
// standard error. It is written by hand, so an option added to the parser below must be added here
// too.
const char* const Usage = "Usage: plotvane-designer [--install DIR] [PAGE]\n"
                          "Design web pages with charts, chart buttons and text snippets.\n\n"
                          "  PAGE           the HTML page to open (made on the first save when missing)\n"
                          "  --install DIR  use DIR as the installation folder for this run\n"
                          "  -h, --help     show this help\n"
                          "  --version      show the version\n";

} // namespace

int main(int argc, char** argv) {
    // Help and version need no display, so they are answered before the window system starts.
    for (int i = 1; i < argc; ++i) {
        // Each argument is looked at, also one that follows "--install", so "--install --help"
        // prints the help instead of taking "--help" as the folder.
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::puts("plotvane-designer " PV_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("plotvane-designer");
    QApplication::setApplicationDisplayName("Plotvane Designer");
    QApplication::setApplicationVersion(PV_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription("Design web pages with charts, chart buttons and text snippets.");
    QCommandLineOption install("install", "Use DIR as the installation folder for this run.", "DIR");
    parser.addOption(install);
    parser.addPositionalArgument("PAGE", "The HTML page to open (created on the first save when missing).", "[PAGE]");
    // An option the parser does not know ends the process here with Qt's own message, so the code
    // below sees only valid options.
    parser.process(app);
    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "plotvane-designer: one page at a time\n%s", Usage);
        return 2;
    }

    // The folder, message boxes, dialogs and debugger hook are installed before the window is
    // made, because its constructor already opens the page and may have an error to show.
    if (parser.isSet(install)) pv::IniModule::UseInstallFolder(parser.value(install).toLocal8Bit().toStdString());
    pv::setMessageBoxes(std::make_shared<pv::ui::QtMessageBoxes>());
    pv::setDialogs(std::make_shared<pv::designer::DesignerDialogs>());
    // "#HALT" in a template stops the controls' runs in the debugger window.
    pv::setTemplateDebugger(std::make_shared<pv::ui::DebuggerHook>());

    // Without a PAGE the path stays empty, which the window takes as a new page.
    std::string page;
    if (!parser.positionalArguments().isEmpty()) page = parser.positionalArguments().front().toLocal8Bit().toStdString();
    // Declared after the application object, so it is destroyed before it, as Qt requires of
    // widgets.
    pv::designer::DesignerWindow window(page);
    window.show();
    return app.exec();
}
