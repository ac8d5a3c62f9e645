#include "cli/Commands.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "platform/MessageBoxes.h"

#include <iostream>
#include <iterator>

namespace pv::cli {

namespace {

struct RunArgs {
    std::string file, section;
    std::vector<std::string> assignments;
};

// NAME=VALUE pairs, split at the first "=", put in order with accept-empty false.
Dictionary variablesFrom(const std::vector<std::string>& assignments) {
    Dictionary variables;
    for (const std::string& assignment : assignments) {
        size_t equals = assignment.find('=');
        if (equals == std::string::npos)
            throw CLI::ValidationError("NAME=VALUE", "\"" + assignment + "\" has no \"=\"");
        variables.atPut(assignment.substr(0, equals), assignment.substr(equals + 1), false);
    }
    return variables;
}

std::string readStandardInput() {
    std::cin >> std::noskipws;
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
}

// Sets the section's source from FILE and SECTION, or from standard input for "- -".
void loadSource(IniSection& section, const RunArgs& args) {
    if (args.file == "-")
        section.SetContents(readStandardInput());
    else
        section.Read(args.file, args.section);
}

int templateErrors() {
    auto* console = dynamic_cast<ConsoleMessageBoxes*>(&messageBoxes());
    return console ? console->criticalCount() : 0;
}

void addRunArguments(CLI::App* command, RunArgs& args) {
    command->add_option("FILE", args.file, "Template file, found as the controls find it; - for standard input")
        ->required();
    command->add_option("SECTION", args.section, "Section to run; - when FILE is -")->required();
    command->add_option("NAME=VALUE", args.assignments, "Variables given to the section, in order");
    command->callback([command, &args] {
        if ((args.file == "-") != (args.section == "-"))
            throw CLI::ValidationError("SECTION", "FILE - (standard input) goes with SECTION -, and only with it");
        (void)command;
        variablesFrom(args.assignments);  // report a malformed pair as a usage error
    });
}

} // namespace

void AddTemplateCommands(CommandSet& commands) {
    CLI::App* group = commands.group("template", "Read and run template (.DAT) files");

    struct Sections {
        std::string file, prefix;
    };
    auto sections = std::make_shared<Sections>();
    CLI::App* list = commands.add(group, "sections", "Print the names of the sections that start with PREFIX", [sections] {
        WriteOut(IniModule::ListSections(sections->file, sections->prefix));
        return int(ExitOk);
    });
    list->add_option("FILE", sections->file, "Template file, found as the controls find it")->required();
    list->add_option("PREFIX", sections->prefix, "Only sections whose names start with this; it is removed");

    auto runArgs = std::make_shared<RunArgs>();
    CLI::App* run = commands.add(group, "run", "Run a section with variables and print the text it generates",
                                 [runArgs] {
                                     IniSection section;
                                     section.SetVariables(variablesFrom(runArgs->assignments));
                                     loadSource(section, *runArgs);
                                     WriteOut(section.GetContents());
                                     return templateErrors() ? int(ExitFailure) : int(ExitOk);
                                 });
    addRunArguments(run, *runArgs);

    auto varsArgs = std::make_shared<RunArgs>();
    CLI::App* vars = commands.add(group, "vars", "Run a section and print the variables it ends with",
                                  [varsArgs] {
                                      Dictionary initial = variablesFrom(varsArgs->assignments);
                                      DictionaryRef result;
                                      if (varsArgs->file == "-") {
                                          IniSection section;
                                          section.SetVariables(initial);
                                          loadSource(section, *varsArgs);
                                          result = section.GetVariables();
                                      } else {
                                          result = IniModule::LoadSectionVariables(varsArgs->file,
                                                                                   varsArgs->section, &initial);
                                      }
                                      WriteOut(result->Dump());
                                      return templateErrors() ? int(ExitFailure) : int(ExitOk);
                                  });
    addRunArguments(vars, *varsArgs);
}

} // namespace pv::cli
