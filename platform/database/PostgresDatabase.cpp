#include "platform/database/Drivers.h"

#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "platform/database/ResultBounds.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace pv {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "PostgreSQL"); }

struct ResultFree {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

class PostgresDatabase : public Database {
public:
    PostgresDatabase(const std::string& connection, const std::string& user, const std::string& password) {
        // The connection text is expanded as libpq reads it; the user and password go beside it,
        // so that neither is ever written into it.
        std::vector<const char*> keys{"dbname", "client_encoding", "connect_timeout", "application_name"};
        std::vector<const char*> values{connection.c_str(), "UTF8", "10", "plotvane"};
        if (!user.empty()) keys.push_back("user"), values.push_back(user.c_str());
        if (!password.empty()) keys.push_back("password"), values.push_back(password.c_str());
        keys.push_back(nullptr), values.push_back(nullptr);
        conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string message = conn_ ? Trimmed(PQerrorMessage(conn_)) : "out of memory";
            PQfinish(conn_);
            conn_ = nullptr;
            fail("Cannot connect to the PostgreSQL database: " + message);
        }
    }
    ~PostgresDatabase() override { PQfinish(conn_); }

    QueryResult query(const std::string& sql, const DatabaseLimits& limits) override {
        // A read-only transaction with a time limit, rolled back whatever happens.
        command("BEGIN READ ONLY");
        try {
            command("SET LOCAL statement_timeout = " + std::to_string(static_cast<long>(limits.statementSeconds) * 1000));
            // bytea as \x and hexadecimal whatever the server says, as SQLite's blobs are given.
            command("SET LOCAL bytea_output = 'hex'");
            QueryResult result = rows(sql, limits);
            command("ROLLBACK");
            return result;
        } catch (...) {
            Result(PQexec(conn_, "ROLLBACK"));
            throw;
        }
    }

private:
    void command(const std::string& sql) {
        Result result(PQexec(conn_, sql.c_str()));
        if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) fail(Trimmed(PQerrorMessage(conn_)));
    }

    // The rows one at a time, so that a result past a limit is never held whole.
    QueryResult rows(const std::string& sql, const DatabaseLimits& limits) {
        // The extended protocol takes one statement only.
        if (!PQsendQueryParams(conn_, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0))
            fail(Trimmed(PQerrorMessage(conn_)));
        PQsetSingleRowMode(conn_);
        // A limit hit stops the query on the server, and what it sent meanwhile is read and
        // dropped a row at a time, so that the transaction can be rolled back.
        struct Stop {
            PostgresDatabase& db;
            bool read = false;
            ~Stop() {
                if (read) return;
                db.cancel();
                while (Result rest{PQgetResult(db.conn_)}) {
                }
            }
        } stop{*this};
        QueryResult out;
        ResultBounds bounds(limits, "PostgreSQL");
        std::string failure;
        while (Result result{PQgetResult(conn_)}) {
            ExecStatusType status = PQresultStatus(result.get());
            if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)
                take(result.get(), out, bounds);
            else if (status != PGRES_COMMAND_OK && failure.empty())
                failure = Trimmed(PQresultErrorMessage(result.get()));
        }
        stop.read = true;
        if (!failure.empty()) fail(failure);
        return out;
    }

    static void take(const PGresult* result, QueryResult& out, ResultBounds& bounds) {
        const int fields = PQnfields(result);
        if (out.columns.empty() && fields > 0) {
            bounds.columns(static_cast<size_t>(fields));
            for (int c = 0; c < fields; ++c) {
                out.columns.push_back(chart::Utf8ToCp1252(PQfname(result, c), true));
                bounds.name(out.columns.back());
            }
        }
        for (int r = 0; r < PQntuples(result); ++r) {
            bounds.row(out.rows.size());
            auto& row = out.rows.emplace_back();
            row.reserve(static_cast<size_t>(fields));
            for (int c = 0; c < fields; ++c) {
                if (PQgetisnull(result, r, c)) {
                    bounds.value(0);
                    row.emplace_back();
                } else {
                    const std::string_view utf8(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c)));
                    row.emplace_back(bounds.text(utf8, out, static_cast<size_t>(c)));
                }
            }
        }
    }

    void cancel() {
        if (PGcancel* handle = PQgetCancel(conn_)) {
            char error[256];
            PQcancel(handle, error, sizeof error);
            PQfreeCancel(handle);
        }
    }

    PGconn* conn_ = nullptr;
};

} // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& connection, const std::string& user, const std::string& password) {
    return std::make_unique<PostgresDatabase>(connection, user, password);
}

} // namespace pv
