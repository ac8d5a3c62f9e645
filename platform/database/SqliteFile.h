#pragma once
// The file a chart names as its SQLite database, opened so that nothing waits: opening a FIFO to
// read waits until some program opens it to write, which would hang the command.

#include <string>

namespace pv {

// Throws DtcError naming the file and what it is when it is not a regular file (a FIFO, a
// device, a folder), through its links. A missing file is left to SQLite's own message.
void RequireSqliteFileKind(const std::string& file);

// From the first call on, SQLite opens its files (the database, and the journal or write-ahead
// log beside it) without waiting, and fails to open a FIFO: a file swapped for one after the
// check above, or a FIFO lying beside the database as its journal, is then refused too.
void OpenSqliteFilesWithoutWaiting();

} // namespace pv
