#include "backupset/StagedSet.h"

#include "backupset/BackupKinds.h"
#include "backupset/KindFiles.h"
#include "platform/Wildcard.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krm {
namespace {

const QString kNewTag = QStringLiteral("new");
const QString kOldTag = QStringLiteral("old");

QString systemMessage()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool renameWith(const QString& from, const QString& to, unsigned flags)
{
    return ::renameat2(
               AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(), flags)
        == 0;
}

// A file system that cannot swap or refuse in one step says so with one of these.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

bool isDirectory(const QString& host)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(host).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool entryExists(const QString& host)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(host).constData(), &info) == 0;
}

// The names a backup writes into its set; anything else in the folder is someone else's.
bool isSetFile(const QString& name)
{
    return name.compare(setnames::projectRecordCopy(), Qt::CaseInsensitive) == 0
        || matchesWildcard(name, QStringLiteral("*.inf")) || matchesWildcard(name, QStringLiteral("*.0??"));
}

void syncFolder(const QString& host)
{
    const int fd = ::open(QFile::encodeName(host).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

StagedSet::StagedSet(QString drive, QString siteFolderName)
    : m_drive(std::move(drive))
    , m_siteFolderName(std::move(siteFolderName))
{
}

StagedSet::~StagedSet()
{
    abandon();
}

QString StagedSet::setFolder() const
{
    return setFolderOf(m_drive, m_siteFolderName);
}

Status StagedSet::recoverAndSweep(const QString& hostRoot) const
{
    const QStringList names
        = QDir(hostRoot).entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!worknames::isLeftOver(name))
            continue;
        // An earlier set that a killed run had moved aside, with nothing in its place: it is the set.
        const QString base = worknames::baseOf(name);
        const QString setHost = hostRoot + QLatin1Char('/') + base;
        if (worknames::tagOf(name) == kOldTag && winpath::isValidName(base) && !entryExists(setHost)
            && isDirectory(hostRoot + QLatin1Char('/') + name)
            && renameWith(hostRoot + QLatin1Char('/') + name, setHost, RENAME_NOREPLACE))
            continue;
        if (Status removed = worknames::removeTree(hostRoot + QLatin1Char('/') + name); !removed)
            return removed;
    }
    return Status::success();
}

Status StagedSet::begin()
{
    abandon();
    const QString root = backupRootOn(m_drive);
    const QString set = setFolder();
    if (Status links = winfs::refuseLinks(set); !links)
        return links;
    if (Status made = winfs::ensureFolder(root); !made)
        return made;
    const auto hostRoot = winfs::hostPath(root);
    if (!hostRoot)
        return hostRoot.status();
    if (Status swept = recoverAndSweep(*hostRoot); !swept)
        return swept;
    const auto hostSet = winfs::hostPath(set);
    if (!hostSet)
        return hostSet.status();
    m_hadEarlier = entryExists(*hostSet);
    if (m_hadEarlier && !isDirectory(*hostSet))
        return Status::failure(QStringLiteral("%1 はフォルダではありません。").arg(set));

    const QString name = worknames::make(QFileInfo(*hostSet).fileName(), kNewTag);
    const QString host = *hostRoot + QLatin1Char('/') + name;
    // mkdir makes a folder that was not there: never one planted under this name.
    if (::mkdir(QFile::encodeName(host).constData(), 0777) != 0)
        return Status::failure(QStringLiteral("%1: フォルダを作成できません（%2）。").arg(root, systemMessage()));
    m_hostFolder = host;
    m_folder = winpath::append(root, name);
    m_committed = false;
    return Status::success();
}

Status StagedSet::carryForeignFiles(const QString& hostSet) const
{
    const QFileInfoList entries
        = QDir(hostSet).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (isSetFile(name) || worknames::isWorkName(name) || entryExists(m_hostFolder + QLatin1Char('/') + name))
            continue;
        // A second name for the same file: the earlier set keeps its own until it is gone.
        const QString to = m_hostFolder + QLatin1Char('/') + name;
        if (::link(QFile::encodeName(entry.filePath()).constData(), QFile::encodeName(to).constData()) == 0)
            continue;
        if (!QFile::copy(entry.filePath(), to))
            return Status::failure(QStringLiteral("%1: %2 を新しいバックアップに移せません。").arg(setFolder(), name));
    }
    return Status::success();
}

Status StagedSet::commit(const SetReplacement& replacement)
{
    if (m_hostFolder.isEmpty() || m_committed)
        return Status::failure(QStringLiteral("%1: 書き込み中のバックアップがありません。").arg(setFolder()));
    if (replacement.earlier == SetReplacement::Earlier::KeptAside && !winpath::isValidName(replacement.asideName))
        return Status::failure(
            QStringLiteral("%1: 前のバックアップの移し先「%2」は使えません。").arg(setFolder(), replacement.asideName));
    const QString set = setFolder();
    if (Status links = winfs::refuseLinks(set); !links)
        return links;
    const auto hostSet = winfs::hostPath(set);
    if (!hostSet)
        return hostSet.status();
    const QString hostRoot = QFileInfo(m_hostFolder).absolutePath();

    QString earlier; // where the earlier set is once the new one has its name
    if (isDirectory(*hostSet)) {
        if (Status carried = carryForeignFiles(*hostSet); !carried)
            return carried;
        if (renameWith(m_hostFolder, *hostSet, RENAME_EXCHANGE)) {
            earlier = m_hostFolder;
        } else if (unsupported(errno)) {
            // Two steps: a run killed between them leaves the earlier set under its work name, which the next
            // begin() puts back.
            earlier = hostRoot + QLatin1Char('/') + worknames::make(QFileInfo(*hostSet).fileName(), kOldTag);
            if (std::rename(QFile::encodeName(*hostSet).constData(), QFile::encodeName(earlier).constData()) != 0)
                return Status::failure(
                    QStringLiteral("%1: 前のバックアップを移せません（%2）。").arg(set, systemMessage()));
            if (std::rename(QFile::encodeName(m_hostFolder).constData(), QFile::encodeName(*hostSet).constData())
                != 0) {
                const QString why = systemMessage();
                std::rename(QFile::encodeName(earlier).constData(), QFile::encodeName(*hostSet).constData());
                return Status::failure(
                    QStringLiteral("%1: 新しいバックアップに名前を付けられません（%2）。").arg(set, why));
            }
        } else {
            return Status::failure(
                QStringLiteral("%1: 新しいバックアップに入れ替えられません（%2）。").arg(set, systemMessage()));
        }
    } else if (entryExists(*hostSet)) {
        return Status::failure(QStringLiteral("%1 はフォルダではありません。").arg(set));
    } else if (!renameWith(m_hostFolder, *hostSet, RENAME_NOREPLACE)
        && !(unsupported(errno)
            && std::rename(QFile::encodeName(m_hostFolder).constData(), QFile::encodeName(*hostSet).constData())
                == 0)) {
        return Status::failure(
            QStringLiteral("%1: 新しいバックアップに名前を付けられません（%2）。").arg(set, systemMessage()));
    }
    m_committed = true;
    m_hostFolder.clear();
    m_folder.clear();
    syncFolder(hostRoot);
    if (earlier.isEmpty())
        return Status::success();

    if (replacement.earlier == SetReplacement::Earlier::KeptAside) {
        const QString aside = hostRoot + QLatin1Char('/') + replacement.asideName;
        if (!renameWith(earlier, aside, RENAME_NOREPLACE)
            && !(unsupported(errno) && !entryExists(aside)
                && std::rename(QFile::encodeName(earlier).constData(), QFile::encodeName(aside).constData()) == 0))
            return Status::failure(
                QStringLiteral(
                    "新しいバックアップは %1 にできましたが、前のバックアップを %2 に移せませんでした（%3）。")
                    .arg(set, winpath::append(backupRootOn(m_drive), replacement.asideName), systemMessage()));
        return Status::success();
    }
    // What cannot be removed now is a work folder that the next run removes.
    (void)worknames::removeTree(earlier);
    return Status::success();
}

void StagedSet::abandon()
{
    if (!m_hostFolder.isEmpty() && !m_committed)
        (void)worknames::removeTree(m_hostFolder); // what stays is removed by the next begin()
    m_hostFolder.clear();
    m_folder.clear();
}

} // namespace krm
