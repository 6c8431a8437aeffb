#include "tests/support/TempDriveTree.h"

#include "platform/Drives.h"
#include "platform/WinFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace krm::testing {

TempDriveTree::TempDriveTree()
{
    if (!m_dir.isValid())
        ADD_FAILURE() << "cannot create a temporary folder";
    for (const char* folder : { "c", "d", "a", "config", "data", "run" })
        QDir().mkpath(m_dir.filePath(QString::fromLatin1(folder)));
    QFile::setPermissions(m_dir.filePath(QStringLiteral("run")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env.set("KRM_DRIVES", QStringLiteral("c=%1;d=%2;a=%3").arg(driveRoot('c'), driveRoot('d'), driveRoot('a')));
    m_env.set("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
    m_env.set("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")));
    m_env.set("XDG_RUNTIME_DIR", m_dir.filePath(QStringLiteral("run")));
    m_env.set("KRM_APP_PATH", QStringLiteral("c:\\KRM"));
    Drives::instance().reload();
}

TempDriveTree::~TempDriveTree()
{
    m_env.restore();
    Drives::instance().reload();
    // Folders a test made read-only must not stop the clean-up.
    const QString top = m_dir.path();
    QFile::setPermissions(top, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const QString& drive : { QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("a") }) {
        if (!QFileInfo::exists(m_dir.filePath(drive))
            && QFileInfo::exists(m_dir.filePath(drive + QLatin1String(".away"))))
            QDir().rename(m_dir.filePath(drive + QLatin1String(".away")), m_dir.filePath(drive));
    }
    QStringList pending { top };
    while (!pending.isEmpty()) {
        const QString folder = pending.takeLast();
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (!info.isSymLink())
                pending << info.absoluteFilePath();
        }
    }
}

QString TempDriveTree::root() const
{
    return m_dir.path();
}

QString TempDriveTree::driveRoot(QChar drive) const
{
    return m_dir.filePath(QString(drive.toLower()));
}

QString TempDriveTree::host(const QString& winPath) const
{
    const auto resolved = winfs::hostPath(winPath);
    if (!resolved) {
        ADD_FAILURE() << resolved.message().toStdString();
        return QString();
    }
    return *resolved;
}

void TempDriveTree::writeFile(const QString& winPath, const QByteArray& bytes) const
{
    const QString path = host(winPath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray TempDriveTree::readFile(const QString& winPath) const
{
    QFile file(host(winPath));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << winPath.toStdString();
        return QByteArray();
    }
    return file.readAll();
}

void TempDriveTree::makeFolder(const QString& winPath) const
{
    if (!QDir().mkpath(host(winPath)))
        ADD_FAILURE() << "cannot make folder " << winPath.toStdString();
}

bool TempDriveTree::exists(const QString& winPath) const
{
    const auto resolved = winfs::hostPath(winPath);
    return resolved && QFileInfo::exists(*resolved);
}

void TempDriveTree::setDriveReady(QChar drive, bool ready) const
{
    const QString here = driveRoot(drive);
    const QString away = here + QLatin1String(".away");
    if (ready && !QFileInfo::exists(here))
        QDir().rename(away, here);
    if (!ready && QFileInfo::exists(here))
        QDir().rename(here, away);
}

} // namespace krm::testing
