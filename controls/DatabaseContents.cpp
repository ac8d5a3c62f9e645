/*
 * Runs a chart's database query and turns the result into the chart's content document.
 * QueryContents leads: it resolves and parses the connection, checks a file address, has a clear
 * password moved to the secret store, fetches the password, runs the query and passes the result
 * to ContentDocumentOf for slicing and labelling. Limits and named connections come from the
 * settings, the other values from the chart's custom properties. Chart texts are converted to
 * UTF-8 on their way to the database.
 */
#include "controls/DatabaseContents.h"

#include "base/ConfinedFiles.h"
#include "base/Cp1252.h"
#include "base/DtcError.h"
#include "base/MiscModule.h"
#include "base/TextUtil.h"
#include "chart/ContentDocument.h"
#include "controls/ChartDTC.h"
#include "engine/IniModule.h"
#include "platform/SecretStore.h"

#include <algorithm>

namespace pv {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "Database"); }

// A whole number setting; empty is `otherwise`.
long NumberSetting(ChartDTC& chart, const std::string& key, long otherwise) {
    std::string text(TrimSpaces(chart.GetProperty(key)));
    if (text.empty()) return otherwise;
    // The cast to long and back changes a fraction, so "2.5" is refused while "2" passes; text
    // that is no number is refused as well.
    auto number = MiscModule::ParseDecimal(text);
    if (!number || *number < 0 || *number != static_cast<double>(static_cast<long>(*number)))
        fail("The setting " + key + " is \"" + text + "\", which is no whole number of 0 or more");
    return static_cast<long>(*number);
}

// The connection text a name stands for in the settings.
std::string NamedConnection(const std::string& name) {
    std::string connection = IniModule::GetSettingValue("Connections", name, "");
    if (TrimSpaces(connection).empty())
        fail("No connection is named \"" + name + "\": add it to the section [Connections] of the settings file " +
             "(plotvane config set Connections " + name + " CONNECTION)");
    return connection;
}

// A setting that is unset, unreadable or below 1 gives the default, and a larger one is cut to
// `most`: StatementSeconds 100000 becomes 86400. The cut is made on the double, before the cast,
// so a huge number cannot overflow the long.
long LimitSetting(const char* key, long otherwise, long most) {
    auto number = MiscModule::ParseDecimal(IniModule::GetSettingValue("Database", key, ""));
    return number && *number >= 1 ? static_cast<long>(std::min<double>(*number, static_cast<double>(most))) : otherwise;
}

} // namespace

DatabaseLimits DatabaseLimitsFromSettings() {
    DatabaseLimits limits;
    limits.statementSeconds = static_cast<int>(LimitSetting("StatementSeconds", limits.statementSeconds, 24 * 3600));
    limits.maxRows = static_cast<size_t>(LimitSetting("MaxRows", static_cast<long>(limits.maxRows), 100000000));
    limits.maxColumns = static_cast<size_t>(LimitSetting("MaxColumns", static_cast<long>(limits.maxColumns), 100000));
    // A page's chart data holds 32 MiB; a larger setting lets the page's own limit refuse the result.
    limits.maxBytes = static_cast<size_t>(LimitSetting("MaxBytes", static_cast<long>(limits.maxBytes), 1L << 30));
    limits.busySeconds = static_cast<int>(LimitSetting("BusySeconds", limits.busySeconds, 3600));
    return limits;
}

std::string ConnectionText(const std::string& connectionOrName) {
    // An empty text is passed through, not looked up as a name.
    if (!connectionOrName.empty() && connectionOrName.find_first_of(":= ") == std::string::npos)
        return NamedConnection(connectionOrName);
    return connectionOrName;
}

std::string ChartConnectionText(ChartDTC& chart) {
    const std::string name(TrimSpaces(chart.GetProperty("FPDBCONNECTION")));
    // The named connection wins when both are set; a name of blanks counts as none.
    return name.empty() ? chart.GetProperty("DBHTMLCONNECTION") : NamedConnection(name);
}

void ProtectChartPassword(ChartDTC& chart) { chart.protectPassword(); }

void TestConnection(const std::string& connectionOrName, const std::string& user, const std::string& baseFolder) {
    const std::string connection = ConnectionText(connectionOrName);
    auto reference = SecretStore::ReferenceFor(connection, user);
    // With no reference or no stored secret the test goes on with an empty password.
    auto secret = reference ? SecretStore::Get(*reference, connection, user) : std::nullopt;
    DatabaseLimits limits = DatabaseLimitsFromSettings();
    // The result is dropped: the test passes when neither opening nor querying throws.
    OpenDatabase(ParseDatabaseAddress(chart::Cp1252ToUtf8(connection), baseFolder), chart::Cp1252ToUtf8(user),
                 chart::Cp1252ToUtf8(secret.value_or("")))
        ->query("SELECT 1", limits);
}

std::string ContentDocumentOf(const QueryResult& result, long from, long size, int labelColumns) {
    const size_t columns = result.columns.size();
    // A negative count gives no label columns, and one too large makes all columns labels, leaving
    // no values. With columns Region, City, Sales and 2 labels, the row title is "Region City" and
    // Sales the one column label.
    const size_t labels = std::min(static_cast<size_t>(std::max(labelColumns, 0)), columns);
    chart::ContentDocument document;
    for (size_t c = labels; c < columns; ++c) document.colLabels.push_back(result.columns[c]);
    for (size_t c = 0; c < labels; ++c) document.rowTitle += (c ? " " : "") + result.columns[c];
    // Turns the start, counted from 1, into an index: from 3 and size 2 of 10 rows give first 2
    // and end 4, the third and fourth rows. A start past the last row gives no rows.
    const size_t first = static_cast<size_t>(std::max(from, 1L) - 1);
    const size_t end = size > 0 ? std::min(result.rows.size(), first + static_cast<size_t>(size)) : result.rows.size();
    for (size_t r = first; r < end; ++r) {
        const auto& row = result.rows[r];
        std::string label;
        for (size_t c = 0; c < labels; ++c) label += (c ? " " : "") + row[c].value_or("");
        // The number is the row's place in the whole result, so a slice from 3 starts with the
        // label "3".
        document.rowLabels.push_back(labels ? label : std::to_string(r + 1));
        for (size_t c = labels; c < columns; ++c) document.values.push_back(row[c].value_or(""));
    }
    return chart::WriteContentDocument(document);
}

bool HasDatabaseQuery(ChartDTC& chart) { return !TrimSpaces(chart.GetProperty("FPDBQUERY")).empty(); }

std::string QueryContents(ChartDTC& chart, const std::string& pageFolder, const DatabaseLimits& limits) {
    const std::string connection = ChartConnectionText(chart);
    const std::string user = chart.GetProperty("DBHTMLUSERNAME");
    // The connection is checked before any password is looked up for it.
    DatabaseAddress address = ParseDatabaseAddress(chart::Cp1252ToUtf8(connection), pageFolder);
    // A page names the SQLite files beside it or the installation's; any other file only the
    // author can name, in the settings.
    if (address.kind == DatabaseAddress::Sqlite && TrimSpaces(chart.GetProperty("FPDBCONNECTION")).empty() &&
        FileWithinFolders(address.target, {pageFolder.empty() ? "." : pageFolder, IniModule::InstallFolder()}).empty())
        fail("The chart's SQLite file " + chart::Utf8ToCp1252(address.target, true) + " is not in the page's folder, below it, or in the installation, "
             "the only files a page may read; to read it, name it in the settings (plotvane config set Connections NAME "
             "sqlite:PATH) and give the chart FPDBCONNECTION=NAME");
    // A page that still carries its password in clear has it moved to the store first.
    ProtectChartPassword(chart);
    std::string password;
    // Read only after ProtectChartPassword, since the property may have changed from clear text to
    // the reference that the lookup takes.
    const std::string stored = chart.GetProperty(ChartDTC::PasswordKey);
    // With the property empty nothing is looked up, and the database gets an empty password.
    if (!stored.empty()) {
        auto secret = SecretStore::Get(stored, connection, user);
        if (!secret) fail("The secret store of this user holds no password for the chart's connection; give it again on its database page");
        password = *secret;
    }
    // The chart's texts are in the code page; the databases take UTF-8.
    QueryResult result = OpenDatabase(address, chart::Cp1252ToUtf8(user), chart::Cp1252ToUtf8(password))
                             ->query(chart::Cp1252ToUtf8(chart.GetProperty("FPDBQUERY")), limits);
    // Empty settings give the whole result, with row numbers as labels.
    return ContentDocumentOf(result, NumberSetting(chart, "DBHTMLFROM", 1), NumberSetting(chart, "DBHTMLSIZE", 0),
                             static_cast<int>(NumberSetting(chart, "DBHTMLROWLABELCTR", 0)));
}

} // namespace pv
