#pragma once
// The write lock of a database file, held for as long as the object lives: no other connection, of this
// program or of another, can begin a write meanwhile, while reads go on. Taking it rolls back a journal that a
// crashed writer left beside the file (the engine does so before it locks), so while it is held the file holds
// committed content only, and a journal file beside it is a left-over that no writer is using.
//
// Nothing is written through the lock; its connection serves the holder's reads. Throws DbError: 3218 when
// another connection's write goes on beyond the busy timeout, else what Database::open throws.

#include "db/Database.h"
#include "db/Transaction.h"

#include <QString>

namespace krm::db {

class WriteLock {
public:
    explicit WriteLock(const QString& hostPath, const OpenOptions& options = {});
    // The lock on a connection that is open already (once its own transaction has ended).
    explicit WriteLock(Database&& database);
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    Database& database() { return m_database; }

private:
    Database m_database;
    // BEGIN IMMEDIATE takes the lock; the transaction is rolled back, the lock given up, when the object goes.
    Transaction m_hold;
};

} // namespace krm::db
