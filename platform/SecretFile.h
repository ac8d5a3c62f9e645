#pragma once
// The secret store's file: a section [Secrets] of lines "ID=VALUE", ID sixteen hexadecimal digits
// and VALUE the login's connection, user name and secret, each in hexadecimal (so that any byte
// survives), joined by ":". Entries written before logins were kept hold the secret alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

struct SecretEntry {
    std::string id;  // sixteen lower-case hexadecimal digits
    // The login the secret was given for; none in an entry written before logins were kept.
    std::optional<std::string> connection, user;
    std::string secret;
};

// The entries of the file's text, in order. A line that is not an entry is a DtcError naming the
// file (`fileName`) and the line: a damaged store is never taken for an empty one.
std::vector<SecretEntry> ReadSecretFile(std::string_view text, const std::string& fileName);
std::string WriteSecretFile(const std::vector<SecretEntry>& entries);

} // namespace pv
