#pragma once
// Databases a chart's query reads from when its page is made: SQLite files ("sqlite:PATH") and
// PostgreSQL servers (a "postgresql://" address or a keyword string such as "host=h dbname=d").
// Queries run read-only, one statement each, within a time limit, and their results are bounded.
// What goes in (connections, names, queries) is UTF-8, as the databases take it; texts come back
// in the system's code page, characters it lacks carried (base/Cp1252.h).
//
// The drivers are a library of their own, loaded at the first database opened.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pv {

struct DatabaseAddress {
    enum Kind { Sqlite, Postgres } kind = Sqlite;
    std::string target;  // the file for SQLite, the connection string for PostgreSQL
};

// Reads a connection text; a relative SQLite path starts at `baseFolder`. Throws DtcError for a
// text that names no database, and for a PostgreSQL text that libpq cannot read or that uses a
// keyword other than those a page may give (PostgresConnectionKeywords): a password (passwords
// belong in the secret store, not in pages), a password file, a service file, certificates and
// keys would reach files or hosts behind the author's back.
DatabaseAddress ParseDatabaseAddress(const std::string& connection, const std::string& baseFolder);

// The keywords a page's PostgreSQL connection may give.
const std::vector<std::string>& PostgresConnectionKeywords();

// The keywords of a PostgreSQL connection text as libpq reads it (a URI's parts included), those
// set only. Throws DtcError with libpq's message for a text it cannot read.
std::vector<std::pair<std::string, std::string>> PostgresKeywords(const std::string& connection);

// Whether two connection texts, each with its user name (UTF-8), log in to the same database as the
// same user: for PostgreSQL the host, host address, port, database name and user as libpq reads
// them (a user name given beside the text wins over the text's, as when connecting); for SQLite
// the same text and user. Texts libpq cannot read log in nowhere.
bool SameDatabaseLogin(const std::string& connection, const std::string& user, const std::string& otherConnection,
                       const std::string& otherUser);

// The bounds of one query; each is a setting of the same name in the per-user settings' section
// "Database" (controls/DatabaseContents.h), which a message about it names.
struct DatabaseLimits {
    size_t maxRows = 100000;    // MaxRows
    size_t maxColumns = 1024;   // MaxColumns
    int statementSeconds = 30;  // StatementSeconds
    // MaxBytes: the result as a page holds it, counted as it arrives: the bytes of every name and
    // value and ResultItemBytes more for each name, row and value. A page holds a chart's data of
    // at most 32 MiB, so a larger result could never be written into one.
    size_t maxBytes = size_t(32) << 20;
    int busySeconds = 5;  // BusySeconds: how long SQLite waits for a writer to let go of the file
};
// About what a page spends around each name, row and value of a result besides its own bytes:
// counted, so that a result of many small values is bounded as well as one of large values.
inline constexpr size_t ResultItemBytes = 16;

struct QueryResult {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;  // nothing for NULL
};

class Database {
public:
    virtual ~Database() = default;
    // Runs one statement that only reads. Throws DtcError with the database's own message, or
    // naming the limit the result went past (at once, holding no more of the result than it).
    // A blob is given as \x and its bytes in hexadecimal, as PostgreSQL writes bytea; a text
    // holding a NUL byte is refused, naming its row and column, since no page can hold it.
    virtual QueryResult query(const std::string& sql, const DatabaseLimits& limits) = 0;
};

// Throws DtcError when the database cannot be opened (the driver's own message).
std::unique_ptr<Database> OpenDatabase(const DatabaseAddress& address, const std::string& user, const std::string& password);

} // namespace pv
