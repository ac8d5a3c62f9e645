#pragma once
// Secrets (database passwords) kept out of pages: a page holds a reference ("secret:" and sixteen
// hexadecimal digits), the secret itself lives in a per-user file only its owner may read,
// $XDG_CONFIG_HOME/PlotvaneDTC/secrets.ini (mode 0600), one entry per connection and user name.
// Nothing here logs or prints a secret.

#include <optional>
#include <string>

namespace pv {

class SecretStore {
public:
    // Stores the secret of a connection and user name and returns its reference.
    static std::string Put(const std::string& connection, const std::string& user, const std::string& secret);
    // The secret a reference stands for; nothing for a reference this user's store does not hold,
    // or a text that is no reference.
    static std::optional<std::string> Get(const std::string& reference);
    static bool IsReference(const std::string& value);
    // The reference of a connection and user name (whether or not a secret is stored for them).
    static std::string ReferenceFor(const std::string& connection, const std::string& user);
    static std::string StoreFile();
};

// What a secret shows as wherever values are printed.
inline constexpr const char* MaskedSecret = "********";

} // namespace pv
