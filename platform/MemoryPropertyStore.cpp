/*
 * Keeps named texts in a vector of pairs and finds them by comparing names from the front, so
 * lookup time grows with the number of entries. Reading and writing apply the caller's default,
 * while toBytes and fromBytes turn the whole list into bytes and back in the same order.
 */
#include "platform/MemoryPropertyStore.h"

#include "base/DtcError.h"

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
    // A value equal to its default removes the entry, so a later read returns whatever default
    // that read passes.
    if (value == defaultValue) {
        if (it != entries_.end()) entries_.erase(it);
        return;
    }
    if (it != entries_.end())
        it->second = value;
    else
        entries_.emplace_back(name, value);
}

namespace {
const std::string_view Magic = "PVPB1";

void putLength(std::string& out, size_t length) {
    // A length of 300 (0x12C) becomes the bytes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
}

[[noreturn]] void damaged(const std::string& why) {
    throw DtcError(ErrInvalidArgument, "Damaged property data: " + why, "PropertyStore");
}
} // namespace

std::string MemoryPropertyStore::toBytes() const {
    std::string out(Magic);
    for (const auto& [name, value] : entries_) {
        putLength(out, name.size());
        out += name;
        putLength(out, value.size());
        out += value;
    }
    return out;
}

void MemoryPropertyStore::fromBytes(std::string_view bytes) {
    if (bytes.substr(0, Magic.size()) != Magic) damaged("it does not start with " + std::string(Magic));
    size_t pos = Magic.size();
    auto takeText = [&](const char* what) {
        // pos does not pass the end, so the subtraction cannot wrap. Comparing with what is left,
        // rather than adding length to pos, keeps a huge length from overflowing.
        if (bytes.size() - pos < 4) damaged(std::string("the length of a ") + what + " is cut short");
        size_t length = 0;
        // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set
        // the higher bits of the length.
        for (int i = 0; i < 4; ++i) length |= static_cast<size_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        pos += 4;
        if (bytes.size() - pos < length) damaged(std::string("a ") + what + " is cut short");
        std::string text(bytes.substr(pos, length));
        pos += length;
        return text;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    while (pos < bytes.size()) {
        std::string name = takeText("name");
        std::string value = takeText("value");
        entries.emplace_back(std::move(name), std::move(value));
    }
    // Replaced only after all the bytes have been read, as a throw above must leave the old
    // entries in place.
    entries_ = std::move(entries);
}

bool MemoryPropertyStore::contains(const std::string& name) const {
    return findEntry(entries_, name) != entries_.end();
}

} // namespace pv
