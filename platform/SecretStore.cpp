/*
 * Keeps database passwords in one per-user file and trades them for references. Put, Get and
 * ReferenceFor each read the whole file afresh, since nothing is held in memory between calls. A
 * lookup by login goes through entryFor, one by reference compares ids, and both rely on belongsTo
 * to decide whose entry it is. Writers hold a FileLock on the store's path from reading the
 * entries to writing them back. Entries without a login are bound to one when Put or Get meets
 * them, and keep their id, so references already in pages still work.
 */
#include "platform/SecretStore.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/FileLock.h"
#include "base/TextUtil.h"
#include "platform/Database.h"
#include "platform/IniFileSettings.h"
#include "platform/SecretFile.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace pv {

namespace {

const std::string Prefix = "secret:";
constexpr size_t MaxLoginBytes = 4096;

// Ends the operation by throwing; callers rely on it not returning, as randomId does at its end.
[[noreturn]] void refuse(const std::string& why) { throw DtcError(ErrInvalidArgument, why, "SecretStore"); }

// Missing: an empty store. Anything else that keeps it from being read is an error, so that a
// store is never taken for empty and written over.
std::vector<SecretEntry> readStore() {
    const std::string file = SecretStore::StoreFile();
    std::string text;
    if (!ReadDocumentIfPresent(file, text, "SecretStore", SecretStore::MaxStoreBytes)) return {};
    return ReadSecretFile(text, file);
}

// The size is checked on the finished text, before the file is touched, so a refusal leaves the
// store as it was.
void writeStore(const std::vector<SecretEntry>& entries) {
    std::string text = WriteSecretFile(entries);
    if (text.size() > SecretStore::MaxStoreBytes)
        refuse("The secret store " + SecretStore::StoreFile() + " would grow past " +
               std::to_string(SecretStore::MaxStoreBytes / 1024) + " KB with this entry (it holds " +
               std::to_string(entries.size() - 1) + "); it is left as it was");
    WriteFileAtomically(SecretStore::StoreFile(), text, "SecretStore", Durability::Flushed, Replacing::Private);
}

// The reference entries had before they kept their login: a hash of the connection and user, the
// same in every page. Such an entry is taken for the login whose hash it is, and then keeps it.
std::string legacyId(const std::string& connection, const std::string& user) {
    // This is 64-bit FNV-1a, whose product wraps modulo 2^64. The constants, the separator and the
    // byte order must stay as they are, or entries written without a login match nobody. The
    // separator keeps "ab" with "c" apart from "a" with "bc".
    uint64_t hash = 14695981039346656037ull;
    for (char c : connection + '\x1f' + user) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Draws 64 random bits as sixteen hexadecimal digits and draws again if an entry already has that
// id, giving up after sixteen tries.
std::string randomId(const std::vector<SecretEntry>& entries) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned char bytes[8];
        ssize_t got = 0;
        // A signal may interrupt the call before any bytes arrive; only that error is tried again.
        while ((got = ::getrandom(bytes, sizeof bytes, 0)) < 0 && errno == EINTR) {
        }
        if (got != static_cast<ssize_t>(sizeof bytes)) refuse("The system gives no random numbers for a secret's reference");
        std::string id = ToHex(std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes), true);
        bool taken = false;
        for (const SecretEntry& entry : entries) taken |= entry.id == id;
        if (!taken) return id;
    }
    refuse("No free reference could be drawn for the secret");
}

// An entry without a login is matched by hash, so on the exact bytes of connection and user. Other
// entries are compared by SameDatabaseLogin, on UTF-8 text, with a missing user counted as "".
bool belongsTo(const SecretEntry& entry, const std::string& connection, const std::string& user) {
    if (!entry.connection) return entry.id == legacyId(connection, user);
    return SameDatabaseLogin(chart::Cp1252ToUtf8(*entry.connection), chart::Cp1252ToUtf8(entry.user.value_or("")),
                             chart::Cp1252ToUtf8(connection), chart::Cp1252ToUtf8(user));
}

// The first match in file order wins, null if there is none. The pointer leads into the vector and
// is valid only until the vector grows.
SecretEntry* entryFor(std::vector<SecretEntry>& entries, const std::string& connection, const std::string& user) {
    for (SecretEntry& entry : entries)
        if (belongsTo(entry, connection, user)) return &entry;
    return nullptr;
}

// The limits are inclusive and count bytes: a secret of 4096 bytes passes, one of 4097 is refused.
// The message gives the length only, never the secret.
void requireBounded(const std::string& connection, const std::string& user, const std::string& secret) {
    if (secret.size() > SecretStore::MaxSecretBytes)
        refuse("The password is " + std::to_string(secret.size()) + " bytes long; the secret store keeps passwords of at most " +
               std::to_string(SecretStore::MaxSecretBytes) + " bytes");
    if (connection.size() > MaxLoginBytes || user.size() > MaxLoginBytes)
        refuse("The connection or user name is longer than " + std::to_string(MaxLoginBytes) +
               " bytes, more than the secret store keeps");
}

} // namespace

std::string SecretStore::StoreFile() { return UserConfigFolder() + "/PlotvaneDTC/secrets.ini"; }

bool SecretStore::IsReference(const std::string& value) {
    // The length is checked first, 7 for the prefix and 16 for the digits, so the search below
    // covers exactly the id. Upper-case digits are refused, because ids are compared as plain
    // text.
    if (value.size() != Prefix.size() + 16 || value.compare(0, Prefix.size(), Prefix) != 0) return false;
    return value.find_first_not_of("0123456789abcdef", Prefix.size()) == std::string::npos;
}

// Only reads: it takes no lock and leaves an entry without a login unbound.
std::optional<std::string> SecretStore::ReferenceFor(const std::string& connection, const std::string& user) {
    std::vector<SecretEntry> entries = readStore();
    SecretEntry* entry = entryFor(entries, connection, user);
    return entry ? std::optional<std::string>(Prefix + entry->id) : std::nullopt;
}

SecretStore::Stored SecretStore::Put(const std::string& connection, const std::string& user, const std::string& secret,
                                     Existing existing) {
    requireBounded(connection, user, secret);
    const std::string file = StoreFile();
    std::error_code ec;
    // The folder must be there before the lock is taken on a path inside it.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Taken before the read and held until return; otherwise two calls could start from the same
    // entries and the later write would lose the earlier one's.
    FileLock lock(file, "SecretStore");
    std::vector<SecretEntry> entries = readStore();
    Stored stored;
    SecretEntry* entry = entryFor(entries, connection, user);
    if (entry) {
        bool bound = entry->connection.has_value();
        stored.reference = Prefix + entry->id;
        if (entry->secret == secret) {
            stored.outcome = Outcome::Unchanged;
            // With the same secret, an entry that has its login needs no write. One without goes
            // on to be bound below, still reported as Unchanged.
            if (bound) return stored;
        } else if (existing == Existing::Keep) {
            // Returns before anything is written, so a kept entry without a login stays unbound.
            stored.outcome = Outcome::Kept;
            return stored;
        } else {
            stored.outcome = Outcome::Replaced;
        }
    } else {
        // Nothing is added to the vector after this, so the pointer stays valid to the end. The
        // outcome keeps its default, Stored.
        entry = &entries.emplace_back();
        entry->id = randomId(entries);
        stored.reference = Prefix + entry->id;
    }
    // An existing entry also takes the caller's spelling of the login, which may differ from the
    // one it was found under.
    entry->connection = connection;
    entry->user = user;
    entry->secret = secret;
    writeStore(entries);
    return stored;
}

std::optional<std::string> SecretStore::Get(const std::string& reference, const std::string& connection,
                                            const std::string& user) {
    if (!IsReference(reference)) return std::nullopt;
    const std::string id = reference.substr(Prefix.size());
    std::vector<SecretEntry> entries = readStore();
    for (SecretEntry& entry : entries) {
        if (entry.id != id) continue;
        // The id alone is not enough: the login must match before the secret is returned.
        if (!belongsTo(entry, connection, user))
            refuse("The password reference " + reference + " was stored for another database or user than this "
                   "connection and user name, and is not sent to them; give the password for this connection on the "
                   "chart's database page, or with \"plotvane db password\"");
        if (!entry.connection) {
            // An entry from before logins were kept takes the login it was found for.
            FileLock lock(StoreFile(), "SecretStore");
            // The first read was made without the lock, so the entries are read again under it, to
            // keep what others wrote meanwhile. An entry that has gained a login since then is not
            // bound anew.
            std::vector<SecretEntry> now = readStore();
            for (SecretEntry& kept : now)
                if (kept.id == id && !kept.connection) kept.connection = connection, kept.user = user;
            writeStore(now);
        }
        return entry.secret;
    }
    return std::nullopt;
}

} // namespace pv
