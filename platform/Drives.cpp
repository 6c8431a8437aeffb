#include "platform/Drives.h"

#include "platform/WinFs.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace krm {
namespace {

QString cleanHostFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// Path of inner relative to root, or a null string when inner does not lie in root.
QString relativeInside(const QString& root, const QString& inner)
{
    if (inner == root)
        return QString(QLatin1String(""));
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!inner.startsWith(prefix))
        return QString();
    return inner.mid(prefix.size());
}

} // namespace

Drives& Drives::instance()
{
    static Drives drives;
    return drives;
}

Drives::Drives()
{
    reload();
}

void Drives::reload()
{
    m_roots.clear();
    m_currentFolders.clear();
    const QString map = qEnvironmentVariable("KRM_DRIVES");
    if (map.trimmed().isEmpty()) {
        QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
        if (dataHome.isEmpty())
            dataHome = QDir::homePath() + QLatin1String("/.local/share");
        m_roots.insert(QLatin1Char('c'), cleanHostFolder(dataHome + QLatin1String("/krm/c")));
    } else {
        for (const QString& entry : map.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            if (equals != 1 || !entry.at(0).isLetter() || entry.at(0).unicode() >= 128)
                continue;
            const QString folder = entry.mid(2).trimmed();
            if (!folder.isEmpty())
                m_roots.insert(entry.at(0).toLower(), cleanHostFolder(folder));
        }
    }
    for (auto it = m_roots.cbegin(); it != m_roots.cend(); ++it)
        m_currentFolders.insert(it.key(), QStringLiteral("\\"));

    // The drive that holds the working directory is current, with the working directory as its folder.
    m_currentDrive = QLatin1Char('c');
    const QString working = cleanHostFolder(QDir::currentPath());
    for (auto it = m_roots.cbegin(); it != m_roots.cend(); ++it) {
        const QString relative = relativeInside(it.value(), working);
        if (!relative.isNull()) {
            m_currentDrive = it.key();
            m_currentFolders[it.key()]
                = QLatin1Char('\\') + QString(relative).replace(QLatin1Char('/'), QLatin1Char('\\'));
            break;
        }
    }

    m_appPath.clear();
    if (QCoreApplication::instance())
        m_appPath = windowsPathOf(QCoreApplication::applicationDirPath());
    if (m_appPath.isEmpty() && !qEnvironmentVariable("KRM_APP_PATH").isEmpty())
        m_appPath = absolute(qEnvironmentVariable("KRM_APP_PATH"));
    if (m_appPath.isEmpty())
        m_appPath = absolute(QStringLiteral("\\KRM"));
}

QString Drives::hostRoot(QChar drive) const
{
    return m_roots.value(drive.toLower());
}

bool Drives::isMapped(QChar drive) const
{
    return m_roots.contains(drive.toLower());
}

bool Drives::isReady(QChar drive) const
{
    const QString root = hostRoot(drive);
    return !root.isEmpty() && QFileInfo(root).isDir();
}

QStringList Drives::driveList() const
{
    QStringList list;
    for (auto it = m_roots.cbegin(); it != m_roots.cend(); ++it)
        list << QString(it.key()) + QLatin1Char(':');
    return list;
}

QChar Drives::currentDrive() const
{
    return m_currentDrive;
}

Status Drives::setCurrentDrive(QChar drive)
{
    if (!isMapped(drive))
        return Status::failure(QStringLiteral("ドライブ %1: はありません。").arg(drive.toLower()));
    m_currentDrive = drive.toLower();
    return Status::success();
}

QString Drives::currentFolder(QChar drive) const
{
    return m_currentFolders.value(drive.toLower(), QStringLiteral("\\"));
}

Status Drives::setCurrentFolder(const QString& winPath)
{
    const QString full = absolute(winPath);
    if (!winfs::folderExists(full))
        return Status::failure(QStringLiteral("フォルダ %1 が見つかりません。").arg(full));
    const winpath::SplitPath parts = winpath::split(full);
    m_currentFolders[parts.drive] = QLatin1Char('\\') + parts.components.join(QLatin1Char('\\'));
    return Status::success();
}

QString Drives::appPath() const
{
    return m_appPath;
}

QString Drives::absolute(const QString& winPath) const
{
    const winpath::SplitPath parts = winpath::split(winPath);
    const QChar drive = parts.drive.isNull() ? m_currentDrive : parts.drive;
    QStringList components;
    if (!parts.rooted)
        components = winpath::split(currentFolder(drive)).components;
    components << parts.components;
    return winpath::join(drive, winpath::normalise(components));
}

QString Drives::windowsPathOf(const QString& hostPath) const
{
    const QString clean = cleanHostFolder(hostPath);
    for (auto it = m_roots.cbegin(); it != m_roots.cend(); ++it) {
        const QString relative = relativeInside(it.value(), clean);
        if (!relative.isNull())
            return winpath::join(it.key(), relative.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    }
    return QString();
}

} // namespace krm
