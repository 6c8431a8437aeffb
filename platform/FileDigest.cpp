#include "platform/FileDigest.h"

#include "platform/WinFs.h"

#include <QCryptographicHash>
#include <QFile>

namespace krm {

Result<QByteArray> fileDigest(const QString& winPath)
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

} // namespace krm
