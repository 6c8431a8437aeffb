/*
 * Derives a project's site names from its data path by character position, and checks a data path
 * before any names are made. check() refuses anything but a plain GENBA file name, then compares
 * its site number with the project number in three digits; only then does it build SiteNames
 * through the private constructor.
 */
#include "backupset/SiteNames.h"

#include "platform/QuotedValue.h"
#include "platform/WinPath.h"

namespace krm {

SiteNames::SiteNames(const QString& dataPath)
    : m_dataPath(dataPath)
    , m_siteFolderName(siteFolderNameOf(dataPath))
    , m_siteNumber(dataPath.mid(5, 3))
    , m_siteSuffix(dataPath.mid(5, 7))
    , m_takeoffName(QStringLiteral("Hiroi") + m_siteSuffix)
{
}

QString siteFolderNameOf(qint64 number)
{
    // The width is a minimum: 1234 gives "GENBA1234", so a project above 999 never matches a
    // three-character site number.
    return QStringLiteral("GENBA%1").arg(number, 3, 10, QLatin1Char('0'));
}

QString siteFolderNameOf(const QString& dataPath)
{
    return dataPath.left(8);
}

bool isAcceptableDataPath(const QString& dataPath)
{
    return winpath::isValidName(dataPath) && dataPath.startsWith(QLatin1String("GENBA"), Qt::CaseInsensitive);
}

QString refusedDataPathMessage(const QString& dataPath)
{
    return QStringLiteral("データパスが正しくありません。\r") + quotedValue(dataPath);
}

QString mismatchedDataPathMessage(const QString& dataPath)
{
    return QStringLiteral("データパスと工事番号が一致しません。\r") + quotedValue(dataPath);
}

Result<ProjectDataPath> ProjectDataPath::check(qint64 projectNumber, const QString& dataPath)
{
    if (!isAcceptableDataPath(dataPath))
        return Status::failure(refusedDataPathMessage(dataPath));
    SiteNames names(dataPath);
    // "GENBA0021.MDB" gives site number "002"; for project 4 this is compared with "004" and
    // refused.
    if (names.siteNumber() != siteFolderNameOf(projectNumber).mid(5))
        return Status::failure(mismatchedDataPathMessage(dataPath));
    return ProjectDataPath(projectNumber, std::move(names));
}

} // namespace krm
