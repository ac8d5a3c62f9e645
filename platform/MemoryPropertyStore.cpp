#include "platform/MemoryPropertyStore.h"

#include <algorithm>

namespace pv {

namespace {
auto findEntry(auto& entries, const std::string& name) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == name; });
}
} // namespace

std::string MemoryPropertyStore::ReadProperty(const std::string& name, const std::string& defaultValue) {
    auto it = findEntry(entries_, name);
    return it == entries_.end() ? defaultValue : it->second;
}

void MemoryPropertyStore::WriteProperty(const std::string& name, const std::string& value,
                                        const std::string& defaultValue) {
    auto it = findEntry(entries_, name);
    if (value == defaultValue) {
        if (it != entries_.end()) entries_.erase(it);
        return;
    }
    if (it != entries_.end())
        it->second = value;
    else
        entries_.emplace_back(name, value);
}

bool MemoryPropertyStore::contains(const std::string& name) const {
    return findEntry(entries_, name) != entries_.end();
}

} // namespace pv
