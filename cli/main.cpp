// plotvane: keeps design-time controls inside HTML pages and runs the template engine.

#include "base/DtcError.h"
#include "chart/DrawingHeap.h"
#include "cli/Commands.h"
#include "engine/IniModule.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>

namespace pv::cli {

CLI::App* CommandSet::group(const std::string& name, const std::string& description) {
    CLI::App* sub = root_.add_subcommand(name, description);
    sub->require_subcommand(1);
    AddVersionFlag(sub);
    return sub;
}

CLI::App* CommandSet::add(CLI::App* parent, const std::string& name, const std::string& description,
                          std::function<int()> run) {
    CLI::App* sub = parent->add_subcommand(name, description);
    AddVersionFlag(sub);
    commands_.push_back({sub, std::move(run)});
    return sub;
}

// Printed straight from the option's callback: the command-line library's own version flag ends the
// parse with an exception, whose unwinding costs this shortest of runs a tenth of its work.
void AddVersionFlag(CLI::App* app) {
    app->add_flag_callback(
        "--version",
        [] {
            std::fputs("plotvane " PV_VERSION "\n", stdout);
            std::exit(ExitOk);
        },
        "Display program version information and exit");
}

std::string FailureReport(const std::string& description, int number, const std::string& source) {
    std::string report = "plotvane: " + description;
    if (ShowErrorNumbers) report += " (error " + std::to_string(number) + " in " + source + ")";
    return report + "\n";
}

void WriteOut(const std::string& bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

std::string ReadStandardInput() { return std::string(std::istreambuf_iterator<char>(std::cin), {}); }

std::vector<std::pair<std::string, std::string>> SplitPairs(const std::vector<std::string>& pairs, const std::string& label) {
    std::vector<std::pair<std::string, std::string>> split;
    for (const std::string& pair : pairs) {
        size_t equals = pair.find('=');
        if (equals == std::string::npos) throw CLI::ValidationError(label, "\"" + pair + "\" has no \"=\"");
        split.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
    }
    return split;
}

namespace {

struct GroupSetup {
    const char* name;
    void (*add)(CommandSet&);
};
const GroupSetup Groups[] = {{"template", AddTemplateCommands}, {"config", AddConfigCommands},
                             {"chart", AddChartCommands},       {"page", AddPageCommands},
                             {"import", AddImportCommands},     {"db", AddDatabaseCommands}};

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Setting up every group's commands, options and validators is most of the start-up work, and a
// command line runs one group: the one named by its first argument that is no option (nor
// --install's value). Only help shows the others, so all are set up (null) for a command line
// that may ask for help or whose first such argument names no group; none (the empty name) for one
// without any such argument (--version, or a missing subcommand), where no group has a say.
const char* GroupToSetUp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (startsWith(argv[i], "-h") || startsWith(argv[i], "--h")) return nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--install") == 0) {
            ++i;
            continue;
        }
        if (std::strcmp(arg, "--") == 0) return nullptr;
        if (arg[0] == '-') continue;
        for (const GroupSetup& group : Groups)
            if (std::strcmp(arg, group.name) == 0) return group.name;
        return nullptr;
    }
    return "";
}

} // namespace

} // namespace pv::cli

int main(int argc, char** argv) {
    using namespace pv::cli;
    pv::setMessageBoxes(std::make_shared<pv::ConsoleMessageBoxes>());
    pv::chart::PrepareHeapAtFirstDrawing();  // a run ends soon after its charts

    CLI::App app{"Plotvane DTC: charts, chart buttons and text snippets for web pages.", "plotvane"};
    app.require_subcommand(1);
    app.fallthrough();
    AddVersionFlag(&app);
    std::string installFolder;
    app.add_option("--install", installFolder, "Use DIR as the installation folder for this run")
        ->type_name("DIR");
    app.add_flag("--verbose", ShowErrorNumbers, "End each failure's report with its error number and source");

    CommandSet commands(app);
    const char* setUp = GroupToSetUp(argc, argv);
    for (const GroupSetup& group : Groups)
        if (!setUp || std::strcmp(setUp, group.name) == 0) group.add(commands);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? ExitOk : ExitUsage;
    }

    if (!installFolder.empty()) pv::IniModule::UseInstallFolder(installFolder);

    try {
        for (const Command& command : commands.commands())
            if (command.app->parsed()) return command.run();
    } catch (const pv::DtcError& e) {
        std::cerr << FailureReport(e.description(), e.number(), e.source());
        return ExitFailure;
    } catch (const std::exception& e) {
        std::cerr << "plotvane: " << e.what() << "\n";
        return ExitFailure;
    }
    return ExitUsage;
}
