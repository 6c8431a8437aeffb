#include "db/Transaction.h"

#include "db/DbError.h"

namespace krm::db {

namespace {

const QString SavepointName = QStringLiteral("krm_nested");

} // namespace

Transaction::Transaction(Database& database)
    : m_database(database)
    , m_nested(database.inTransaction())
{
    m_database.execute(m_nested ? QStringLiteral("SAVEPOINT ") + SavepointName : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (const DbError&) {
        // The connection is closing or already rolled back by SQLite itself: nothing is left to undo.
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw DbError(jet::Generic, QStringLiteral("transaction already ended"));
    m_database.execute(m_nested ? QStringLiteral("RELEASE ") + SavepointName : QStringLiteral("COMMIT"));
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (!m_database.isOpen() || !m_database.inTransaction())
        return;
    if (m_nested) {
        m_database.execute(QStringLiteral("ROLLBACK TO ") + SavepointName);
        m_database.execute(QStringLiteral("RELEASE ") + SavepointName);
    } else {
        m_database.execute(QStringLiteral("ROLLBACK"));
    }
}

} // namespace krm::db
