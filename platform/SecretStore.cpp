#include "platform/SecretStore.h"

#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/FileLock.h"
#include "platform/IniFileSettings.h"
#include "platform/IniText.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace pv {

namespace {

const char* const Prefix = "secret:";
const char* const Section = "Secrets";

// Hexadecimal, so that any byte of a secret survives the file's text.
std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
    return out;
}

std::optional<std::string> FromHex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        if (std::sscanf(hex.c_str() + i, "%2x", &value) != 1) return std::nullopt;
        out += static_cast<char>(value);
    }
    return out;
}

std::string ReadStore() {
    try {
        return ReadFileOrThrow(SecretStore::StoreFile(), "SecretStore", size_t(1) << 20);
    } catch (const DtcError&) {
        return {};  // no store yet
    }
}

} // namespace

std::string SecretStore::StoreFile() { return UserConfigFolder() + "/PlotvaneDTC/secrets.ini"; }

std::string SecretStore::ReferenceFor(const std::string& connection, const std::string& user) {
    // FNV-1a over the connection and the user name: the same pair always finds its entry.
    uint64_t hash = 14695981039346656037ull;
    for (char c : connection + '\x1f' + user) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return Prefix + std::string(text);
}

bool SecretStore::IsReference(const std::string& value) {
    if (value.size() != 7 + 16 || value.compare(0, 7, Prefix) != 0) return false;
    return value.find_first_not_of("0123456789abcdef", 7) == std::string::npos;
}

std::string SecretStore::Put(const std::string& connection, const std::string& user, const std::string& secret) {
    std::string reference = ReferenceFor(connection, user);
    std::string file = StoreFile();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    FileLock lock(file, "SecretStore");
    std::string text = IniText::Store(ReadStore(), Section, reference.substr(7), ToHex(secret));
    WriteFileAtomically(file, text, "SecretStore", Durability::Flushed, Replacing::Private);
    return reference;
}

std::optional<std::string> SecretStore::Get(const std::string& reference) {
    if (!IsReference(reference)) return std::nullopt;
    std::optional<std::string> hex = IniText::Lookup(ReadStore(), Section, reference.substr(7));
    return hex ? FromHex(*hex) : std::nullopt;
}

} // namespace pv
