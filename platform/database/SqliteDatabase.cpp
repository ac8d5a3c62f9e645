#include "platform/database/Drivers.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"

#include <sqlite3.h>

#include <chrono>

namespace pv {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "SQLite"); }

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string& file) : file_(file) {
        // Read-only: a missing file is an error, never a new empty database.
        int status = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (status != SQLITE_OK) {
            std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
            sqlite3_close(db_);
            db_ = nullptr;
            fail("Cannot open the SQLite database " + file + ": " + message);
        }
        exec("PRAGMA query_only = ON");
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    }
    ~SqliteDatabase() override { sqlite3_close(db_); }

    QueryResult query(const std::string& sql, const DatabaseLimits& limits) override {
        sqlite3_stmt* statement = nullptr;
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, &rest) != SQLITE_OK)
            fail(sqlite3_errmsg(db_));
        Statement owned{statement};
        if (!statement) fail("The query is empty");
        sqlite3_stmt* second = nullptr;
        sqlite3_prepare_v2(db_, rest, -1, &second, nullptr);
        Statement ownedSecond{second};
        if (second) fail("The query holds more than one statement; a chart's query is one");
        if (!sqlite3_stmt_readonly(statement)) fail("The query would change the database; a chart's query only reads");

        QueryResult result;
        int columns = sqlite3_column_count(statement);
        if (static_cast<size_t>(columns) > limits.maxColumns)
            fail("The query gives " + std::to_string(columns) + " columns; at most " + std::to_string(limits.maxColumns) + " are read");
        for (int c = 0; c < columns; ++c) result.columns.push_back(Text(sqlite3_column_name(statement, c)));

        // The time limit: SQLite asks now and then whether to go on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.statementSeconds);
        sqlite3_progress_handler(db_, 1000, [](void* at) {
            return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(at) ? 1 : 0;
        }, const_cast<std::chrono::steady_clock::time_point*>(&deadline));
        int status;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
            if (result.rows.size() == limits.maxRows)
                fail("The query gives more than " + std::to_string(limits.maxRows) + " rows, the most a chart reads");
            auto& row = result.rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL)
                    row.emplace_back();
                else
                    row.emplace_back(Text(reinterpret_cast<const char*>(sqlite3_column_text(statement, c))));
            }
        }
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        if (status == SQLITE_INTERRUPT)
            fail("The query ran longer than " + std::to_string(limits.statementSeconds) + " seconds and was stopped");
        if (status != SQLITE_DONE) fail(sqlite3_errmsg(db_));
        return result;
    }

private:
    struct Statement {
        sqlite3_stmt* statement;
        ~Statement() { sqlite3_finalize(statement); }
    };

    static std::string Text(const char* utf8) { return utf8 ? chart::Utf8ToCp1252(utf8, true) : std::string(); }

    void exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            fail(message);
        }
    }

    std::string file_;
    sqlite3* db_ = nullptr;
};

} // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& file) { return std::make_unique<SqliteDatabase>(file); }

} // namespace pv
