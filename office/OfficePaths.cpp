#include "office/OfficePaths.h"

namespace krm {

QString dataFolder()
{
    return QStringLiteral("\\KRM\\DATA");
}

QString dataFile(const QString& name)
{
    return dataFolder() + QLatin1Char('\\') + name;
}

QString registryDbPath()
{
    return dataFile(QStringLiteral("BEXLIN.MDB"));
}

QString steelIniPath()
{
    return dataFile(QStringLiteral("STEEL.INI"));
}

QString nextProgramIniPath()
{
    return dataFile(QStringLiteral("NEXTPRG.INI"));
}

QString siteTemplatePath()
{
    return dataFile(QStringLiteral("genbaORG.mdb"));
}

QString takeoffTemplatePath()
{
    return dataFile(QStringLiteral("Hiroikhn.mdb"));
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
