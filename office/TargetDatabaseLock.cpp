#include "office/TargetDatabaseLock.h"

#include "db/DbError.h"
#include "office/DatabaseFiles.h"
#include "platform/WinFs.h"

#include <QFile>
#include <QFileInfo>

namespace krm {
namespace {

// Long enough for another program's short write to end, short enough that the run does not hang.
constexpr int TargetLockWaitMs = 1000;

} // namespace

Status refuseLinkedDatabase(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (host && QFileInfo(*host).isSymLink())
        return Status::failure(QStringLiteral("%1 はリンクです。").arg(winPath));
    return Status::success();
}

Status removeStrayCompanions(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    for (const QString& companion : companionsOf(*host)) {
        const QFileInfo info(companion);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!QFile::remove(companion))
            return Status::failure(QStringLiteral("%1%2 を削除できません。").arg(winPath, companion.mid(host->size())));
    }
    return Status::success();
}

TargetDatabaseLock::~TargetDatabaseLock()
{
    release();
}

Status TargetDatabaseLock::acquire(const QString& winPath, const QString& runAgain)
{
    release();
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    if (Status links = refuseLinkedDatabase(winPath); !links)
        return links;
    if (!QFileInfo(*host).isFile())
        return Status::success();
    try {
        db::Database database = db::Database::open(*host, db::OpenOptions { .busyTimeoutMs = TargetLockWaitMs });
        database.execute(QStringLiteral("BEGIN EXCLUSIVE"));
        m_database = std::move(database);
        return Status::success();
    } catch (const db::DbError& error) {
        if (error.number() == db::jet::Locked)
            return Status::failure(
                QStringLiteral("%1 は使用中です。使っているプログラムを終了してから、もう一度%2してください。")
                    .arg(winPath, runAgain));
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

Status TargetDatabaseLock::removeStrayJournal(const QString& winPath) const
{
    // Held, no writer of the target is in the middle of a write: a journal still there is no live one.
    return removeStrayCompanions(winPath);
}

} // namespace krm
