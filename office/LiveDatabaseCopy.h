#pragma once
// Copies a database of the office while other programs may be writing it. The bytes are copied under a read
// transaction on the database: no writer can commit while they are read, and a journal that a crashed writer
// left beside the file is rolled back first (the engine does so when the transaction begins). The copy holds
// the file's own bytes: a database at rest is copied byte for byte. They are read through the engine's own
// handle of the file, so a copy leaves alone the locks this process holds on it (a database held by
// WriteLock.h can be copied).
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

#include <memory>

namespace krm {

// The copy replaces targetWinPath whole (the programs' write-then-rename); a copy that fails never takes the
// name and is removed. The target is held while it is replaced, and a journal beside its name is removed first
// (TargetDatabaseLock.h): a target that another program keeps in use or that is a link is refused. Synced: the
// copy and its name are on the medium before the call returns.
Status copyLiveDatabase(const QString& sourceWinPath, const QString& targetWinPath,
    const QStringList& requiredTables = {}, ReplacingFile::Durability durability = ReplacingFile::Durability::Normal);

// A copy of a database kept under a work name beside it, for as long as the object lives; the volume writer
// cuts its volumes from it.
class DatabaseSnapshot {
public:
    DatabaseSnapshot();
    ~DatabaseSnapshot();
    DatabaseSnapshot(const DatabaseSnapshot&) = delete;
    DatabaseSnapshot& operator=(const DatabaseSnapshot&) = delete;

    Status take(const QString& databaseWinPath, const QStringList& requiredTables = {});
    // Host path of the copy, after take() succeeded.
    QString hostPath() const;

private:
    std::unique_ptr<ReplacingFile> m_copy;
};

} // namespace krm
