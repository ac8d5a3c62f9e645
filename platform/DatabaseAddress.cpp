/*
 * Turns a connection text into a database kind and target, compares two logins, and opens
 * databases. Texts starting with "sqlite:" are handled here; others go to the driver library,
 * which is loaded when one of its entry points is first needed. A page's text passes through
 * ParseDatabaseAddress, which checks its keywords, and the resulting address then goes to
 * OpenDatabase.
 */
#include "platform/Database.h"

#include "base/DtcError.h"
#include "base/TextUtil.h"
#include "platform/LoadedLibrary.h"

#include <algorithm>
#include <filesystem>

namespace pv {

namespace {

[[noreturn]] void refuse(const std::string& why) { throw DtcError(ErrInvalidArgument, why, "Database"); }

bool isSqlite(const std::string& text) { return text.size() >= 7 && EqualsNoCase(text.substr(0, 7), "sqlite:"); }

// A keyword that is not set gives an empty text, so callers cannot tell it from one set to
// nothing.
std::string valueOf(const std::vector<std::pair<std::string, std::string>>& keywords, const char* name) {
    for (const auto& [keyword, value] : keywords)
        if (keyword == name) return value;
    return {};
}

} // namespace

DatabaseAddress ParseDatabaseAddress(const std::string& connection, const std::string& baseFolder) {
    std::string text(TrimSpaces(connection));
    if (text.empty()) refuse("No database connection is given");
    if (isSqlite(text)) {
        std::filesystem::path file(text.substr(7));
        if (file.empty()) refuse("The connection \"" + text + "\" names no SQLite file");
        // With the base folder "/srv", "sqlite:data/a.db" becomes "/srv/data/a.db"; with none, the
        // path starts at the current folder.
        if (file.is_relative()) file = std::filesystem::path(baseFolder.empty() ? "." : baseFolder) / file;
        return {DatabaseAddress::Sqlite, file.string()};
    }
    bool address = AsciiLower(text).starts_with("postgresql://") || AsciiLower(text).starts_with("postgres://");
    if (!address && text.find('=') == std::string::npos)
        refuse("The connection \"" + text + "\" names no database: use sqlite:FILE, a postgresql:// address or "
               "PostgreSQL keywords such as \"host=db dbname=sales\"");
    const std::vector<std::string>& allowed = PostgresConnectionKeywords();
    for (const auto& [keyword, value] : PostgresKeywords(text)) {
        // Tested before the list of allowed keywords, which lacks it too, so that the author reads
        // where a password belongs and not the general refusal.
        if (keyword == "password")
            refuse("The connection carries a password: keep it out of the page and give it as the password on the "
                   "chart's database page, which keeps it in the secret store");
        if (std::find(allowed.begin(), allowed.end(), keyword) == allowed.end())
            refuse("The connection gives \"" + keyword + "\", which a page's connection may not: it could make the "
                   "database library read files or reach hosts behind the author's back. A connection takes " +
                   JoinTexts(allowed));
    }
    return {DatabaseAddress::Postgres, text};
}

const std::vector<std::string>& PostgresConnectionKeywords() {
    static const std::vector<std::string> keywords = {
        "host",       "hostaddr",      "port",          "dbname",          "user",     "connect_timeout",
        "sslmode",    "application_name", "target_session_attrs", "keepalives", "keepalives_idle",
        "keepalives_interval", "keepalives_count", "tcp_user_timeout"};
    return keywords;
}

// The entry point is looked up once and kept. The cast must match the function's real signature,
// which nothing checks, and as standard containers cross the call, both sides must be built with
// the same C++ library.
std::vector<std::pair<std::string, std::string>> PostgresKeywords(const std::string& connection) {
    using ParseEntry = bool (*)(const std::string&, std::vector<std::pair<std::string, std::string>>&, std::string&);
    static ParseEntry parse = reinterpret_cast<ParseEntry>(
        LoadEntryBesideModule("libPlotvaneDatabase.so", "PlotvaneConnectionKeywords", "database library", "Database"));
    std::vector<std::pair<std::string, std::string>> keywords;
    std::string error;
    // The text is not repeated: it may hold a password.
    if (!parse(connection, keywords, error)) refuse("The connection cannot be read as PostgreSQL reads it: " + error);
    return keywords;
}

bool SameDatabaseLogin(const std::string& connection, const std::string& user, const std::string& otherConnection,
                       const std::string& otherUser) {
    std::string text(TrimSpaces(connection)), other(TrimSpaces(otherConnection));
    // If either text is SQLite, both texts must match exactly, case included: "sqlite:a.db" and
    // "SQLite:a.db" count as different.
    if (isSqlite(text) || isSqlite(other)) return text == other && user == otherUser;
    std::vector<std::pair<std::string, std::string>> keywords, otherKeywords;
    try {
        keywords = PostgresKeywords(text);
        otherKeywords = PostgresKeywords(other);
    } catch (const DtcError&) {
        return false;
    }
    // No defaults are filled in: "port=5432" on one side and no port on the other compares "5432"
    // with an empty text and gives false.
    for (const char* name : {"host", "hostaddr", "port", "dbname"})
        if (valueOf(keywords, name) != valueOf(otherKeywords, name)) return false;
    // Each side settles its own user first, so the user "ann" given beside one text matches
    // "user=ann" inside the other.
    return (user.empty() ? valueOf(keywords, "user") : user) == (otherUser.empty() ? valueOf(otherKeywords, "user") : otherUser);
}

// The driver returns a bare pointer, which the unique_ptr takes over and deletes through
// Database's virtual destructor.
std::unique_ptr<Database> OpenDatabase(const DatabaseAddress& address, const std::string& user, const std::string& password) {
    using OpenEntry = Database* (*)(const DatabaseAddress&, const std::string&, const std::string&);
    static OpenEntry open = reinterpret_cast<OpenEntry>(
        LoadEntryBesideModule("libPlotvaneDatabase.so", "PlotvaneOpenDatabase", "database library", "Database"));
    return std::unique_ptr<Database>(open(address, user, password));
}

} // namespace pv
