#include "platform/FolderSwap.h"

#include "platform/SystemErrorText.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krm::folderswap {
namespace {

QByteArray encoded(const QString& hostPath)
{
    return QFile::encodeName(hostPath);
}

QString reason(int error)
{
    return systemErrorText(error);
}

// A file system that cannot swap or refuse in one step says so with one of these.
bool unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

int renameWith(const QString& from, const QString& to, unsigned flags)
{
    return ::renameat2(AT_FDCWD, encoded(from).constData(), AT_FDCWD, encoded(to).constData(), flags) == 0 ? 0 : errno;
}

// fsync of an open descriptor; a descriptor that cannot be synced (EINVAL) has nothing to sync.
Status syncDescriptor(int fd, const QString& shownName)
{
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result == 0 || error == EINVAL)
        return Status::success();
    return Status::failure(writeFailureText(shownName, error));
}

} // namespace

Entry entryAt(const QString& hostPath)
{
    struct stat info { };
    if (::lstat(encoded(hostPath).constData(), &info) != 0)
        return Entry::None;
    return S_ISDIR(info.st_mode) ? Entry::Folder : Entry::Other;
}

Status makeNewFolder(const QString& hostPath, const QString& shownName)
{
    if (::mkdir(encoded(hostPath).constData(), 0777) != 0)
        return Status::failure(QStringLiteral("%1: フォルダを作成できません（%2）。").arg(shownName, reason(errno)));
    return Status::success();
}

Result<bool> exchange(const QString& first, const QString& second, const QString& shownName)
{
    const int error = renameWith(first, second, RENAME_EXCHANGE);
    if (error == 0)
        return true;
    if (unsupported(error))
        return false;
    return Status::failure(QStringLiteral("%1: 入れ替えられません（%2）。").arg(shownName, reason(error)));
}

Result<bool> renameUnlessTaken(const QString& from, const QString& to, const QString& shownName)
{
    int error = renameWith(from, to, RENAME_NOREPLACE);
    if (error == 0)
        return true;
    if (error == EEXIST)
        return false;
    if (unsupported(error)) {
        // A second name is never given over an entry either: a file takes the name in one step, then loses its
        // first one.
        if (::link(encoded(from).constData(), encoded(to).constData()) == 0) {
            (void)::unlink(encoded(from).constData());
            return true;
        }
        if (errno == EEXIST)
            return false;
        // No second names (a folder, a file system without them): the name is tested, then given.
        if (entryAt(to) != Entry::None)
            return false;
        error = std::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
        if (error == 0)
            return true;
    }
    return Status::failure(QStringLiteral("%1: 名前を付けられません（%2）。").arg(shownName, reason(error)));
}

Status renameOver(const QString& from, const QString& to, const QString& shownName)
{
    if (std::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        return Status::failure(QStringLiteral("%1: 名前を付けられません（%2）。").arg(shownName, reason(errno)));
    return Status::success();
}

Status linkOrCopy(const QString& from, const QString& to, const QString& shownName)
{
    if (::link(encoded(from).constData(), encoded(to).constData()) == 0)
        return Status::success();
    const int error = errno;
    // A name that is taken stays as it is; only a file system without second names copies.
    if (error == EEXIST || !QFile::copy(from, to))
        return Status::failure(QStringLiteral("%1: 写せません（%2）。").arg(shownName, reason(error)));
    return Status::success();
}

Status syncFile(const QString& hostPath, const QString& shownName)
{
    const int fd = ::open(encoded(hostPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(QStringLiteral("%1: 読み込めません（%2）。").arg(shownName, reason(errno)));
    return syncDescriptor(fd, shownName);
}

Status syncFolder(const QString& hostPath, const QString& shownName)
{
    // The folder the path resolves to: an office keeps its data on another disk through a link, and syncing
    // writes nothing that the link could turn elsewhere.
    const int fd = ::open(encoded(hostPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(QStringLiteral("%1: フォルダを開けません（%2）。").arg(shownName, reason(errno)));
    return syncDescriptor(fd, shownName);
}

Status syncFolderAndFiles(const QString& hostPath, const QString& shownName)
{
    const QStringList names = QDir(hostPath).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QString shown = shownName + QLatin1Char('\\') + name;
        const int fd = ::open(
            encoded(hostPath + QLatin1Char('/') + name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return Status::failure(QStringLiteral("%1: 読み込めません（%2）。").arg(shown, reason(errno)));
        if (Status synced = syncDescriptor(fd, shown); !synced)
            return synced;
    }
    return syncFolder(hostPath, shownName);
}

} // namespace krm::folderswap
