#pragma once
// A chart's data from its database query, when its page is made: the chart's database settings
// ("FPDBQUERY" and the connection, slice and label settings beside it) run the query, and its
// result becomes the chart's content document.
//
// The connection is a named one ("FPDBCONNECTION", looked up in the per-user settings' section
// "Connections") or the chart's own ("DBHTMLCONNECTION"); a password comes from the per-user
// secret store, never from the page.

#include "platform/Database.h"

#include <string>

namespace pv {

class ChartDTC;

// The result as a content document: rows `from` (from 1) on, `size` of them (0: all), the first
// `labelColumns` columns joined by blanks as each row's label (none: the row's number), the other
// columns' names as column labels; NULL as an empty value.
std::string ContentDocumentOf(const QueryResult& result, long from, long size, int labelColumns);

// The limits of the per-user settings' section "Database" ("StatementSeconds", "MaxRows",
// "MaxColumns", "MaxBytes", "BusySeconds"), each the default where it is not set.
DatabaseLimits DatabaseLimitsFromSettings();

// The connection text a name in the settings' section "Connections" stands for, or the text itself
// when it is no such name (a name holds none of ":", "=" or a blank). Throws DtcError for a name
// the settings lack.
std::string ConnectionText(const std::string& connectionOrName);
// The connection the chart's query uses: its named one ("FPDBCONNECTION") or its own.
std::string ChartConnectionText(ChartDTC& chart);
// Moves a password the chart holds in clear into the secret store before it is used or written;
// a different password stored for the same login is kept and the page's refused (DtcError).
void ProtectChartPassword(ChartDTC& chart);

// Runs "SELECT 1" on a connection (a connection text, or the name of one in the settings); the
// password is the secret store's for the connection and user. Throws DtcError saying what failed.
void TestConnection(const std::string& connectionOrName, const std::string& user, const std::string& baseFolder);

// Whether the chart's data comes from a query.
bool HasDatabaseQuery(ChartDTC& chart);
// Runs the chart's query and gives its content document. Throws DtcError saying what failed
// (the database's own message among it).
std::string QueryContents(ChartDTC& chart, const std::string& pageFolder, const DatabaseLimits& limits = DatabaseLimitsFromSettings());

} // namespace pv
