#include "tests/support/LhaListing.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace krm::testing {

QStringList lhaMembers(const QString& hostPath)
{
    QProcess lhasa;
    lhasa.start(QStringLiteral("lhasa"), { QStringLiteral("l"), hostPath });
    if (!lhasa.waitForFinished(30000) || lhasa.exitCode() != 0) {
        ADD_FAILURE() << "lhasa l " << hostPath.toStdString() << " fails";
        return {};
    }
    // A member line: permissions, sizes, the ratio ("42.1%"), the stamp ("Dec 16 11:24" or "Dec 16  2020"),
    // then the name.
    const QRegularExpression memberLine(QStringLiteral(R"(%\s+\S{3}\s+\d+\s+\S+ (.+)$)"));
    QStringList members;
    for (const QString& text : QString::fromLocal8Bit(lhasa.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (text.startsWith(QLatin1String(" Total")))
            continue;
        const QRegularExpressionMatch match = memberLine.match(text);
        if (match.hasMatch())
            members << match.captured(1);
    }
    members.sort();
    return members;
}

} // namespace krm::testing
