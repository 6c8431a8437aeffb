#pragma once
// Hand-over of a database file to a target's name: the new file is tested before it is used, the target is held
// against other programs' writes while it is replaced, and no journal beside the target can be applied to it.
//
// checkDatabaseFile fails, naming the file, when it is not what a database of the office is: it must be exactly
// as long as its header says (page size times page count; trailing bytes or a cut file fail), open as an SQLite
// database, pass its quick check, hold each of the required tables as a real table (not a view), and carry no
// trigger and no view (the office's databases have none; either could run any statement, or run forever, when
// the restore reads or stamps it).
//
// TargetDatabaseLock::acquire takes the exclusive lock of an existing target database, after waiting a short
// time for another program's write to end; it fails with a message when the database stays in use, and then
// the target must not be replaced. A target that does not exist, or is no database at all, holds no lock
// and is no reason to refuse: a damaged target is what a restore is for. Opening the target rolls back a
// journal left by a broken write, so no stale journal is applied to the file that replaces it; a journal
// beside a target that holds no lock has no database of its own and is removed by removeStrayJournal. The lock
// is held until the object dies.
//
// placedDigest and confirmPlaced let a later step (the receive stamp) refuse a database whose content is no
// longer what was placed: a journal beside it, or other bytes.

#include "db/Database.h"
#include "office/DatabaseFiles.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace krm {

Status checkDatabaseFile(const QString& winPath, const QStringList& requiredTables = {});

class TargetDatabaseLock {
public:
    TargetDatabaseLock() = default;
    ~TargetDatabaseLock();
    TargetDatabaseLock(const TargetDatabaseLock&) = delete;
    TargetDatabaseLock& operator=(const TargetDatabaseLock&) = delete;

    Status acquire(const QString& winPath);
    void release() noexcept;
    bool holds() const { return m_database.has_value(); }

    // A journal beside the target that has no database of its own (the target is missing or no database):
    // removed, so that it cannot roll the placed database back into other content. Call after acquire().
    Status removeStrayJournal(const QString& winPath) const;

private:
    std::optional<db::Database> m_database;
};

// SHA-256 of the file's bytes.
Result<QByteArray> placedDigest(const QString& winPath);
// The database at winPath is still the one placed: no journal beside it, and the same bytes.
Status confirmPlaced(const QString& winPath, const QByteArray& digest);

} // namespace krm
