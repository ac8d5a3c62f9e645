// Feeds arbitrary bytes to the secret store's reader. A text it accepts is written back as the
// same entries; a text it refuses is refused with a message naming the file and the line, never
// taken for an empty store.

#include "base/DtcError.h"
#include "platform/SecretFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace pv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<SecretEntry> entries;
    try {
        entries = ReadSecretFile(text, "secrets.ini");
    } catch (const DtcError& e) {
        if (e.description().rfind("The secret store secrets.ini is damaged at line ", 0) != 0) std::abort();
        return 0;
    }
    std::vector<SecretEntry> again = ReadSecretFile(WriteSecretFile(entries), "secrets.ini");
    if (again.size() != entries.size()) std::abort();
    for (size_t i = 0; i < entries.size(); ++i)
        if (again[i].id != entries[i].id || again[i].connection != entries[i].connection ||
            again[i].user.value_or("") != entries[i].user.value_or("") || again[i].secret != entries[i].secret)
            std::abort();
    return 0;
}
