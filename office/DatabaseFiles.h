#pragma once
// Database files by their Windows paths, as every program of the office opens them: the existence test of a
// directory listing and opening by Windows path; and, on host paths, the tests a file gets before it is taken
// for a database of the office: the engine's quick check, and the journal beside it.

#include "db/Database.h"
#include "platform/Result.h"

#include <QString>

namespace krm {

// Dir(path) <> "": a directory listing finds the file (readable or not); false also when the drive cannot be
// listed. An existing file that cannot be read must never count as missing and be written over.
bool fileListed(const QString& winPath);

// Opens the database file at a Windows path; throws db::DbError (3024 also when the path does not resolve).
db::Database openDatabaseAt(const QString& winPath, const db::OpenOptions& options = {});

// The engine's quick check of the whole file, for copies of the office's own databases. hostPath: where the
// file lies; shownName: how the message names it.
Status quickCheck(const QString& hostPath, const QString& shownName);

// The journal the engine would apply to a database at this host path.
QString journalOf(const QString& hostPath);

} // namespace krm
