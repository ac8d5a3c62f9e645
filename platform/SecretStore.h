#pragma once
// Secrets (database passwords) kept out of pages: a page holds a reference ("secret:" and sixteen
// hexadecimal digits, chosen at random), the secret itself lives in a per-user file only its owner
// may read, $XDG_CONFIG_HOME/PlotvaneDTC/secrets.ini (mode 0600), one entry per connection and
// user name. Each entry keeps the connection and user it was given for, and hands its secret to
// that login only: a reference copied into another page, beside another host, unlocks nothing.
// Nothing here logs or prints a secret.

#include <cstddef>
#include <optional>
#include <string>

namespace pv {

class SecretStore {
public:
    static constexpr size_t MaxSecretBytes = 4096;
    static constexpr size_t MaxStoreBytes = size_t(1) << 20;

    // What Put did with the store.
    enum class Outcome { Stored, Replaced, Unchanged, Kept };
    struct Stored {
        std::string reference;
        Outcome outcome = Outcome::Stored;
    };
    // What Put does with another secret stored for the same login.
    enum class Existing { Replace, Keep };

    // Stores the secret of a connection and user name (texts as the chart holds them) and gives
    // its reference: that of the entry already kept for the same login (SameDatabaseLogin), else
    // a new one. Another secret there is replaced, or with Existing::Keep left as it is (Kept).
    // Throws DtcError, the store unchanged, for a secret or a store past its bound and for a
    // store that cannot be read.
    static Stored Put(const std::string& connection, const std::string& user, const std::string& secret,
                      Existing existing = Existing::Replace);
    // The secret a reference stands for, when it was stored for this connection and user;
    // nothing for a reference the store does not hold or a text that is no reference. Throws
    // DtcError when the entry belongs to another login (the secret is not handed out) and for a
    // store that cannot be read.
    static std::optional<std::string> Get(const std::string& reference, const std::string& connection,
                                          const std::string& user);
    // The reference of the entry kept for this login, if any.
    static std::optional<std::string> ReferenceFor(const std::string& connection, const std::string& user);
    static bool IsReference(const std::string& value);
    static std::string StoreFile();
};

// What a secret shows as wherever values are printed.
inline constexpr const char* MaskedSecret = "********";

} // namespace pv
