#include "db/WriteLock.h"

#include "db/DbError.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace krm::db {

WriteLock WriteLock::take(const QString& hostPath, int waitMs)
{
    return hold(Database::open(hostPath, OpenOptions { .busyTimeoutMs = waitMs }));
}

WriteLock WriteLock::hold(Database&& database)
{
    if (database.isReadOnly())
        throw DbError(jet::ReadOnly, database.path());
    database.execute(QStringLiteral("BEGIN IMMEDIATE"));
    QString path = database.path();
    return WriteLock(std::move(database), std::move(path));
}

WriteLock::WriteLock(Database database, QString path)
    : m_database(std::move(database))
    , m_path(std::move(path))
{
}

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_database = std::move(other.m_database);
        other.m_database.reset();
        m_path = std::move(other.m_path);
    }
    return *this;
}

WriteLock::~WriteLock()
{
    release();
}

Database& WriteLock::database()
{
    if (!m_database)
        throw DbError(jet::ObjectClosed, m_path);
    return *m_database;
}

void WriteLock::excludeReaders(int waitMs)
{
    // The engine's lock waits for no reader here: each try keeps new readers out, so the ones there are end.
    constexpr int TryEveryMs = 10;
    const QDeadlineTimer deadline(waitMs);
    while (!database().lockOutReaders()) {
        if (deadline.hasExpired())
            throw DbError(jet::Locked, m_path);
        QThread::msleep(TryEveryMs);
    }
}

void WriteLock::commit()
{
    Database& held = database();
    try {
        if (held.inTransaction())
            held.execute(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        release();
        throw;
    }
    m_database.reset();
}

void WriteLock::release() noexcept
{
    if (!m_database)
        return;
    try {
        if (m_database->isOpen() && m_database->inTransaction())
            m_database->execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // Closing the connection undoes what is left.
    }
    m_database.reset();
}

void WriteLock::remove()
{
    Database& held = database();
    if (!QFile::remove(m_path) && QFileInfo::exists(m_path))
        throw DbError(jet::ReadOnly, m_path);
    // The rollback writes into the deleted file only, and removes its journal.
    bool rolledBack = true;
    try {
        if (held.inTransaction())
            held.execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        rolledBack = false;
    }
    m_database.reset();
    // A journal left beside no file must not be rolled into a file that takes the name later.
    if (!rolledBack)
        QFile::remove(m_path + QStringLiteral("-journal"));
}

} // namespace krm::db
