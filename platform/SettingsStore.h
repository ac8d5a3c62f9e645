#pragma once
// Per-user settings addressed by application, section and key. Reads never fail: an absent or
// unreadable setting is simply absent. Sections and keys compare without regard to case.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace pv {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> GetSetting(const std::string& app, const std::string& section,
                                                  const std::string& key) = 0;
    // Throws DtcError when the value cannot be stored.
    virtual void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                             const std::string& value) = 0;
};

// Fixed answers for some settings over another store, for one run (the command's --install).
// Saving goes through to the underlying store.
class SettingsOverlay : public SettingsStore {
public:
    explicit SettingsOverlay(std::shared_ptr<SettingsStore> base) : base_(std::move(base)) {}
    void setOverride(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value);

    std::optional<std::string> GetSetting(const std::string& app, const std::string& section,
                                          const std::string& key) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;

private:
    std::shared_ptr<SettingsStore> base_;
    std::map<std::tuple<std::string, std::string, std::string>, std::string> overrides_;
};

// Remembers every answer of another store, so that a run that asks for the same settings many
// times (a whole site rendered) reads the settings file once. Safe to use from several threads.
// Saving goes through to the underlying store, which is asked again for that setting.
class CachedSettings : public SettingsStore {
public:
    explicit CachedSettings(std::shared_ptr<SettingsStore> base) : base_(std::move(base)) {}

    std::optional<std::string> GetSetting(const std::string& app, const std::string& section,
                                          const std::string& key) override;
    void SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;

private:
    std::shared_ptr<SettingsStore> base_;
    std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, std::string>, std::optional<std::string>> answers_;
};

// The store in use; the per-user settings file until another is installed.
SettingsStore& settingsStore();
std::shared_ptr<SettingsStore> currentSettingsStore();
// Installs a store and returns the one it replaces (null restores the settings file).
std::shared_ptr<SettingsStore> setSettingsStore(std::shared_ptr<SettingsStore> store);

} // namespace pv
