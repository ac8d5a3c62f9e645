#pragma once
// Settings kept in an INI file per application: $XDG_CONFIG_HOME/APP/settings.ini (~/.config when
// the variable is unset). Values that a plain INI line would not carry exactly (surrounding
// spaces, quotes, control characters) are written in double quotes with backslash escapes, so
// every value round-trips byte for byte. Lines the reader does not understand are ignored on
// reading and kept as they are on writing.

#include "platform/SettingsStore.h"

#include <string>

namespace pv {

class IniFileSettings : public SettingsStore {
public:
    // With no folder, the configuration folder is looked up from the environment at every call.
    explicit IniFileSettings(std::string configFolder = {}) : configFolder_(std::move(configFolder)) {}

    std::optional<std::string> GetSetting(const std::string& app, const std::string& section,
                                          const std::string& key) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;

    std::string settingsFile(const std::string& app) const;

private:
    std::string configFolder_;
};

// The per-user configuration folder following the XDG rules.
std::string UserConfigFolder();

} // namespace pv
