#include "cli/Commands.h"
#include "engine/IniModule.h"

namespace pv::cli {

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
}

} // namespace pv::cli
