#pragma once
// Hand-over of a database file to a target's name: the new file is tested before it is used, the target is held
// against other programs' writes while it is replaced, and no journal beside the target can be applied to it.
//
// The new file must pass checkDatabaseFile (DatabaseFiles.h) with the tables its kind needs.
//
// TargetDatabaseLock::acquire takes the exclusive lock of an existing target database, after waiting a short
// time for another program's write to end; it fails with a message when the database stays in use or is a
// link, and then the target must not be replaced. A target that does not exist, or is no database at all, holds no lock
// and is no reason to refuse: a damaged target is what a restore is for. Opening the target rolls back a
// hot journal left by a broken write; what journal is still beside it then (one whose header a killed write
// had zeroed, which the engine neither applies nor removes, or one beside a target that is no database) would
// refuse or roll back the file that replaces it, and is removed by removeStrayJournal. The lock is held until
// the object dies.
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

// Fails, naming it, when the database at winPath is a symbolic link: the office's databases are files of their
// own, neither written through nor replaced where they are links.
Status refuseLinkedDatabase(const QString& winPath);

class TargetDatabaseLock {
public:
    TargetDatabaseLock() = default;
    ~TargetDatabaseLock();
    TargetDatabaseLock(const TargetDatabaseLock&) = delete;
    TargetDatabaseLock& operator=(const TargetDatabaseLock&) = delete;

    Status acquire(const QString& winPath);
    void release() noexcept;
    bool holds() const { return m_database.has_value(); }

    // A journal still beside the target once it is held (its own hot journal rolled back), or beside a target
    // that is missing or no database: removed, so that it can neither roll the placed database back into
    // other content nor stop its stamp. Call after acquire().
    Status removeStrayJournal(const QString& winPath) const;

private:
    std::optional<db::Database> m_database;
};

// SHA-256 of the file's bytes.
Result<QByteArray> placedDigest(const QString& winPath);
// The database at winPath is still the one placed: no journal beside it, and the same bytes.
Status confirmPlaced(const QString& winPath, const QByteArray& digest);

} // namespace krm
