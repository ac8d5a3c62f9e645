// PVW3D: the new-site wizard. Creates a web site furnished with the chart run-time files.

#include "wizard/QtMessages.h"
#include "wizard/SiteWizard.h"
#include "wizard/WindowSystem.h"
#include "wizard/WizardOptions.h"
#include "wizard/frmWebwiz1.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    using namespace pv::wizard;
    WizardOptions options = ParseWizardOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "PVW3D: %s\n%s", options.error.c_str(), WizardUsage);
        return 2;
    }
    // Help, version and batch runs need no display: answered before the window system starts.
    if (options.help) {
        std::fputs(WizardUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::puts("PVW3D " PV_VERSION);
        return 0;
    }
    if (options.batch) {
        ConsoleMessages console;
        return RunBatch(options, console);
    }

    QtMessages messages;
    SiteWizard wizard(SetupFrom(options), options.commandLine, messages);
    if (std::string error = CheckStart(options, wizard); !error.empty()) {
        std::fprintf(stderr, "PVW3D: %s\n", error.c_str());
        return 2;
    }

    if (std::string missing = MissingDisplay(); !missing.empty()) {
        std::fprintf(stderr, "PVW3D: %s.\n%s\n", missing.c_str(), WithoutAWindow);
        return 1;
    }
    std::unique_ptr<QApplication> app;
    {
        WindowSystemStart start;
        app = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName("PVW3D");
    QApplication::setApplicationDisplayName("Plotvane Wizard");
    QApplication::setApplicationVersion(PV_VERSION);

    // The window is the program: it ends when the window closes, whichever way.
    frmWebwiz1 window(wizard, options.base, options.type);
    window.exec();
    wizard.End();
    return wizard.ExitCode();
}
