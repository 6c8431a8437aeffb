#pragma once
// Copies a database of the office while other programs may be writing it. The bytes are copied as a hold on
// the database reads them (HeldDatabase.h): under a read transaction, after a journal that a crashed writer
// left is rolled back, through the engine's own handle. The copy holds the file's own bytes: a database at
// rest is copied byte for byte.
//
// The copy counts only when it passes the check a restore makes of it (checkDatabaseAt, DatabaseFiles.h: its
// length, the engine's check, no trigger or view, the tables asked for): an empty file, one that is no
// database, or one of another schema would otherwise go into a set in place of the good one it replaces.
//
// Failures, each naming the database: it cannot be opened or read (a journal that cannot be rolled back
// included), another program keeps it locked beyond the wait, the copy cannot be written (a full disk is
// named), the copy fails its check.

#include "platform/ReplacingFile.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace krm {

// The copy replaces targetWinPath whole (the programs' write-then-rename); a copy that fails never takes the
// name and is removed. The target is held while it is replaced, and a journal beside its name is removed first
// (TargetDatabaseLock.h): a target that another program keeps in use or that is a link is refused. Synced: the
// copy and its name are on the medium before the call returns.
Status copyLiveDatabase(const QString& sourceWinPath, const QString& targetWinPath,
    const QStringList& requiredTables = {}, ReplacingFile::Durability durability = ReplacingFile::Durability::Normal);

} // namespace krm
