// Feeds arbitrary bytes to the reading of a chart's database connection: a text is taken as a
// SQLite file or a PostgreSQL login, or refused with the library's error, and never one that gives
// a keyword outside the list a page may use. A text taken logs in where it says, as itself.

#include "base/DtcError.h"
#include "platform/Database.h"
#include "platform/LoadedLibrary.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

extern "C" bool PlotvaneConnectionKeywords(const std::string& text, std::vector<std::pair<std::string, std::string>>& keywords,
                                           std::string& error);

namespace pv {
// The database library is linked in here rather than loaded.
void* LoadEntryBesideModule(const std::string&, const char*, const std::string&, const std::string&) {
    return reinterpret_cast<void*>(&PlotvaneConnectionKeywords);
}
} // namespace pv

using namespace pv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;  // a C string's end: libpq reads no further
    DatabaseAddress address;
    try {
        address = ParseDatabaseAddress(text, "/page/folder");
    } catch (const DtcError&) {
        return 0;
    }
    if (address.kind == DatabaseAddress::Postgres) {
        const auto& allowed = PostgresConnectionKeywords();
        for (const auto& [keyword, value] : PostgresKeywords(address.target))
            if (std::find(allowed.begin(), allowed.end(), keyword) == allowed.end()) std::abort();
    }
    if (!SameDatabaseLogin(text, "reader", text, "reader")) std::abort();
    return 0;
}
