/*
 * Guards a database placed by a restore: placedDigest takes the SHA-256 of the placed file, and
 * confirmPlaced later refuses it if a journal lies beside it or its digest differs from the one
 * taken.
 */
#include "backupset/DatabaseHandOver.h"

#include "platform/WinFs.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace krm {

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
    // A dangling link counts as a journal too: exists() follows the link and is false for it,
    // isSymLink() is not.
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
