#pragma once
// A database file held against other programs' writes for as long as the hold lasts: its connection takes
// the write lock at once (BEGIN IMMEDIATE), after waiting a short time for another program's write to end,
// and keeps it. Other programs may still read the file (until excludeReaders()); none can commit a change to
// it, and one that tries fails at its own busy timeout. What the holder writes goes through database(), inside the held
// transaction: commit() makes it lasting and ends the hold; release(), or the object's end, undoes it.
//
// A held file may be deleted (remove()) or replaced under its name: no other program can have written it
// since the hold began.
//
// The lock is the engine's lock of the process on the file: while it is held, the process must not open
// and close the file by any means other than the engine (Database, Database::readFile), as closing any
// handle of a file gives up all of the process's locks on it.
//
// hold() takes the lock on a connection that is open already, once its own transaction has ended, waiting as
// long as the connection's busy timeout; taking the lock rolls back a journal that a crashed writer left.
//
// Failures: take() and hold() throw DbError: 3218 when another program keeps the file locked beyond the
// wait, and take() what Database::open throws (a missing file, one that is no database, a damaged one); a
// file that can only be read cannot be held (3027). commit() throws when the changes cannot be written; the
// hold is over then and the changes undone.

#include "db/Database.h"

#include <QString>

#include <optional>

namespace krm::db {

// Long enough for another program's short write to end, short enough that a refusal comes soon.
inline constexpr int WriteLockWaitMs = 5000;

class WriteLock {
public:
    static WriteLock take(const QString& hostPath, int waitMs = WriteLockWaitMs);
    static WriteLock hold(Database&& database);

    WriteLock(WriteLock&&) noexcept = default;
    WriteLock& operator=(WriteLock&&) noexcept;
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock();

    bool holds() const { return m_database.has_value(); }
    const QString& path() const { return m_path; }
    // The held connection; 3420 once the hold is over.
    Database& database();

    // From here to the end of the hold no other program can read the file either, so that nothing can stop
    // the commit: waits up to waitMs for the readers there are (no new one gets in meanwhile), then throws 3218;
    // the hold goes on then.
    void excludeReaders(int waitMs = WriteLockWaitMs);

    void commit();
    void release() noexcept;
    // Deletes the held file, then ends the hold: what was written into it goes with it, and so does its
    // journal. Throws 3027 when the file cannot be deleted; the hold then goes on.
    void remove();

private:
    WriteLock(Database database, QString path);

    std::optional<Database> m_database;
    QString m_path;
};

} // namespace krm::db
