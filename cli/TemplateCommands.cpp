/*
 * Registers the template group's commands with the command-line parser and supplies the bodies
 * that main runs once parsing has succeeded. Parsed values land in structs held by shared
 * pointers, which the bodies capture. The run and vars commands share their arguments and the
 * loading of the section, and differ in printing the generated text or the variables left at the
 * end. Both take their exit code from the critical messages counted by the console's message
 * boxes, while exceptions go on to main.
 */
#include "cli/Commands.h"
#include "engine/DebuggerWindowLoader.h"
#include "engine/IniModule.h"
#include "engine/IniSection.h"
#include "platform/MessageBoxes.h"

#include <cstdio>
#include <string_view>

namespace pv::cli {

namespace {

// For standard input both file and section are "-". The assignments stay unsplit, in command-line
// order, until variablesFrom takes them.
struct RunArgs {
    std::string file, section;
    std::vector<std::string> assignments;
};

// NAME=VALUE pairs put in order with accept-empty false.
Dictionary variablesFrom(const std::vector<std::string>& assignments) {
    Dictionary variables;
    // SplitPairs cuts at the first "=", so A=B=C gives the name A and the value B=C. A pair
    // without "=" throws CLI::ValidationError.
    for (const auto& [name, value] : SplitPairs(assignments, "NAME=VALUE")) variables.atPut(name, value, false);
    return variables;
}

// Gives the section the command's variables and its source from FILE and SECTION, or from
// standard input for "- -".
void loadSection(IniSection& section, const RunArgs& args) {
    section.SetVariables(variablesFrom(args.assignments));
    // Testing file alone is enough: the parse callback has already refused a "-" in only one of
    // the two places.
    if (args.file == "-")
        section.SetContents(ReadStandardInput());
    else
        section.Read(args.file, args.section);
}

// Reads the message boxes that main installed. If they are of another kind the cast gives null and
// the count is 0, which the commands take as success.
int templateErrors() {
    auto* console = dynamic_cast<ConsoleMessageBoxes*>(&messageBoxes());
    return console ? console->criticalCount() : 0;
}

// The parser keeps references into args and fills them during the parse, so args must outlive this
// call.
void addRunArguments(CLI::App* command, RunArgs& args) {
    command->add_option("FILE", args.file, "Template file, found as the controls find it; - for standard input")
        ->required();
    command->add_option("SECTION", args.section, "Section to run; - when FILE is -")->required();
    command->add_option("NAME=VALUE", args.assignments,
                        "Variables given to the section, in order; bytes as they are (the template language "
                        "is byte-exact: no character set is converted, in the file, the values or the output)");
    // Runs during the parse, after the options are filled, so what it throws reaches main's
    // ParseError handler and ends as a usage error. The same exception thrown from a command body
    // would end as an ordinary failure.
    command->callback([&args] {
        if ((args.file == "-") != (args.section == "-"))
            throw CLI::ValidationError("SECTION", "FILE - (standard input) goes with SECTION -, and only with it");
        variablesFrom(args.assignments);  // report a malformed pair as a usage error
    });
}

} // namespace

void AddTemplateCommands(CommandSet& commands) {
    CLI::App* group = commands.group("template", "Read and run template (.DAT) files");

    struct Sections {
        std::string file, prefix;
    };
    // This function returns before the parse begins. The copy captured by the command body keeps
    // the struct alive for the options bound to it.
    auto sections = std::make_shared<Sections>();
    CLI::App* list = commands.add(group, "sections", "Print the names of the sections that start with PREFIX", [sections] {
        WriteOut(IniModule::ListSections(sections->file, sections->prefix));
        return int(ExitOk);
    });
    list->add_option("FILE", sections->file, "Template file, found as the controls find it")->required();
    list->add_option("PREFIX", sections->prefix, "Only sections whose names start with this; it is removed");

    auto runArgs = std::make_shared<RunArgs>();
    // Kept apart from RunArgs because vars shares that struct and has no such flag.
    auto debug = std::make_shared<bool>(false);
    CLI::App* run = commands.add(group, "run", "Run a section with variables and print the text it generates",
                                 [runArgs, debug] {
                                     // Wrapped as a callable so that the same steps can run
                                     // directly or be handed to the debugger window.
                                     auto runSection = [runArgs] {
                                         IniSection section;
                                         loadSection(section, *runArgs);
                                         // Written as the run left it, in large blocks, never joined.
                                         section.WriteContents([](std::string_view piece) {
                                             std::fwrite(piece.data(), 1, piece.size(), stdout);
                                         });
                                         std::fflush(stdout);
                                         // Asked last, so that errors reported while loading or
                                         // writing the section both count.
                                         return templateErrors() ? int(ExitFailure) : int(ExitOk);
                                     };
                                     return *debug ? RunWithDebuggerWindow(runSection) : runSection();
                                 });
    addRunArguments(run, *runArgs);
    run->add_flag("--debug", *debug,
                  "Stop at #HALT lines in the debugger window (needs a display), then step line by line or run on");

    auto varsArgs = std::make_shared<RunArgs>();
    CLI::App* vars = commands.add(group, "vars", "Run a section and print the variables it ends with",
                                  [varsArgs] {
                                      IniSection section;
                                      loadSection(section, *varsArgs);
                                      WriteOut(section.GetVariables()->Dump());
                                      return templateErrors() ? int(ExitFailure) : int(ExitOk);
                                  });
    addRunArguments(vars, *varsArgs);
}

} // namespace pv::cli
