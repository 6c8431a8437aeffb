#pragma once
// Small pieces both takeoff-database programs use: the editor of a settings row, how long they wait for another
// program's write, the copy of a template into a new database file, the removal of what a killed run left in a
// folder, and the database-file helpers of the office (existence test, opening by Windows path).

#include "db/RowEditor.h"
#include "office/DatabaseFiles.h"
#include "platform/Result.h"

#include <QString>

namespace krm {
namespace db {
class DbError;
class TableRows;
} // namespace db
} // namespace krm

namespace krm::takeoffdb {

// Long enough for another program's short write to end, short enough that the window does not seem to hang.
inline constexpr int LockWaitMs = 1000;
inline const db::OpenOptions ShortLockWait { .busyTimeoutMs = LockWaitMs };

// The first row of a settings table to edit, or a new row when the table has none.
db::RowEditor settingsRowEditor(db::TableRows& rows);

// Copies the database at fromWinPath to toWinPath as the office copies a database others may be writing
// (LiveDatabaseCopy.h: a crashed writer's journal rolled back first, the copy checked), on the medium before it
// returns. Fails, leaving no file at toWinPath, when the source is missing or no database, or the copy fails.
Status copyTemplate(const QString& fromWinPath, const QString& toWinPath);

// Removes the work files that killed runs of the programs left in the folder (WorkNames.h): regular files of
// the files' own tag only, never a folder, a link or another kind's work. A folder that cannot be cleaned is
// passed over.
void removeLeftOversIn(const QString& folderWinPath);

// What a box says of a database error: for a lock that did not come free, "<name> は他のプログラムが使用中です。"
// and what to do (name: the file name, or how the program calls the database), else the error number and its
// text.
QString databaseErrorText(const QString& name, const db::DbError& error);

// "<name> は他のプログラムが使用中です。" and what to do (name: a file name or path, or how the program calls it).
QString inUseText(const QString& name);

// A message that ends in "は他のプログラムが使用中です。", followed by what to do, as every box of a database in
// use says it; any other message as it is.
QString withInUseAdvice(const QString& message);

} // namespace krm::takeoffdb
