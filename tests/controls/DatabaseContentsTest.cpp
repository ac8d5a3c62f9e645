// A chart's data from its query: the result shaped as the chart's settings say, read-only, bounded.

#include "base/DtcError.h"
#include "controls/ChartDTC.h"
#include "controls/DatabaseContents.h"
#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

using namespace pv;

namespace {

// ASSERT_EQ returns from this helper alone, so a failed statement is reported with SQLite's
// message while the caller carries on. Test bodies write ::Run because the plain name would find
// the Run member of testing::Test there.
void Run(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }

// Holds a folder with a four-row database and runs chart queries against it. Each query goes
// through a real page, so a bad one can fail in two places: while the page is saved, or in the
// direct QueryContents call after it.
struct Sales {
    Sales() {
        IniModule::SaveSettingValue("Default", "PATH", PV_SOURCE_DIR "/install");
        sqlite3* db = nullptr;
        sqlite3_open(dir.file("sales.db").c_str(), &db);
        // The mix is deliberate: a NULL, letters inside and outside the single-byte range, and a
        // REAL column beside an INTEGER one. A 5 stored in north comes back as 5.0, while the 6 in
        // south stays 6.
        Run(db, "CREATE TABLE sales(city TEXT, quarter TEXT, north REAL, south INTEGER);"
                "INSERT INTO sales VALUES ('Z\xc3\xbcrich','Q1',1.5,2), ('\xe6\x9d\xb1\xe4\xba\xac','Q2',NULL,4),"
                "('Basel','Q3',5,6), ('Bern','Q4',7,8);");
        sqlite3_close(db);
    }
    // The chart of a page in the folder, with these database settings.
    // (The page's save runs the query once with the settings' limits.)
    std::unique_ptr<ChartDTC> chart(const page::Assignments& values) {
        page::PageHost host(dir.file("p.html"), page::PageAccess::Edit);
        host.insert({"chart", "C", std::nullopt, std::nullopt, "", values});
        host.save();
        // Reopening the page gives a chart built from what was saved. The temporary host is gone
        // after this statement, while the chart lives on in its unique_ptr.
        std::unique_ptr<ChartDTC> chart = page::PageHost(dir.file("p.html")).chart("C");
        // The next call has to start without a page, or a control named C would already be there.
        std::filesystem::remove(dir.file("p.html"));
        return chart;
    }
    // Runs the query a second time, now under the given limits. A relative SQLite path is looked
    // up in dir.path().
    std::string contents(const page::Assignments& values, const DatabaseLimits& limits = {}) {
        return QueryContents(*chart(values), dir.path(), limits);
    }
    // Gives the failure's text, or "no error" when both runs succeed. A failure during the page's
    // save has the page's path and the control's name in front, so tests that expect one there
    // compare only a part or the end of the text.
    std::string error(const page::Assignments& values, const DatabaseLimits& limits = {}) {
        try {
            contents(values, limits);
        } catch (const DtcError& e) {
            return e.description();
        }
        return "no error";
    }
    // These members exist before the constructor's body runs, which needs dir to place the
    // database. They are destroyed in reverse order, settings last.
    pvtest::ScopedSettings settings;
    pvtest::TempDir dir;
    pvtest::ScopedMessageBoxes boxes;
};

// Row S has its NULLs in city and price, so one gap can fall among the row labels and the other
// among the data.
const QueryResult Result{{"region", "city", "units", "price"},
                         {{"N", "Oslo", "1", "2"}, {"S", std::nullopt, "3", std::nullopt}, {"E", "Riga", "5", "6"}}};

} // namespace

TEST(DatabaseContents, TheResultIsSlicedAndLabelledAsTheSettingsSay) {
    const struct {
        // from counts rows from 1, and a size of 0 takes all rows that remain. From 3 with size 5
        // gives the single row E; from 9 lies past the end and gives no rows, yet the headings
        // stay.
        long from, size;
        // The number of leading columns joined by a space into a row's label; with 0 the rows are
        // numbered instead. Two labels turn row S with its NULL city into "S ", leaving units and
        // price as data.
        int labels;
        std::string document;
    } cases[] = {
        {1, 0, 0, "<xml><rows><row>1</><row>2</><row>3</></><cols><col>region</><col>city</><col>units</><col>price</></>"
                  "<data><value>N</><value>Oslo</><value>1</><value>2</><value>S</><value/><value>3</><value/>"
                  "<value>E</><value>Riga</><value>5</><value>6</></></>"},
        {2, 1, 2, "<xml><rows>region city<row>S </></><cols><col>units</><col>price</></><data><value>3</><value/></></>"},
        {3, 5, 1, "<xml><rows>region<row>E</></><cols><col>city</><col>units</><col>price</></><data><value>Riga</><value>5</><value>6</></></>"},
        {9, 0, 1, "<xml><rows>region</><cols><col>city</><col>units</><col>price</></><data></></>"},
    };
    for (const auto& c : cases) EXPECT_EQ(ContentDocumentOf(Result, c.from, c.size, c.labels), c.document) << c.from;
}

TEST(DatabaseContents, ASqliteFileBesideThePageIsQueried) {
    Sales f;
    // Two label columns leave north and south as the data.
    std::string document = f.contents({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"DBHTMLROWLABELCTR", "2"},
                                       {"FPDBQUERY", "SELECT city, quarter, north, south FROM sales ORDER BY rowid"}});
    // The stored UTF-8 comes out as single bytes where the character has one (\xfc) and as a
    // numeric reference where it has none (&#26481;). The NULL in north becomes an empty <value/>.
    EXPECT_EQ(document, "<xml><rows>city quarter<row>Z\xfcrich Q1</><row>&#26481;&#20140; Q2</><row>Basel Q3</><row>Bern Q4</></>"
                        "<cols><col>north</><col>south</></><data><value>1.5</><value>2</><value/><value>4</><value>5.0</>"
                        "<value>6</><value>7.0</><value>8</></></>");
    // No label count is set, so the one row is labelled with its number.
    EXPECT_EQ(f.contents({{"DBHTMLCONNECTION", "sqlite:" + f.dir.file("sales.db")}, {"FPDBQUERY", "SELECT count(*) AS n FROM sales"}}),
              "<xml><rows><row>1</></><cols><col>n</></><data><value>4</></></>")
        << "an absolute path";
    EXPECT_EQ(f.contents({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"FPDBQUERY", "SELECT city FROM sales WHERE 0"}}),
              "<xml><rows></><cols><col>city</></><data></></>")
        << "an empty result";
    // The query holds the single byte \xfc, but the table stores \xc3\xbc. The count is 1 only if
    // the text is converted before SQLite compares it, and the column's name must make the way
    // back.
    EXPECT_EQ(f.contents({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"FPDBQUERY", "SELECT count(*) AS \"n\xfc\" FROM sales WHERE city = 'Z\xfcrich'"}}),
              "<xml><rows><row>1</></><cols><col>n\xfc</></><data><value>1</></></>")
        << "the query's own characters reach the database as it reads them";
}

TEST(DatabaseContents, OnlyOneReadingStatementRunsAndFailuresSayWhy) {
    Sales f;
    const std::string db = "sqlite:sales.db";
    const struct {
        page::Assignments settings;
        // A fragment to look for: the failure arises while the page is saved, so the page and
        // control are named before it.
        std::string message;
    } cases[] = {
        {{{"DBHTMLCONNECTION", db}, {"FPDBQUERY", "DELETE FROM sales"}}, "The query would change the database; a chart's query only reads"},
        {{{"DBHTMLCONNECTION", db}, {"FPDBQUERY", "SELECT 1; DROP TABLE sales"}}, "The query holds more than one statement; a chart's query is one"},
        {{{"DBHTMLCONNECTION", db}, {"FPDBQUERY", "SELECT nosuch FROM sales"}}, "no such column: nosuch"},
        {{{"DBHTMLCONNECTION", "sqlite:missing.db"}, {"FPDBQUERY", "SELECT 1"}}, "Cannot open the SQLite database"},
        {{{"DBHTMLCONNECTION", "sales.db"}, {"FPDBQUERY", "SELECT 1"}}, "names no database"},
        {{{"DBHTMLCONNECTION", "postgresql://u:pw@db/sales"}, {"FPDBQUERY", "SELECT 1"}}, "The connection carries a password"},
        {{{"DBHTMLCONNECTION", "host=db password=pw"}, {"FPDBQUERY", "SELECT 1"}}, "The connection carries a password"},
        {{{"FPDBCONNECTION", "Shop"}, {"FPDBQUERY", "SELECT 1"}}, "No connection is named \"Shop\""},
        {{{"DBHTMLCONNECTION", db}, {"FPDBQUERY", "SELECT 1"}, {"DBHTMLFROM", "two"}}, "DBHTMLFROM is \"two\", which is no whole number"},
    };
    for (const auto& c : cases) {
        const std::string said = f.error(c.settings);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
    // SQLite creates a missing file when opened in its default mode, so a mistyped name could
    // otherwise leave an empty database behind.
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("missing.db"))) << "no database is made";
    // The first limit is the row count, and the table's four rows exceed it by one. That they are
    // still there also shows that neither the DELETE nor the DROP above took effect.
    EXPECT_EQ(f.error({{"DBHTMLCONNECTION", db}, {"FPDBQUERY", "SELECT * FROM sales"}}, {3, 10, 30}),
              "The query gives more than 3 rows, the most a chart reads (MaxRows in the settings' section [Database])");

    // Saved only now, because a case above relies on the name Shop being unknown.
    IniModule::SaveSettingValue("Connections", "Shop", "sqlite:" + f.dir.file("sales.db"));
    EXPECT_NE(f.contents({{"FPDBCONNECTION", "Shop"}, {"FPDBQUERY", "SELECT 1 AS one"}}).find("<col>one</>"), std::string::npos);
}

TEST(DatabaseContents, ASqliteFileThatIsNoRegularFileIsRefusedAtOnce) {
    Sales f;
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has
    // to be found out before the open.
    ASSERT_EQ(mkfifo(f.dir.file("pipe.db").c_str(), 0600), 0);
    // The target is relative to the link's own folder. The refusal must describe what the link
    // leads to, yet name the link as the page gave it.
    std::filesystem::create_symlink("pipe.db", f.dir.file("link.db"));
    std::filesystem::create_directory(f.dir.file("folder.db"));
    const struct {
        std::string file, kind;
    } cases[] = {
        {f.dir.file("pipe.db"), "a FIFO (named pipe)"},
        {f.dir.file("link.db"), "a FIFO (named pipe)"},
        {"/dev/null", "a character device"},
        {f.dir.file("folder.db"), "a folder"},
    };
    // A file outside the page's folder is named in the settings, as its author would.
    IniModule::SaveSettingValue("Connections", "Null", "sqlite:/dev/null");
    for (const auto& c : cases) {
        const page::Assignments connection = c.file == "/dev/null" ? page::Assignments{{"FPDBCONNECTION", "Null"}}
                                                                   : page::Assignments{{"DBHTMLCONNECTION", "sqlite:" + c.file}};
        page::Assignments values = connection;
        values.push_back({"FPDBQUERY", "SELECT 1"});
        const std::string said = f.error(values);
        EXPECT_TRUE(said.ends_with("Cannot open the SQLite database " + c.file + ": it is " + c.kind + ", not a regular file")) << said;
    }

    // A FIFO where SQLite looks for the journal of a regular database: a failure, never a wait.
    ASSERT_EQ(mkfifo(f.dir.file("sales.db-journal").c_str(), 0600), 0);
    // Any failure will do here, as the wording is left open; a wait would hang the test.
    EXPECT_NE(f.error({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"FPDBQUERY", "SELECT count(*) FROM sales"}}), "no error");
}

TEST(DatabaseContents, AResultIsRefusedOnceItsBytesPassTheLimit) {
    Sales f;
    const std::string db = "sqlite:sales.db";
    // The common end of the messages; the limit's number goes before it.
    const std::string tooLarge = " bytes, the most a chart reads (MaxBytes in the settings' section [Database])";
    // 2,000 rows of 2 small values: about 100,000 bytes as a page holds them.
    const std::string manySmall = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) SELECT i, 'x' FROM n";
    // The column name and its value are only 19 characters, so a limit of 20 is passed only
    // because more than the bare text counts. Likewise hex() of 500,000 bytes gives exactly
    // 1,000,000 characters: the value fits its limit, the result around it does not. A single
    // value over the limit, as from randomblob, has a message of its own.
    const struct {
        std::string query;
        size_t maxBytes;
        std::string message;
    } cases[] = {
        {manySmall, 50000, "The query's result is larger than 50000" + tooLarge},
        {"SELECT 1 AS \"a long column name\"", 20, "The query's result is larger than 20" + tooLarge},
        {"SELECT randomblob(3000000)", 2000000, "The query makes a value larger than 2000000" + tooLarge},
        {"SELECT hex(zeroblob(500000)) AS h", 1000000, "The query's result is larger than 1000000" + tooLarge},
        {manySmall, 200000, "no error"},
    };
    for (const auto& c : cases) {
        DatabaseLimits limits;
        limits.maxBytes = c.maxBytes;
        // The whole text can be compared: the page was saved under the settings' limits without
        // failing, so the error comes from the direct call and has no page name in front.
        EXPECT_EQ(f.error({{"DBHTMLCONNECTION", db}, {"FPDBQUERY", c.query}}, limits), c.message) << c.query;
    }

    // With the limit in the settings, the save inside chart() already fails, and the message
    // therefore starts with the page and the control.
    IniModule::SaveSettingValue("Database", "MaxBytes", "1000");
    EXPECT_EQ(f.error({{"DBHTMLCONNECTION", db}, {"FPDBQUERY", manySmall}}),
              f.dir.file("p.html") + ": Control \"C\": The query's result is larger than 1000" + tooLarge)
        << "the setting, as a page is made";
}

TEST(DatabaseContents, ASqliteQueryWaitsForAWriterAsLongAsTheSettingSays) {
    Sales f;
    // The first pass commits a fifth row, so a reader that waited counts 5. The second rolls back
    // and expects the lock to be reported at once.
    const struct {
        int busySeconds;
        std::string document;
    } cases[] = {
        {5, "<xml><rows><row>1</></><cols><col>n</></><data><value>5</></></>"},
        {0, "The SQLite database " + f.dir.file("sales.db") + " stayed locked by a program writing to it for 0 seconds "
            "(BusySeconds in the settings' section [Database])"},
    };
    const page::Assignments settings{{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"FPDBQUERY", "SELECT count(*) AS n FROM sales"}};
    for (const auto& c : cases) {
        // Made before the lock is taken, since saving its page runs the same query and would meet
        // the writer too.
        std::unique_ptr<ChartDTC> chart = f.chart(settings);
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(f.dir.file("sales.db").c_str(), &writer), SQLITE_OK);
        ::Run(writer, "BEGIN EXCLUSIVE; INSERT INTO sales VALUES ('Chur', 'Q1', 1, 1);");
        // The writer lets go a moment later, committing while the reader waits for it.
        std::thread commit([&] {
            // Far shorter than the 5 seconds of the first case, and long enough that a reader with
            // 0 seconds finds the database still locked.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::Run(writer, c.busySeconds ? "COMMIT" : "ROLLBACK");
        });
        DatabaseLimits limits;
        limits.busySeconds = c.busySeconds;
        std::string said;
        // The error is caught here so that control reaches join(); destroying a thread that is
        // still joinable ends the program.
        try {
            said = QueryContents(*chart, f.dir.path(), limits);
        } catch (const DtcError& e) {
            said = e.description();
        }
        // The thread uses the writer's connection until its statement is done, so the join must
        // come before the close.
        commit.join();
        sqlite3_close(writer);
        EXPECT_EQ(said, c.document);
    }
}

TEST(DatabaseContents, SqliteGivesNoAddressesTrustsNoSchemaAndCutsNoValue) {
    Sales f;
    sqlite3* db = nullptr;
    sqlite3_open(f.dir.file("sales.db").c_str(), &db);
    ::Run(db, "CREATE VIRTUAL TABLE words USING fts3tokenize(simple);"
            "CREATE VIEW tokens AS SELECT token FROM words WHERE input = 'a b';");
    sqlite3_close(db);
    // The view is refused although the query never names the virtual table inside it. An empty
    // blob is written as \x, which keeps it apart from NULL's <value/>. Text with a NUL is refused
    // with its row and column, as reading it as a C string would drop everything from the NUL on.
    const struct {
        std::string query, said;
    } cases[] = {
        {"SELECT hex(fts3_tokenizer('simple')) AS p", "<xml><rows><row>1</></><cols><col>p</></><data><value/></></>"},
        {"SELECT token FROM tokens", "unsafe use of virtual table \"words\""},
        {"SELECT x'00ff41' AS b, x'' AS e", "<xml><rows><row>1</></><cols><col>b</><col>e</></><data><value>\\x00ff41</><value>\\x</></></>"},
        {"SELECT 1 AS n UNION ALL SELECT 'a' || char(0) || 'b'", "The value of row 2, column \"n\" holds a NUL byte, which no page can hold"},
        {"SELECT CAST(x'41004200' AS TEXT) AS t", "The value of row 1, column \"t\" holds a NUL byte, which no page can hold"},
    };
    for (const auto& c : cases) {
        std::string said;
        try {
            said = f.contents({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"FPDBQUERY", c.query}});
        } catch (const DtcError& e) {
            said = e.description();
        }
        // Documents and errors share this check; an error from the page's save has the page and
        // control before the expected text.
        EXPECT_TRUE(said.ends_with(c.said)) << said;
    }
}
