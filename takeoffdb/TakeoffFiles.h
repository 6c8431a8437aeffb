#pragma once
// Small pieces both takeoff-database programs use: the existence test of a file, opening a database by its
// Windows path, the editor of a settings row, and the lines a message box shows for a database error.

#include "db/RowEditor.h"

#include <QString>

namespace krm {

namespace db {
class Database;
class DbError;
class TableRows;
} // namespace db

// Dir(path) <> "": a directory listing finds the file (readable or not); false also when the drive cannot be
// listed. An existing file that cannot be read must never count as missing and be written over.
bool fileListed(const QString& winPath);

// Opens the database file at a Windows path; throws db::DbError (3024 also when the path does not resolve).
db::Database openDatabaseAt(const QString& winPath);

// The first row of a settings table to edit, or a new row when the table has none.
db::RowEditor settingsRowEditor(db::TableRows& rows);

} // namespace krm
