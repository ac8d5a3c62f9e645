#include "platform/database/Drivers.h"

// The database library's one entry point, for OpenDatabase: the database, owned by the caller.
extern "C" pv::Database* PlotvaneOpenDatabase(const pv::DatabaseAddress& address, const std::string& user,
                                              const std::string& password) {
    if (address.kind == pv::DatabaseAddress::Sqlite) return pv::OpenSqlite(address.target).release();
    return pv::OpenPostgres(address.target, user, password).release();
}
