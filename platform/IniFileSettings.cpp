#include "platform/IniFileSettings.h"

#include "base/FileIo.h"
#include "base/FileLock.h"
#include "platform/IniText.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace pv {

std::string UserConfigFolder() {
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config";
    // The reentrant form: settings may be looked up from several threads.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return std::string(found->pw_dir) + "/.config";
    return "/tmp/.config";
}

std::string IniFileSettings::settingsFile(const std::string& app) const {
    std::string folder = configFolder_.empty() ? UserConfigFolder() : configFolder_;
    return folder + "/" + app + "/settings.ini";
}

std::optional<std::string> IniFileSettings::GetSetting(const std::string& app, const std::string& section,
                                                       const std::string& key) {
    std::string text;
    int err = 0;
    // A settings file that is no regular file is no settings, and is never waited on.
    if (!TryReadFile(settingsFile(app), text, err, size_t(1) << 30, FileKinds::RegularOnly))
        return std::nullopt;
    return IniText::Lookup(text, section, key);
}

void IniFileSettings::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
    const std::string source = "SaveSetting";
    std::string path = settingsFile(app);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(FollowLinks(path, source)).parent_path(), ec);
    if (ec) ThrowFileError(ec.value(), "create the folder of", path, source);

    // Held from reading to writing, so that settings saved at once by several programs all stay.
    FileLock lock(path, source);
    std::string text;
    // Only a missing file may be started afresh; anything else unreadable would be overwritten.
    ReadDocumentIfPresent(path, text, source);
    WriteFileAtomically(path, IniText::Store(text, section, key, value), source, Durability::Flushed,
                        Replacing::Document);
}

} // namespace pv
