#pragma once
// Database files by their Windows paths, as every program of the office opens them: the existence test of a
// directory listing and opening by Windows path.

#include <QString>

namespace krm {

namespace db {
class Database;
} // namespace db

// Dir(path) <> "": a directory listing finds the file (readable or not); false also when the drive cannot be
// listed. An existing file that cannot be read must never count as missing and be written over.
bool fileListed(const QString& winPath);

// Opens the database file at a Windows path; throws db::DbError (3024 also when the path does not resolve).
db::Database openDatabaseAt(const QString& winPath);

} // namespace krm
