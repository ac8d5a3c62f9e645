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
#include <vector>

namespace pv {

struct DatabaseAddress {
    enum Kind { Sqlite, Postgres } kind = Sqlite;
    std::string target;  // the file for SQLite, the connection string for PostgreSQL
};

// Reads a connection text; a relative SQLite path starts at `baseFolder`. Throws DtcError for a
// text that names no database, and for a PostgreSQL address that carries a password (passwords
// belong in the secret store, not in pages).
DatabaseAddress ParseDatabaseAddress(const std::string& connection, const std::string& baseFolder);

struct DatabaseLimits {
    size_t maxRows = 100000;
    size_t maxColumns = 1024;
    int statementSeconds = 30;
};

struct QueryResult {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;  // nothing for NULL
};

class Database {
public:
    virtual ~Database() = default;
    // Runs one statement that only reads. Throws DtcError with the database's own message, or
    // naming the limit the result went past.
    virtual QueryResult query(const std::string& sql, const DatabaseLimits& limits) = 0;
};

// Throws DtcError when the database cannot be opened (the driver's own message).
std::unique_ptr<Database> OpenDatabase(const DatabaseAddress& address, const std::string& user, const std::string& password);

} // namespace pv
