#include "platform/Database.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "platform/LoadedLibrary.h"

#include <filesystem>
#include <regex>

namespace pv {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw DtcError(ErrInvalidArgument, why, "Database"); }

// Whether a PostgreSQL connection text carries a password: "password=" among its keywords, a
// "user:password@" part of its address, or "password=" among the address's parameters.
bool CarriesPassword(const std::string& text) {
    static const std::regex keyword(R"((^|\s)password\s*=)", std::regex::icase);
    static const std::regex inAddress(R"(^postgres(ql)?://[^/@?]*:[^/@?]*@)", std::regex::icase);
    static const std::regex parameter(R"([?&]password=)", std::regex::icase);
    return std::regex_search(text, keyword) || std::regex_search(text, inAddress) || std::regex_search(text, parameter);
}

} // namespace

DatabaseAddress ParseDatabaseAddress(const std::string& connection, const std::string& baseFolder) {
    std::string text(TrimSpaces(connection));
    if (text.empty()) refuse("No database connection is given");
    if (text.size() >= 7 && EqualsNoCase(text.substr(0, 7), "sqlite:")) {
        std::filesystem::path file(text.substr(7));
        if (file.empty()) refuse("The connection \"" + text + "\" names no SQLite file");
        if (file.is_relative()) file = std::filesystem::path(baseFolder.empty() ? "." : baseFolder) / file;
        return {DatabaseAddress::Sqlite, file.string()};
    }
    bool address = AsciiLower(text).starts_with("postgresql://") || AsciiLower(text).starts_with("postgres://");
    if (!address && text.find('=') == std::string::npos)
        refuse("The connection \"" + text + "\" names no database: use sqlite:FILE, a postgresql:// address or "
               "PostgreSQL keywords such as \"host=db dbname=sales\"");
    if (CarriesPassword(text))
        refuse("The connection carries a password: keep it out of the page and give it as the password on the "
               "chart's database page, which keeps it in the secret store");
    return {DatabaseAddress::Postgres, text};
}

std::unique_ptr<Database> OpenDatabase(const DatabaseAddress& address, const std::string& user, const std::string& password) {
    using OpenEntry = Database* (*)(const DatabaseAddress&, const std::string&, const std::string&);
    static OpenEntry open = reinterpret_cast<OpenEntry>(
        LoadEntryBesideModule("libPlotvaneDatabase.so", "PlotvaneOpenDatabase", "database library", "Database"));
    return std::unique_ptr<Database>(open(address, user, password));
}

} // namespace pv
