#pragma once
// A property store held in memory, in the order names were first written.

#include "platform/PropertyStore.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pv {

class MemoryPropertyStore : public PropertyStore {
public:
    std::string ReadProperty(const std::string& name, const std::string& defaultValue) override;
    void WriteProperty(const std::string& name, const std::string& value,
                       const std::string& defaultValue) override;

    bool contains(const std::string& name) const;
    void clear() { entries_.clear(); }

    // The store as bytes and back: "PVPB1", then per entry the name's and the value's lengths
    // (four bytes each, least significant first) each followed by its bytes. Damaged bytes throw
    // a DtcError and leave the store as it was.
    std::string toBytes() const;
    void fromBytes(std::string_view bytes);
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace pv
