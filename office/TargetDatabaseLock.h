#pragma once
// A database name that a new file is about to take, held so that nothing of the file it replaces reaches the new
// one: no other program writes the old file meanwhile, and no journal beside the name is applied to the new file.
//
// TargetDatabaseLock::acquire takes the exclusive lock of an existing target database, after waiting a short
// time for another program's write to end; it fails with a message when the database stays in use or is a
// link, and then the target must not be replaced. A target that does not exist, or is no database at all, holds
// no lock and is no reason to refuse: a damaged target is what a restore is for. Opening the target rolls back
// a hot journal left by a broken write; what journal is still beside it then (one whose header a killed write
// had zeroed, which the engine neither applies nor removes, one beside a target that is no database, or one
// left after its database was deleted) would refuse or roll back the file that replaces it, and is removed by
// removeStrayJournal, and so are a stray log and index of the write-ahead mode (-wal, -shm), which the engine
// applies to whatever file has the name, even one in rollback mode. The lock is held until the object dies.

#include "db/Database.h"
#include "platform/Result.h"

#include <QString>

#include <optional>

namespace krm {

// Fails, naming it, when the database at winPath is a symbolic link: the office's databases are files of their
// own, neither written through nor replaced where they are links.
Status refuseLinkedDatabase(const QString& winPath);

// Removes the journals beside the name winPath (-journal, -wal, -shm; a link itself, never what it points at).
// Only for a name that no writer can be using: one held, or whose new file is not yet opened by anyone.
Status removeStrayCompanions(const QString& winPath);

class TargetDatabaseLock {
public:
    TargetDatabaseLock() = default;
    ~TargetDatabaseLock();
    TargetDatabaseLock(const TargetDatabaseLock&) = delete;
    TargetDatabaseLock& operator=(const TargetDatabaseLock&) = delete;

    // runAgain: what the message of a database in use asks the user to do again once the other program ends
    // ("リストア").
    Status acquire(const QString& winPath, const QString& runAgain = QStringLiteral("実行"));
    void release() noexcept;
    bool holds() const { return m_database.has_value(); }

    // The journals still beside the target once it is held (its own hot journal rolled back), or beside a
    // target that is missing or no database (removeStrayCompanions): removed, so that none can roll the new
    // database back into other content, write other pages into it, or stop its stamp. Call after acquire().
    Status removeStrayJournal(const QString& winPath) const;

private:
    std::optional<db::Database> m_database;
};

} // namespace krm
