#include "platform/SettingsStore.h"

#include "engine/TextUtil.h"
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

SettingsStore& settingsStore() { return Slot::get(); }
std::shared_ptr<SettingsStore> currentSettingsStore() { return Slot::current(); }

std::shared_ptr<SettingsStore> setSettingsStore(std::shared_ptr<SettingsStore> store) {
    return Slot::set(std::move(store));
}

} // namespace pv
