#include "platform/WriteFailure.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace krm {

QString writeFailureText(const QString& what, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("%1: %2").arg(what, kDiskFullText);
    return QStringLiteral("%1: 書き込めません（%2）。").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

QString writeFailureText(const QString& what, const QFileDevice& file)
{
    const int error = errno;
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("%1: %2").arg(what, kDiskFullText);
    return QStringLiteral("%1: 書き込めません（%2）。").arg(what, file.errorString());
}

} // namespace krm
