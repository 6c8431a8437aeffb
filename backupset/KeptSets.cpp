/*
 * Names and recognises kept-set folders: keptSetName builds the name from the site folder and the
 * time, keptSetOf reads the time and sequence back.
 */
#include "backupset/KeptSets.h"

#include <QRegularExpression>

namespace krm {
namespace {

const QString KeptTimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

} // namespace

QString keptSetName(const QString& siteFolderName, const QDateTime& keptAt)
{
    return siteFolderName + QLatin1Char('.') + keptAt.toString(KeptTimeFormat);
}

std::optional<KeptSet> keptSetOf(const QString& folderName, const QString& siteFolderName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(\\d{8}-\\d{6})(?:-(\\d{1,2}))?$"));
    // The site name matches without regard to case; the rest must be a dot, the time and an
    // optional one- or two-digit number, so "genba001.20261216-171844-2" gives sequence 2.
    if (siteFolderName.isEmpty() || !folderName.startsWith(siteFolderName, Qt::CaseInsensitive))
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(folderName.mid(siteFolderName.size()));
    if (!match.hasMatch())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(match.captured(1), KeptTimeFormat);
    // A name of the right shape but an impossible time, such as month 13, is no kept set.
    if (!time.isValid())
        return std::nullopt;
    return KeptSet { folderName, time, match.captured(2).isEmpty() ? 1 : match.captured(2).toInt() };
}

} // namespace krm
