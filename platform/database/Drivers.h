#pragma once
// The database drivers of the database library (platform/Database.h).

#include "platform/Database.h"

namespace pv {

std::unique_ptr<Database> OpenSqlite(const std::string& file);
std::unique_ptr<Database> OpenPostgres(const std::string& connection, const std::string& user, const std::string& password);

} // namespace pv
