#pragma once
// A transaction on one connection that is rolled back unless it is committed: leaving the scope by an
// exception or an early return undoes every change made through the connection since it began.
//
// The outermost transaction takes the write lock at once (BEGIN IMMEDIATE), so a second program waits for it
// at the start instead of failing in the middle; a transaction opened inside another is a savepoint whose
// rollback undoes only its own changes. Commit and begin throw DbError; the destructor never throws.

#include "db/Database.h"

namespace krm::db {

class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Makes the changes permanent (or, for a nested one, part of the enclosing transaction).
    void commit();
    // Undoes the changes now; the destructor then does nothing.
    void rollback();

private:
    Database& m_database;
    bool m_nested = false;
    bool m_active = true;
};

} // namespace krm::db
