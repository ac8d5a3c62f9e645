#pragma once
// The system's one associative container: a small insertion-ordered map of text keys to text
// values with a fixed table of 129 slots. Shared by reference (DictionaryRef).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

class PropertyStore;

class Dictionary {
public:
    static constexpr int Capacity = 129;

    int16_t Count() const { return count_; }

    std::vector<std::string> GetKeys(bool includeEmpty = false) const;
    bool includes(std::string_view key, bool includeEmpty = false) const;
    const std::string& atGet(std::string_view key) const;
    void atPut(std::string_view key, std::string value, bool acceptEmpty = false);
    void removeKey(std::string_view key);
    void removeAtIndex(int index);
    const std::string& keyAtIndex(int index) const;
    const std::string& valueAtIndex(int index) const;
    void putAtIndex(int index, const std::string& value);

    // Loads the value of every existing key from the store; names the dictionary lacks are ignored.
    void readFrom(PropertyStore& store, const Dictionary* defaults);
    // Saves every value that differs from its default; an empty value is never stored.
    void writeTo(PropertyStore& store, const Dictionary* defaults) const;

    std::string Dump() const;

private:
    int indexOf(std::string_view key) const;
    static void checkSlot(int index, const char* source);

    struct Slot {
        std::string key;
        std::string value;
        uint32_t fingerprint = 0;
    };
    static uint32_t fingerprintOf(std::string_view key);
    // Templates look names up for every reference, so a lookup goes through a hash table of slot
    // numbers (open addressing on the key's fingerprint) instead of walking the slots.
    static constexpr int TableSize = 256;  // a power of two, about twice the capacity
    void addToTable(int index);
    void rebuildTable();

    std::array<Slot, Capacity> slots_;
    std::array<int16_t, TableSize> table_{};  // slot number + 1, 0 for a free place
    int16_t count_ = 0;
};

using DictionaryRef = std::shared_ptr<Dictionary>;

inline DictionaryRef NewDictionary() { return std::make_shared<Dictionary>(); }

// Values carry the content document's tags while the system runs; the persisted form carries
// the control characters 2, 3 and 4 in their place.
std::string TagsToControlChars(const std::string& value);
std::string ControlCharsToTags(const std::string& value);

} // namespace pv
