/*
 * Keeps entries in insertion order in the slot array and finds them by key through a hash table
 * that holds slot numbers plus one. Key lookups go through indexOf, so the table must match the
 * slots after each change: atPut adds one place, and a removal rebuilds the table. The first
 * count_ slots are the live entries, without gaps. Values move to and from a property store with
 * tags swapped for control characters.
 */
#include "engine/Dictionary.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "platform/PropertyStore.h"

#include <cstring>

namespace pv {

namespace {

// atGet returns a reference, so a missing key needs a text that outlives the call.
const std::string EmptyText;

// Copying avoids an unaligned read. The size must be at most 8; shorter reads leave the other
// bytes zero. The word depends on the machine's byte order, so a fingerprint is fit for use in
// memory only.
uint64_t load(const char* bytes, size_t size) {
    uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    return word;
}

// Names are short: hashed a word at a time (short names as up to two overlapping reads), since a
// lookup is made for every reference a template holds.
inline uint32_t hashKey(std::string_view key) {
    constexpr uint64_t Mix = 0x9E3779B97F4A7C15u;
    const char* bytes = key.data();
    size_t size = key.size();
    uint64_t hash = size * Mix;
    auto add = [&hash](uint64_t word) {
        hash = (hash ^ word) * Mix;
        hash ^= hash >> 29;
    };
    if (size >= 8) {
        for (size_t at = 0; at + 8 <= size; at += 8) add(load(bytes + at, 8));
        // The last read reaches back over bytes already mixed instead of past the end: a key of 11
        // bytes is read as bytes 0 to 7 and 3 to 10.
        if (size % 8) add(load(bytes + size - 8, 8));
    } else if (size >= 4) {
        // Four to seven bytes fit one word: for six, bytes 0 to 3 and 2 to 5.
        add(load(bytes, 4) | load(bytes + size - 4, 4) << 32);
    } else if (size > 0) {
        // One to three bytes: first, middle and last, which coincide in part for shorter keys. An
        // empty key adds nothing and hashes to 0.
        add(static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[size / 2]) << 8 |
            static_cast<unsigned char>(bytes[size - 1]) << 16);
    }
    return static_cast<uint32_t>(hash >> 32);
}

} // namespace

std::string TagsToControlChars(const std::string& value) {
    std::string out = ReplaceAll(value, "<row>", "\x02");
    out = ReplaceAll(out, "<col>", "\x03");
    return ReplaceAll(out, "<value>", "\x04");
}

// A control character that was in a value before it was saved also comes back as a tag.
std::string ControlCharsToTags(const std::string& value) {
    std::string out = ReplaceAll(value, "\x02", "<row>");
    out = ReplaceAll(out, "\x03", "<col>");
    return ReplaceAll(out, "\x04", "<value>");
}

// The bound is the capacity, not the count, so an index past the last entry but within the array
// passes.
void Dictionary::checkSlot(int index, const char* source) {
    if (index < 0 || index >= Capacity)
        throw DtcError(ErrIndexOutOfRange,
                       "Subscript out of range: slot " + std::to_string(index) + " is outside 0 to 128",
                       source);
}

uint32_t Dictionary::fingerprintOf(std::string_view key) { return hashKey(key); }

int Dictionary::indexOf(std::string_view key) const {
    uint32_t fingerprint = hashKey(key);
    // Linear probing, with the mask wrapping the place round the table. It ends because at most
    // 129 of the 256 places are taken, so a free one always follows. Comparing fingerprints first
    // spares most text comparisons.
    for (uint32_t place = fingerprint;; ++place) {
        int entry = table_[place & (TableSize - 1)];
        if (entry == 0) return -1;
        const Slot& slot = slots_[entry - 1];
        if (slot.fingerprint == fingerprint && slot.key == key) return entry - 1;
    }
}

// The slot's fingerprint must be set and its key not yet in the table, as neither is checked here.
void Dictionary::addToTable(int index) {
    uint32_t place = slots_[index].fingerprint;
    while (table_[place & (TableSize - 1)] != 0) ++place;
    table_[place & (TableSize - 1)] = static_cast<int16_t>(index + 1);
}

// Clearing a single place would not do after a removal: it would cut probe runs that pass over it,
// and later entries have new slot numbers.
void Dictionary::rebuildTable() {
    table_.fill(0);
    for (int i = 0; i < count_; ++i) addToTable(i);
}

std::vector<std::string> Dictionary::GetKeys(bool includeEmpty) const {
    std::vector<std::string> keys;
    for (int i = 0; i < count_; ++i)
        if (includeEmpty || !slots_[i].value.empty()) keys.push_back(slots_[i].key);
    return keys;
}

bool Dictionary::includes(std::string_view key, bool includeEmpty) const {
    int i = indexOf(key);
    return i >= 0 && (includeEmpty || !slots_[i].value.empty());
}

const std::string& Dictionary::atGet(std::string_view key) const {
    int i = indexOf(key);
    return i >= 0 ? slots_[i].value : EmptyText;
}

void Dictionary::atPut(std::string_view key, std::string value, bool acceptEmpty) {
    int i = indexOf(key);
    if (i >= 0) {
        // An existing key takes an empty value whatever acceptEmpty says; the flag only decides
        // whether a new key may start empty.
        slots_[i].value = std::move(value);
        return;
    }
    if (value.empty() && !acceptEmpty) return;
    if (count_ >= Capacity)
        throw DtcError(ErrIndexOutOfRange,
                       "Subscript out of range: the dictionary holds 129 entries and cannot take \"" +
                           std::string(key) + "\"",
                       "Dictionary.atPut");
    // The slot is filled before addToTable, which reads its fingerprint, and the count grows last.
    slots_[count_] = Slot{std::string(key), std::move(value), fingerprintOf(key)};
    addToTable(count_);
    ++count_;
}

void Dictionary::removeKey(std::string_view key) {
    int i = indexOf(key);
    if (i >= 0) removeAtIndex(i);
}

void Dictionary::removeAtIndex(int index) {
    // Removing past the last entry would shrink the table over live slots; refuse it instead.
    if (index < 0 || index >= count_)
        throw DtcError(ErrIndexOutOfRange,
                       "Subscript out of range: no entry at index " + std::to_string(index) + " (count " +
                           std::to_string(count_) + ")",
                       "Dictionary.removeAtIndex");
    --count_;
    // Closing the gap keeps the insertion order: removing index 1 of 4 copies slot 2 to 1 and slot
    // 3 to 2. Fingerprints move along with the slots, so the rebuild hashes nothing again.
    for (int i = index; i < count_; ++i) slots_[i] = slots_[i + 1];
    rebuildTable();
}

const std::string& Dictionary::keyAtIndex(int index) const {
    checkSlot(index, "Dictionary.keyAtIndex");
    return slots_[index].key;
}

const std::string& Dictionary::valueAtIndex(int index) const {
    checkSlot(index, "Dictionary.valueAtIndex");
    return slots_[index].value;
}

void Dictionary::putAtIndex(int index, const std::string& value) {
    checkSlot(index, "Dictionary.putAtIndex");
    slots_[index].value = value;
}

// Only values change, so the table stays valid. The keys must be in place before the call.
void Dictionary::readFrom(PropertyStore& store, const Dictionary* defaults) {
    for (int i = 0; i < count_; ++i) {
        const std::string& key = slots_[i].key;
        std::string fallback = defaults ? defaults->atGet(key) : EmptyText;
        slots_[i].value = ControlCharsToTags(store.ReadProperty(key, fallback));
    }
}

void Dictionary::writeTo(PropertyStore& store, const Dictionary* defaults) const {
    for (int i = 0; i < count_; ++i) {
        std::string stored = TagsToControlChars(slots_[i].value);
        // The comparison uses the persisted form, with control characters in place of tags.
        // Without defaults each value is handed to the store.
        if (defaults && stored == defaults->atGet(slots_[i].key)) continue;
        store.WriteProperty(slots_[i].key, stored, EmptyText);
    }
}

// Lists empty values too, in slot order. Quotes and line breaks inside a value are not escaped, so
// the text cannot be reliably parsed back.
std::string Dictionary::Dump() const {
    std::string out;
    for (int i = 0; i < count_; ++i) out += slots_[i].key + "=\"" + slots_[i].value + "\"\r\n";
    return out;
}

} // namespace pv
