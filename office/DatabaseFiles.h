#pragma once
// Database files by their Windows paths, as every program of the office opens them: the existence test of a
// directory listing and opening by Windows path; and the tests a file gets before it is taken for a database of
// the office, and the journal beside it.
//
// checkDatabaseFile fails, naming the file, when it is not what a database of the office is: it must be exactly
// as long as its header says (page size times page count; trailing bytes or a cut file fail), open as an SQLite
// database, pass its quick check, hold each of the required tables as a real table (not a view), and carry no
// trigger and no view (the office's databases have none; either could run any statement, or run forever, when
// a program reads or stamps it). It reads the file by a handle of its own: for copies and staged files, never
// for a file this process holds locked (WriteLock.h). checkDatabaseAt is the same check of a file at a host
// path, named in its message as shownName.

#include "db/Database.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace krm {

// Dir(path) <> "": a directory listing finds the file (readable or not); false also when the drive cannot be
// listed. An existing file that cannot be read must never count as missing and be written over.
bool fileListed(const QString& winPath);

// Opens the database file at a Windows path; throws db::DbError (3024 also when the path does not resolve).
db::Database openDatabaseAt(const QString& winPath, const db::OpenOptions& options = {});

Status checkDatabaseFile(const QString& winPath, const QStringList& requiredTables = {});
Status checkDatabaseAt(const QString& hostPath, const QString& shownName, const QStringList& requiredTables = {});

// The engine's quick check of the whole file, for copies of the office's own databases. hostPath: where the
// file lies; shownName: how the message names it. quickCheckOf checks a database open already, inside the
// transaction it is in.
Status quickCheck(const QString& hostPath, const QString& shownName);
Status quickCheckOf(db::Database& database, const QString& shownName);

// The check of checkDatabaseAt on a database open already, read through the engine's handle and inside the
// transaction it is in (HeldDatabase.h); its quick check may be left to the caller.
enum class QuickCheck { Included, Left };
Status checkHeldDatabase(db::Database& database, const QString& shownName, const QStringList& requiredTables,
    QuickCheck quick = QuickCheck::Included);
// The failure of checkDatabaseAt for a file that does not begin as a database does.
Status notADatabase(const QString& shownName);

// The journal the engine would apply to a database at this host path.
QString journalOf(const QString& hostPath);
// Every companion the engine opens beside a database and applies to it when it finds one: the rollback journal,
// and the log and index of the write-ahead mode (applied even to a file in rollback mode).
QStringList companionsOf(const QString& hostPath);

} // namespace krm
