#pragma once
// The engine's own file access, and the refusals of a file that is no database of the office: a link in place
// of the file or a journal beside it, a file kept in WAL mode, a trigger or a view. For the layer's own
// sources; Database.h says what callers see.

#include <QString>

struct sqlite3;

namespace krm::db {

class Database;

// A database, or a companion the engine would open beside it, that is a link: 3051.
void refuseLinks(const QString& hostPath);
// The file behind handle begins as an SQLite database does; read through the engine's handle.
bool startsWithHeader(sqlite3* handle, const QString& path);
// 3218 when the file cannot be put in DELETE journal mode (another program keeps it in WAL mode).
void requireDeleteJournal(Database& database);
// After a statement failed to prepare: 3343, naming the view, when it names a view of the file. A view's own
// query may fail as it is compiled before the view is refused; the refusal still names the view.
void refuseNamedView(sqlite3* handle, const QString& path, const QString& sql);

} // namespace krm::db
