// A chart's data from its query: the result shaped as the chart's settings say, read-only, bounded.

#include "base/DtcError.h"
#include "controls/ChartDTC.h"
#include "controls/DatabaseContents.h"
#include "controls/page/PageHost.h"
#include "engine/IniModule.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

using namespace pv;

namespace {

void Run(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db); }

struct Sales {
    Sales() {
        IniModule::SaveSettingValue("Default", "PATH", PV_SOURCE_DIR "/install");
        sqlite3* db = nullptr;
        sqlite3_open(dir.file("sales.db").c_str(), &db);
        Run(db, "CREATE TABLE sales(city TEXT, quarter TEXT, north REAL, south INTEGER);"
                "INSERT INTO sales VALUES ('Z\xc3\xbcrich','Q1',1.5,2), ('\xe6\x9d\xb1\xe4\xba\xac','Q2',NULL,4),"
                "('Basel','Q3',5,6), ('Bern','Q4',7,8);");
        sqlite3_close(db);
    }
    // The chart of a page in the folder, with these database settings.
    std::string contents(const page::Assignments& values, const DatabaseLimits& limits = {}) {
        page::PageHost host(dir.file("p.html"), page::PageAccess::Edit);
        host.insert({"chart", "C", std::nullopt, std::nullopt, "", values});
        host.save();
        std::unique_ptr<ChartDTC> chart = page::PageHost(dir.file("p.html")).chart("C");
        std::filesystem::remove(dir.file("p.html"));
        return QueryContents(*chart, dir.path(), limits);
    }
    std::string error(const page::Assignments& values, const DatabaseLimits& limits = {}) {
        try {
            contents(values, limits);
        } catch (const DtcError& e) {
            return e.description();
        }
        return "no error";
    }
    pvtest::ScopedSettings settings;
    pvtest::TempDir dir;
    pvtest::ScopedMessageBoxes boxes;
};

const QueryResult Result{{"region", "city", "units", "price"},
                         {{"N", "Oslo", "1", "2"}, {"S", std::nullopt, "3", std::nullopt}, {"E", "Riga", "5", "6"}}};

} // namespace

TEST(DatabaseContents, TheResultIsSlicedAndLabelledAsTheSettingsSay) {
    const struct {
        long from, size;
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
    std::string document = f.contents({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"DBHTMLROWLABELCTR", "2"},
                                       {"FPDBQUERY", "SELECT city, quarter, north, south FROM sales ORDER BY rowid"}});
    EXPECT_EQ(document, "<xml><rows>city quarter<row>Z\xfcrich Q1</><row>&#26481;&#20140; Q2</><row>Basel Q3</><row>Bern Q4</></>"
                        "<cols><col>north</><col>south</></><data><value>1.5</><value>2</><value/><value>4</><value>5.0</>"
                        "<value>6</><value>7.0</><value>8</></></>");
    EXPECT_EQ(f.contents({{"DBHTMLCONNECTION", "sqlite:" + f.dir.file("sales.db")}, {"FPDBQUERY", "SELECT count(*) AS n FROM sales"}}),
              "<xml><rows><row>1</></><cols><col>n</></><data><value>4</></></>")
        << "an absolute path";
    EXPECT_EQ(f.contents({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"FPDBQUERY", "SELECT city FROM sales WHERE 0"}}),
              "<xml><rows></><cols><col>city</></><data></></>")
        << "an empty result";
    EXPECT_EQ(f.contents({{"DBHTMLCONNECTION", "sqlite:sales.db"}, {"FPDBQUERY", "SELECT count(*) AS \"n\xfc\" FROM sales WHERE city = 'Z\xfcrich'"}}),
              "<xml><rows><row>1</></><cols><col>n\xfc</></><data><value>1</></></>")
        << "the query's own characters reach the database as it reads them";
}

TEST(DatabaseContents, OnlyOneReadingStatementRunsAndFailuresSayWhy) {
    Sales f;
    const std::string db = "sqlite:sales.db";
    const struct {
        page::Assignments settings;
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
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("missing.db"))) << "no database is made";
    EXPECT_EQ(f.error({{"DBHTMLCONNECTION", db}, {"FPDBQUERY", "SELECT * FROM sales"}}, {3, 10, 30}),
              "The query gives more than 3 rows, the most a chart reads");

    IniModule::SaveSettingValue("Connections", "Shop", "sqlite:" + f.dir.file("sales.db"));
    EXPECT_NE(f.contents({{"FPDBCONNECTION", "Shop"}, {"FPDBQUERY", "SELECT 1 AS one"}}).find("<col>one</>"), std::string::npos);
}
