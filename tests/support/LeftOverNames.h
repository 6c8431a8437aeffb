#pragma once
// Work names (platform/WorkNames.h) as a killed run leaves them: made for a process that has ended, so that
// the next run takes them for leftovers.

#include "platform/WorkNames.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace krm::testing {

// The number of a process that has ended.
inline qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    process.waitForFinished();
    return process.processId() > 0 ? process.processId() : 0x7ffffff0;
}

inline QString leftOverWorkName(const QString& base, const QString& tag, qint64 pid = endedProcess())
{
    QString name = worknames::make(base, tag);
    return name.replace(QRegularExpression(QStringLiteral("~[0-9]+-")), QStringLiteral("~%1-").arg(pid));
}

} // namespace krm::testing
