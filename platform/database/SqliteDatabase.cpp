/*
 * Runs one reading query on an SQLite file and returns its rows as text. The constructor checks
 * the file's kind, opens it read-only and restricts the connection; each query then sets its
 * limits, compiles the text, refuses what is not a single reading statement, and steps through the
 * rows. Values go through a ResultBounds as they are converted, so an oversized result ends the
 * loop early. Errors leave as DtcError, while small owner structs finalize the statements and
 * remove the time limit on every way out.
 */
#include "platform/database/Drivers.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "platform/database/ResultBounds.h"
#include "platform/database/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>

namespace pv {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "SQLite"); }

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string& file) : file_(file) {
        RequireSqliteFileKind(file);
        // Must come before the open below, since the replaced system call affects only files
        // opened after it.
        OpenSqliteFilesWithoutWaiting();
        // Read-only: a missing file is an error, never a new empty database.
        int status = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (status != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails, and it must still be
            // closed. The message belongs to that connection, so it is copied first; without a
            // connection the text comes from the status alone.
            std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(status);
            sqlite3_close(db_);
            db_ = nullptr;
            fail("Cannot open the SQLite database " + file + ": " + message);
        }
        exec("PRAGMA query_only = ON");
        // The file may come from anyone: its schema (views, triggers) may use nothing but what is
        // harmless, and no function may hand out the library's memory addresses.
        const int settings[][2] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                                   {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
                                   {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                                   {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0}};
        for (const auto& setting : settings)
            if (sqlite3_db_config(db_, setting[0], setting[1], nullptr) != SQLITE_OK)
                fail("Cannot open the SQLite database " + file + " safely: " + sqlite3_errmsg(db_));
    }
    ~SqliteDatabase() override { sqlite3_close(db_); }

    QueryResult query(const std::string& sql, const DatabaseLimits& limits) override {
        // The cap keeps the product within an int: at most 2147483 seconds become 2147483000
        // milliseconds.
        sqlite3_busy_timeout(db_, static_cast<int>(std::min(limits.busySeconds, INT_MAX / 1000)) * 1000);
        // No value the query makes may outgrow the result: a string or blob past MaxBytes fails
        // inside SQLite before it is made. The floor leaves room to read any schema.
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH,
                      static_cast<int>(std::clamp<size_t>(limits.maxBytes, size_t(1) << 20, INT_MAX)));

        sqlite3_stmt* statement = nullptr;
        const char* rest = nullptr;
        check(sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, &rest), limits);
        // Finalizes the statement on return and on each throw below; sqlite3_close refuses to
        // close a connection that still has one.
        Statement owned{statement};
        // Blank text or a lone comment compiles without error but yields no statement.
        if (!statement) fail("The query is empty");
        sqlite3_stmt* second = nullptr;
        // `rest` points just past the first statement. After "SELECT 1; " only a space is left,
        // which compiles to nothing and passes; after "SELECT 1; SELECT 2" a second statement
        // appears and is refused before anything runs.
        sqlite3_prepare_v2(db_, rest, -1, &second, nullptr);
        Statement ownedSecond{second};
        if (second) fail("The query holds more than one statement; a chart's query is one");
        if (!sqlite3_stmt_readonly(statement)) fail("The query would change the database; a chart's query only reads");

        QueryResult result;
        ResultBounds bounds(limits, "SQLite");
        int columns = sqlite3_column_count(statement);
        bounds.columns(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            result.columns.push_back(Text(sqlite3_column_name(statement, c)));
            bounds.name(result.columns.back());
        }

        // The time limit: SQLite asks now and then whether to go on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.statementSeconds);
        // Called about every 1000 steps of SQLite's virtual machine; returning 1 makes
        // sqlite3_step end with SQLITE_INTERRUPT. The handler keeps a pointer to the local
        // `deadline`, so it must be gone before this function returns.
        sqlite3_progress_handler(db_, 1000, [](void* at) {
            return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(at) ? 1 : 0;
        }, const_cast<std::chrono::steady_clock::time_point*>(&deadline));
        struct ProgressOff {
            sqlite3* db;
            ~ProgressOff() { sqlite3_progress_handler(db, 0, nullptr, nullptr); }
        } progressOff{db_};
        int status;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
            bounds.row(result.rows.size());
            // The row is added before its values are read, because ResultBounds::text takes the
            // number of rows held as the current row's number.
            auto& row = result.rows.emplace_back();
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) row.push_back(value(statement, c, result, bounds));
        }
        if (status == SQLITE_INTERRUPT)
            fail("The query ran longer than " + std::to_string(limits.statementSeconds) + " seconds and was stopped");
        // A finished loop ends with SQLITE_DONE, which is success here but not SQLITE_OK, so it is
        // mapped before the check.
        check(status == SQLITE_DONE ? SQLITE_OK : status, limits);
        return result;
    }

private:
    struct Statement {
        sqlite3_stmt* statement;
        ~Statement() { sqlite3_finalize(statement); }
    };

    static std::string Text(const char* utf8) { return utf8 ? chart::Utf8ToCp1252(utf8, true) : std::string(); }

    // A value as the result keeps it, counted before it is kept.
    static std::optional<std::string> value(sqlite3_stmt* statement, int c, const QueryResult& result, ResultBounds& bounds) {
        switch (sqlite3_column_type(statement, c)) {
        case SQLITE_NULL:
            bounds.value(0);
            // NULL stays distinct from an empty text, which is kept as an empty string.
            return std::nullopt;
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, c));
            const size_t size = static_cast<size_t>(sqlite3_column_bytes(statement, c));
            // The size is known beforehand, two digits a byte after the "\x" prefix, so a blob too
            // large is refused before its text is built. The three bytes 0a 1b 2c count 8 and give
            // "\x0a1b2c".
            bounds.value(2 + 2 * size);
            static const char digits[] = "0123456789abcdef";
            std::string hex = "\\x";
            hex.reserve(2 + 2 * size);
            for (size_t i = 0; i < size; ++i) hex += digits[bytes[i] >> 4], hex += digits[bytes[i] & 15];
            return hex;
        }
        default: {
            // Numbers are turned into text by this call too. It must precede sqlite3_column_bytes,
            // which then gives the length of that UTF-8 text; the length also carries any NUL
            // through to bounds.text, which refuses it.
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            const size_t size = text ? static_cast<size_t>(sqlite3_column_bytes(statement, c)) : 0;
            return bounds.text(std::string_view(text ? text : "", size), result, static_cast<size_t>(c));
        }
        }
    }

    // Fails with the database's message, or naming the setting a lock or a value went past.
    void check(int status, const DatabaseLimits& limits) {
        if (status == SQLITE_OK) return;
        // The low byte is the primary code, so extended forms of a lock count as well:
        // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
        if ((status & 0xff) == SQLITE_BUSY)
            fail("The SQLite database " + file_ + " stayed locked by a program writing to it for " +
                 std::to_string(limits.busySeconds) + " seconds" + WhereLimitIsSet("BusySeconds"));
        if (status == SQLITE_TOOBIG)
            fail("The query makes a value larger than " + std::to_string(limits.maxBytes) + " bytes, the most a chart reads" +
                 WhereLimitIsSet("MaxBytes"));
        fail(sqlite3_errmsg(db_));
    }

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
