#include "platform/SettingsStore.h"

#include "base/TextUtil.h"
#include "platform/IniFileSettings.h"
#include "platform/ServiceSlot.h"

namespace pv {

namespace {
using Slot = ServiceSlot<SettingsStore, IniFileSettings>;

std::tuple<std::string, std::string, std::string> foldedKey(const std::string& app, const std::string& section,
                                                            const std::string& key) {
    return {AsciiLower(app), AsciiLower(section), AsciiLower(key)};
}
} // namespace

void SettingsOverlay::setOverride(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
    overrides_[foldedKey(app, section, key)] = value;
}

std::optional<std::string> SettingsOverlay::GetSetting(const std::string& app, const std::string& section,
                                                       const std::string& key) {
    auto it = overrides_.find(foldedKey(app, section, key));
    if (it != overrides_.end()) return it->second;
    return base_->GetSetting(app, section, key);
}

void SettingsOverlay::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                  const std::string& value) {
    base_->SaveSetting(app, section, key, value);
}

std::optional<std::string> CachedSettings::GetSetting(const std::string& app, const std::string& section,
                                                      const std::string& key) {
    // The store beneath is asked under the lock too: it is asked once per setting only, and it
    // need not be safe to use from several threads.
    std::lock_guard lock(mutex_);
    auto folded = foldedKey(app, section, key);
    auto it = answers_.find(folded);
    if (it == answers_.end()) it = answers_.emplace(folded, base_->GetSetting(app, section, key)).first;
    return it->second;
}

void CachedSettings::SaveSetting(const std::string& app, const std::string& section, const std::string& key,
                                 const std::string& value) {
    std::lock_guard lock(mutex_);
    base_->SaveSetting(app, section, key, value);
    // Asked again next time: the store beneath may answer otherwise than it was told (an overlay).
    answers_.erase(foldedKey(app, section, key));
}

SettingsStore& settingsStore() { return Slot::get(); }
std::shared_ptr<SettingsStore> currentSettingsStore() { return Slot::current(); }

std::shared_ptr<SettingsStore> setSettingsStore(std::shared_ptr<SettingsStore> store) {
    return Slot::set(std::move(store));
}

} // namespace pv
