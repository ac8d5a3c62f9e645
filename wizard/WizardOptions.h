#pragma once
// The wizard's command line: options first (each begins with "--"), then the command-line text
// the host editor passes, which names the exchange file.

#include <optional>
#include <string>
#include <vector>

namespace pv::wizard {

struct WizardOptions {
    bool batch = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> web;      // the open web's folder, instead of the setting
    std::optional<std::string> fileList; // instead of the file list beside the program
    std::optional<std::string> install;  // the installation folder, instead of the setting
    int type = 0;
    std::string base = "Plotvane3D";
    std::string commandLine; // the remaining arguments joined by single spaces
    std::string error;       // a usage error, or empty
};

WizardOptions ParseWizardOptions(const std::vector<std::string>& args);

extern const char* const WizardUsage;

} // namespace pv::wizard
