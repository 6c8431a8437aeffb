#include "office/HeldDatabase.h"

#include "db/DbError.h"
#include "office/DatabaseFiles.h"

#include <chrono>

namespace krm {
namespace {

// The engine's check on a connection of its own, inside a read transaction of its own: begun while the hold
// keeps writers out, it reads what the hold reads.
Status quickCheckBeside(const QString& hostPath, const QString& shownName)
{
    try {
        db::OpenOptions options;
        options.readsInBlocks = true;
        db::Database database = db::Database::open(hostPath, options);
        database.execute(QStringLiteral("BEGIN"));
        database.query(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        Status checked = quickCheckOf(database, shownName);
        database.execute(QStringLiteral("COMMIT"));
        return checked;
    } catch (const db::DbError& error) {
        return Status::failure(error.readFailureAt(shownName));
    }
}

} // namespace

HeldDatabase::HeldDatabase() = default;

HeldDatabase::~HeldDatabase()
{
    (void)release();
}

Status HeldDatabase::hold(const QString& hostPath, const QString& shownName)
{
    (void)release();
    m_verdict.reset();
    m_hostPath = hostPath;
    m_shownName = shownName;
    // A file that is no database is named so before the engine is asked to open it.
    if (!db::Database::beginsAsDatabase(hostPath))
        return notADatabase(shownName);
    try {
        // Opening reads the schema, which rolls back a journal that a crashed writer left; the transaction's
        // first read then holds the shared lock until the hold ends.
        db::Database database = db::Database::open(hostPath);
        database.execute(QStringLiteral("BEGIN"));
        database.query(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        m_size = database.fileSize();
        m_database.emplace(std::move(database));
        return Status::success();
    } catch (const db::DbError& error) {
        return Status::failure(error.readFailureAt(shownName));
    }
}

Status HeldDatabase::read(qint64 offset, char* into, qint64 length)
{
    if (!m_database)
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(m_shownName));
    try {
        for (qint64 done = 0; done < length;) {
            const qint64 got = m_database->readFile(offset + done, into + done, length - done);
            if (got <= 0)
                return Status::failure(QStringLiteral("%1: 読み込めません。").arg(m_shownName));
            done += got;
        }
        return Status::success();
    } catch (const db::DbError& error) {
        return Status::failure(error.readFailureAt(m_shownName));
    }
}

Status HeldDatabase::check(const QStringList& requiredTables, CheckTiming timing)
{
    if (!m_database)
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(m_shownName));
    if (timing == CheckTiming::First)
        return checkHeldDatabase(*m_database, m_shownName, requiredTables);
    if (Status held = checkHeldDatabase(*m_database, m_shownName, requiredTables, QuickCheck::Left); !held)
        return held;
    m_check = std::async(std::launch::async, quickCheckBeside, m_hostPath, m_shownName);
    return Status::success();
}

Status HeldDatabase::finishCheck()
{
    if (m_check.valid())
        m_verdict = m_check.get();
    return m_verdict.value_or(Status::success());
}

Status HeldDatabase::checkSoFar()
{
    if (m_check.valid() && m_check.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_verdict = m_check.get();
    return m_verdict.value_or(Status::success());
}

Status HeldDatabase::release()
{
    // The check beside ends before the hold that keeps writers out of what it reads.
    const Status checked = finishCheck();
    if (!m_database)
        return checked;
    Status ended = checked;
    try {
        m_database->execute(QStringLiteral("COMMIT"));
    } catch (const db::DbError& error) {
        if (ended)
            ended = Status::failure(error.readFailureAt(m_shownName));
    }
    m_database.reset();
    return ended;
}

} // namespace krm
