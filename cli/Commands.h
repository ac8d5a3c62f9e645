#pragma once
// The command's subcommands register here; main parses once and runs the one that was chosen.

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pv::cli {

// Exit statuses: success, a reported failure, a usage error.
enum ExitStatus { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

struct Command {
    CLI::App* app;
    std::function<int()> run;
};

class CommandSet {
public:
    explicit CommandSet(CLI::App& root) : root_(root) {}
    // A subcommand group (such as "template") below the root.
    CLI::App* group(const std::string& name, const std::string& description);
    // A runnable subcommand below `parent`.
    CLI::App* add(CLI::App* parent, const std::string& name, const std::string& description,
                  std::function<int()> run);
    const std::vector<Command>& commands() const { return commands_; }

private:
    CLI::App& root_;
    std::vector<Command> commands_;
};

void AddVersionFlag(CLI::App* app);
// Whether a failure's report ends with its error number and source ("(error 5 in page)"), for
// callers that need them: the root option --verbose.
inline bool ShowErrorNumbers = false;
// A failure as the command reports it on standard error: "plotvane: DESCRIPTION", and with
// --verbose its number and source.
std::string FailureReport(const std::string& description, int number, const std::string& source);
// Writes bytes to standard output exactly as they are.
void WriteOut(const std::string& bytes);
// The output file name that stands for standard output ("-o -").
inline constexpr const char* StandardOutputName = "-";
// All of standard input, bytes as they are.
std::string ReadStandardInput();
// NAME=VALUE arguments split at the first "=", in order; throws CLI::ValidationError naming
// `label` (such as "KEY=VALUE") for an argument without "=".
std::vector<std::pair<std::string, std::string>> SplitPairs(const std::vector<std::string>& pairs, const std::string& label);

void AddTemplateCommands(CommandSet& commands);
void AddConfigCommands(CommandSet& commands);
void AddChartCommands(CommandSet& commands);
void AddPageCommands(CommandSet& commands);
void AddImportCommands(CommandSet& commands);
void AddDatabaseCommands(CommandSet& commands);
void AddChartControlCommands(CLI::App* group, CommandSet& commands);

} // namespace pv::cli
