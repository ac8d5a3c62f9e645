#include "engine/Dictionary.h"

#include "engine/DtcError.h"
#include "engine/TextUtil.h"
#include "platform/PropertyStore.h"

namespace pv {

namespace {
const std::string EmptyText;
} // namespace

std::string TagsToControlChars(const std::string& value) {
    std::string out = ReplaceAll(value, "<row>", "\x02");
    out = ReplaceAll(out, "<col>", "\x03");
    return ReplaceAll(out, "<value>", "\x04");
}

std::string ControlCharsToTags(const std::string& value) {
    std::string out = ReplaceAll(value, "\x02", "<row>");
    out = ReplaceAll(out, "\x03", "<col>");
    return ReplaceAll(out, "\x04", "<value>");
}

void Dictionary::checkSlot(int index, const char* source) {
    if (index < 0 || index >= Capacity)
        throw DtcError(ErrIndexOutOfRange,
                       "Subscript out of range: slot " + std::to_string(index) + " is outside 0 to 128",
                       source);
}

uint32_t Dictionary::fingerprintOf(const std::string& key) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

int Dictionary::indexOf(const std::string& key) const {
    uint32_t fingerprint = fingerprintOf(key);
    for (int i = 0; i < count_; ++i)
        if (slots_[i].fingerprint == fingerprint && slots_[i].key == key) return i;
    return -1;
}

std::vector<std::string> Dictionary::GetKeys(bool includeEmpty) const {
    std::vector<std::string> keys;
    for (int i = 0; i < count_; ++i)
        if (includeEmpty || !slots_[i].value.empty()) keys.push_back(slots_[i].key);
    return keys;
}

bool Dictionary::includes(const std::string& key, bool includeEmpty) const {
    int i = indexOf(key);
    return i >= 0 && (includeEmpty || !slots_[i].value.empty());
}

const std::string& Dictionary::atGet(const std::string& key) const {
    int i = indexOf(key);
    return i >= 0 ? slots_[i].value : EmptyText;
}

void Dictionary::atPut(const std::string& key, const std::string& value, bool acceptEmpty) {
    int i = indexOf(key);
    if (i >= 0) {
        slots_[i].value = value;
        return;
    }
    if (value.empty() && !acceptEmpty) return;
    if (count_ >= Capacity)
        throw DtcError(ErrIndexOutOfRange,
                       "Subscript out of range: the dictionary holds 129 entries and cannot take \"" + key +
                           "\"",
                       "Dictionary.atPut");
    slots_[count_] = Slot{key, value, fingerprintOf(key)};
    ++count_;
}

void Dictionary::removeKey(const std::string& key) {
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
    for (int i = index; i < count_; ++i) slots_[i] = slots_[i + 1];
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
        if (defaults && stored == defaults->atGet(slots_[i].key)) continue;
        store.WriteProperty(slots_[i].key, stored, EmptyText);
    }
}

std::string Dictionary::Dump() const {
    std::string out;
    for (int i = 0; i < count_; ++i) out += slots_[i].key + "=\"" + slots_[i].value + "\"\r\n";
    return out;
}

} // namespace pv
