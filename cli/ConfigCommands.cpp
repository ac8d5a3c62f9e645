/*
 * Reads or stores one setting, named by section and key. Both commands fill the same Args and pass
 * its strings to IniModule as they were typed.
 */
#include "cli/Commands.h"
#include "engine/IniModule.h"

namespace pv::cli {

void AddConfigCommands(CommandSet& commands) {
    CLI::App* group = commands.group("config", "Read and write the per-user settings of PlotvaneDTC");

    struct Args {
        std::string section, key, value, fallback;
    };
    auto args = std::make_shared<Args>();

    CLI::App* get = commands.add(group, "get", "Print the value of a setting", [args] {
        // Without --default the fallback is empty, so an absent setting prints an empty line and
        // the status is still ExitOk. A script that must tell absent from empty can pass a
        // --default that no real value uses.
        WriteOut(IniModule::GetSettingValue(args->section, args->key, args->fallback) + "\n");
        return int(ExitOk);
    });
    get->add_option("SECTION", args->section, "Settings section, such as Default")->required();
    get->add_option("KEY", args->key, "Key in the section, such as PATH")->required();
    get->add_option("--default", args->fallback, "Printed when the setting is absent")->type_name("TEXT");

    CLI::App* set = commands.add(group, "set", "Store the value of a setting", [args] {
        IniModule::SaveSettingValue(args->section, args->key, args->value);
        return int(ExitOk);
    });
    set->add_option("SECTION", args->section, "Settings section, such as Default")->required();
    set->add_option("KEY", args->key, "Key in the section, such as PATH")->required();
    set->add_option("VALUE", args->value, "The value, stored exactly as given")->required();
}

} // namespace pv::cli
