/*
 * Finds the wizard's folders and its per-user settings. Settings are looked up afresh at each
 * call, so nothing is cached here.
 */
#include "wizard/WizardPaths.h"

#include "base/TextUtil.h"
#include "platform/IniFileSettings.h"

#include <climits>
#include <unistd.h>

namespace pv::wizard {

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // "/opt/pv" and "x.inf" give "/opt/pv\x.inf", which NativePath turns into "/opt/pv/x.inf".
    if (folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
}

std::string ModuleFolder() {
    // The program file itself, links resolved: an installed link in bin/ still finds the files
    // installed beside the real program.
    char buffer[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    // readlink returns -1 on failure and writes no terminating null, so n alone bounds the text.
    if (n <= 0) return {};
    std::string file(TrimSpaces(std::string_view(buffer, static_cast<size_t>(n))));
    size_t slash = file.rfind('/');
    // The slash is kept: SetupFrom removes the last character of a folder that is not empty.
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string GetSettingValue(const std::string& section, const std::string& key,
                            const std::string& defaultValue) {
    return IniFileSettings().GetSetting(ApplicationName, section, key).value_or(defaultValue);
}

std::string SettingsFile() {
    return IniFileSettings().settingsFile(ApplicationName);
}

std::string InstallFolder() {
    return GetSettingValue("Default", "PATH", "");
}

std::string NativePath(const std::string& path) {
    std::string native = path;
    for (char& c : native)
        if (c == '\\') c = '/';
    return native;
}

} // namespace pv::wizard
