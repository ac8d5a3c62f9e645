/*
 * Turns the argument list into a WizardOptions and holds the usage text. Options are read up to
 * the first argument that does not begin with "--"; what follows is joined into the text that
 * names the exchange file. The first usage error stops the reading of options. It is only recorded
 * in the error field, so the caller must look there before using the rest.
 */
#include "wizard/WizardOptions.h"

#include "wizard/FileList.h"

#include <charconv>

namespace pv::wizard {

const char* const WizardUsage =
    "Usage: PVW3D [OPTIONS] [EXCHANGE_FILE]\n"
    "Creates a web site furnished with the chart run-time files, as the file list\n"
    "Plotvane3D.inf describes, in the web that is open.\n\n"
    "  EXCHANGE_FILE     the host editor's exchange file (quoted or not); receives the exit status\n"
    "  --web DIR         the open web: a folder (else the setting Web of section Wizard)\n"
    "  --batch           no window: press Finish at once, print message boxes as TITLE: TEXT on\n"
    "                    standard error; exit 0 when the site was made, 1 when it was not or\n"
    "                    the exit status says error (a folder or a document did not arrive)\n"
    "  --type N          the site type, from 0 (default 0)\n"
    "  --base TEXT       the base folder of the run-time files (default Plotvane3D)\n"
    "  --file-list FILE  use this file list instead of Plotvane3D.inf beside the program\n"
    "  --install DIR     the installation folder, $(ROOT), instead of the setting\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

WizardOptions ParseWizardOptions(const std::vector<std::string>& args) {
    WizardOptions options;
    size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        std::string name = args[i];
        if (name == "--") {
            // Skips the "--" itself, so an exchange file whose name begins with "--" can follow
            // it.
            ++i;
            break;
        }
        std::optional<std::string> inlineValue;
        // Splits at the first "=", so the value may contain further ones. "--web=" gives an empty
        // value, which still counts as given and keeps the setting from being used.
        if (size_t equals = name.find('='); equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        auto flag = [&](bool& target) {
            if (inlineValue) options.error = "option " + name + " takes no value";
            target = true;
        };
        // Without an inline value the next argument is taken whatever it looks like: "--web
        // --batch" makes "--batch" the folder. Advancing i keeps the loop from reading that
        // argument again as an option.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            options.error = "option " + name + " needs a value";
            return std::nullopt;
        };
        if (name == "--batch") {
            flag(options.batch);
        } else if (name == "--help") {
            flag(options.help);
        } else if (name == "--version") {
            flag(options.version);
        } else if (name == "--web") {
            options.web = value();
        } else if (name == "--file-list") {
            options.fileList = value();
        } else if (name == "--install") {
            options.install = value();
        } else if (name == "--base") {
            if (auto text = value()) options.base = *text;
        } else if (name == "--type") {
            auto text = value();
            if (!text) break;
            int type = -1;
            auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), type);
            // The number must fill the whole text: "2x" stops before its end, and from_chars
            // accepts neither " 2" nor "+2". Whether the file list offers the type is checked
            // later, by CheckStart.
            if (ec != std::errc() || end != text->data() + text->size() || type < 0 || type >= MaxSiteTypes)
                options.error = "--type takes a site type number from 0 to " +
                                std::to_string(MaxSiteTypes - 1) + ", not \"" + *text + "\"";
            else
                options.type = type;
        } else {
            options.error = "unknown option " + name;
        }
        if (!options.error.empty()) return options;
    }
    for (; i < args.size(); ++i) {
        // Joins a path that the shell split at its spaces: "my" and "site.ini" become "my
        // site.ini".
        if (!options.commandLine.empty()) options.commandLine += " ";
        options.commandLine += args[i];
    }
    return options;
}

} // namespace pv::wizard
