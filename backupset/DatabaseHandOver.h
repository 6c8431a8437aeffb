#pragma once
// Hand-over of a database file to a target's name: the new file is tested before it is used, and the target
// is held against other programs' writes while it is replaced.
//
// checkDatabaseFile fails, naming the file, when it does not open as an SQLite database or its quick check
// reports damage (a truncated or foreign file joined from a set).
//
// TargetDatabaseLock::acquire takes the exclusive lock of an existing target database, after waiting a short
// time for another program's write to end; it fails with a message when the database stays in use, and then
// the target must not be replaced. A target that does not exist, or is no database at all, holds no lock
// and is no reason to refuse: a damaged target is what a restore is for. Opening the target rolls back a
// journal left by a broken write, so no stale journal is applied to the file that replaces it. The lock is
// held until the object dies.

#include "db/Database.h"
#include "platform/Result.h"

#include <QString>

#include <optional>

namespace krm {

Status checkDatabaseFile(const QString& winPath);

class TargetDatabaseLock {
public:
    TargetDatabaseLock() = default;
    ~TargetDatabaseLock();
    TargetDatabaseLock(const TargetDatabaseLock&) = delete;
    TargetDatabaseLock& operator=(const TargetDatabaseLock&) = delete;

    Status acquire(const QString& winPath);
    void release() noexcept;

private:
    std::optional<db::Database> m_database;
};

} // namespace krm
