#include "backupset/DatabaseHandOver.h"

#include "db/DbError.h"
#include "platform/WinFs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace krm {
namespace {

// Long enough for another program's short write to end, short enough that the restore does not hang.
constexpr int kLockWaitMs = 1000;

} // namespace

Status refuseLinkedDatabase(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (host && QFileInfo(*host).isSymLink())
        return Status::failure(QStringLiteral("%1 はリンクです。").arg(winPath));
    return Status::success();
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
    if (Status links = refuseLinkedDatabase(winPath); !links)
        return links;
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

Status TargetDatabaseLock::removeStrayJournal(const QString& winPath) const
{
    // Held, no writer of the target is in the middle of a write: a journal still there is no live one.
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    const QString journal = journalOf(*host);
    const QFileInfo info(journal);
    if (!info.exists() && !info.isSymLink())
        return Status::success();
    // A link is removed itself, never what it points at.
    if (!QFile::remove(journal))
        return Status::failure(QStringLiteral("%1-journal を削除できません。").arg(winPath));
    return Status::success();
}

Result<QByteArray> placedDigest(const QString& winPath)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    QFile file(*host);
    if (!file.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(winPath));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(winPath));
    return hash.result();
}

Status confirmPlaced(const QString& winPath, const QByteArray& digest)
{
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    const QFileInfo journal(journalOf(*host));
    if (journal.exists() || journal.isSymLink())
        return Status::failure(
            QStringLiteral("%1: リストアしたデータベースの横にジャーナル（-journal）があります。").arg(winPath));
    const auto now = placedDigest(winPath);
    if (!now)
        return now.status();
    if (*now != digest)
        return Status::failure(QStringLiteral("%1: リストアしたデータベースの内容が変わっています。").arg(winPath));
    return Status::success();
}

} // namespace krm
