#pragma once
// The few path and settings helpers the wizard shares with the control library: the same rules,
// compiled into the program, so it runs without the library beside it.

#include <string>

namespace pv::wizard {

inline constexpr const char* ApplicationName = "PlotvaneDTC";

// The folder and the name with exactly one "\" between them (none after a trailing "\" or "/");
// the name alone for an empty folder.
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder of the running program's own file, ending with its separator.
std::string ModuleFolder();

// A per-user setting of application "PlotvaneDTC", or the default when absent.
std::string GetSettingValue(const std::string& section, const std::string& key,
                            const std::string& defaultValue);

// The file the per-user settings live in.
std::string SettingsFile();

// The installation folder: section "Default", key "PATH"; empty when not set.
std::string InstallFolder();

// The path with every "\" turned into "/": on this platform both separate folders.
std::string NativePath(const std::string& path);

} // namespace pv::wizard
