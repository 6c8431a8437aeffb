#include "backupset/DatabaseHandOver.h"

#include "db/DbError.h"
#include "platform/WinFs.h"

#include <QFileInfo>

namespace krm {
namespace {

// Long enough for another program's short write to end, short enough that the restore does not hang.
constexpr int kLockWaitMs = 1000;

} // namespace

Status checkDatabaseFile(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    try {
        db::Database database = db::Database::open(*host);
        const db::QueryResult check = database.query(QStringLiteral("PRAGMA quick_check"));
        if (check.rowCount() == 1 && check.at(0, 0).text() == QLatin1String("ok"))
            return Status::success();
        const QString first = check.isEmpty() ? QString() : check.at(0, 0).text();
        return Status::failure(QStringLiteral("%1: データベースが壊れています（%2）。").arg(winPath, first));
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1: データベースとして開けません（%2）。").arg(winPath, error.text()));
    }
}

TargetDatabaseLock::~TargetDatabaseLock()
{
    release();
}

Status TargetDatabaseLock::acquire(const QString& winPath)
{
    release();
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    if (!QFileInfo(*host).isFile())
        return Status::success();
    try {
        db::Database database = db::Database::open(*host, db::OpenOptions { .busyTimeoutMs = kLockWaitMs });
        database.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        m_database = std::move(database);
        return Status::success();
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return Status::failure(
                QStringLiteral("%1 は使用中です。使っているプログラムを終了してから、もう一度リストアしてください。")
                    .arg(winPath));
        return Status::success();
    }
}

void TargetDatabaseLock::release() noexcept
{
    if (!m_database)
        return;
    try {
        m_database->execute(QStringLiteral("ROLLBACK"));
    } catch (const db::DbError&) {
    }
    m_database.reset();
}

} // namespace krm
