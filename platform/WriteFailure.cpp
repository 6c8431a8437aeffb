/*
 * Builds the message of a failed write: a full disk or quota as DiskFullText, any other errno by
 * its system text.
 */
#include "platform/WriteFailure.h"

#include "platform/SystemErrorText.h"

#include <QFileDevice>

#include <cerrno>

namespace krm {

QString writeFailureText(const QString& what, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("%1: %2").arg(what, DiskFullText);
    return QStringLiteral("%1: 書き込めません（%2）。").arg(what, systemErrorText(error));
}

QString writeFailureText(const QString& what, const QFileDevice& file)
{
    // errno is read first, before another call can change it; a zero errno leaves only the file's
    // own error string as the cause.
    const int error = errno;
    if (error != 0)
        return writeFailureText(what, error);
    return QStringLiteral("%1: 書き込めません（%2）。").arg(what, file.errorString());
}

} // namespace krm
