#include "backupset/SiteNames.h"

#include "platform/WinPath.h"

namespace krm {

SiteNames SiteNames::of(const QString& dataPath)
{
    SiteNames names;
    names.dataPath = dataPath;
    names.siteFolderName = dataPath.left(8);
    names.siteNumber = dataPath.mid(5, 3);
    names.siteSuffix = dataPath.mid(5, 7);
    names.takeoffName = QStringLiteral("Hiroi") + names.siteSuffix;
    return names;
}

QString siteFolderNameOf(qint64 number)
{
    return QStringLiteral("GENBA%1").arg(number, 3, 10, QLatin1Char('0'));
}

bool isAcceptableDataPath(const QString& dataPath)
{
    return winpath::isValidName(dataPath) && dataPath.startsWith(QLatin1String("GENBA"), Qt::CaseInsensitive);
}

QString refusedDataPathMessage(const QString& dataPath)
{
    return QStringLiteral("データパスが正しくありません。\r") + dataPath;
}

} // namespace krm
