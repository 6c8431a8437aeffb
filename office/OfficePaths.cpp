/*
 * Builds the office's Windows paths as plain strings: fixed file names are joined onto the data
 * folder, or onto a caller's folder of the same layout, alongside the fixed paths of outside
 * programs. Nothing here touches the disk.
 */
#include "office/OfficePaths.h"

namespace krm {

QString dataFolder()
{
    return QStringLiteral("\\KRM\\DATA");
}

QString dataFile(const QString& name, const QString& folder)
{
    // A backslash is added only when the folder lacks one, so folders "\KRM\DATA" and "\KRM\DATA\"
    // both give "\KRM\DATA\X" for name "X".
    return (folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('\\')) + name;
}

QString registryDbPath(const QString& folder)
{
    return dataFile(QStringLiteral("BEXLIN.MDB"), folder);
}

QString steelIniPath(const QString& folder)
{
    return dataFile(QStringLiteral("STEEL.INI"), folder);
}

QString nextProgramIniPath()
{
    return dataFile(QStringLiteral("NEXTPRG.INI"));
}

QString siteTemplatePath()
{
    return dataFile(QStringLiteral("genbaORG.mdb"));
}

QString takeoffTemplatePath(const QString& folder)
{
    return dataFile(QStringLiteral("Hiroikhn.mdb"), folder);
}

QString customerDbPath()
{
    // Always on c:, and named so in the label printer's messages.
    return QStringLiteral("c:\\KRM\\Data\\Kyaku.mdb");
}

QString dbToolPath()
{
    return QStringLiteral("\\KRM\\DBTOOL\\DB.exe");
}

QString transmissionProgramPath()
{
    return QStringLiteral("\\krm\\QVSENDBF.exe");
}

} // namespace krm
