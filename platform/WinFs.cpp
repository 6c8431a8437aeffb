#include "platform/WinFs.h"

#include "platform/Drives.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemErrorText.h"
#include "platform/Wildcard.h"
#include "platform/WinPath.h"
#include "platform/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace krm::winfs {
namespace {

// The entry of folder whose name equals name without regard to case, preferring the exact spelling.
QString findEntry(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    const QStringList entries
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (QString::compare(entry, name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

QString withoutTrailingBlanks(QString name)
{
    while (!name.isEmpty() && (name.back() == QLatin1Char(' ') || name.back() == QLatin1Char('.')))
        name.chop(1);
    return name;
}

struct Resolved {
    QString host;
    QString windows;
};

Result<Resolved> resolve(const QString& winPath, bool lastMayHoldWildcards)
{
    Drives& drives = Drives::instance();
    const QString full = drives.absolute(winPath);
    const winpath::SplitPath parts = winpath::split(full);
    if (!drives.isMapped(parts.drive))
        return Result<Resolved>::failure(
            QStringLiteral("ドライブ %1: は割り当てられていません（%2）。").arg(parts.drive, winPath));
    if (!drives.isReady(parts.drive))
        return Result<Resolved>::failure(
            QStringLiteral("ドライブ %1: の準備ができていません（%2）。").arg(parts.drive, winPath));
    QString host = drives.hostRoot(parts.drive);
    bool existing = true;
    for (qsizetype i = 0; i < parts.components.size(); ++i) {
        const bool last = i == parts.components.size() - 1;
        const bool pattern = last && lastMayHoldWildcards;
        // Windows drops the blanks and points that end a name: "GENBA002.MDB " is GENBA002.MDB.
        const QString component = pattern ? parts.components.at(i) : withoutTrailingBlanks(parts.components.at(i));
        if (pattern ? !winpath::isValidPattern(component) : !winpath::isValidName(component))
            return Result<Resolved>::failure(
                QStringLiteral("ファイル名「%1」は使えません（%2）。").arg(component, winPath));
        if (pattern) {
            host += QLatin1Char('/') + component;
            break;
        }
        QString entry = existing ? findEntry(host, component) : QString();
        if (entry.isEmpty()) {
            existing = false;
            entry = component;
        }
        host += QLatin1Char('/') + entry;
    }
    return Resolved { host, full };
}

QString describe(const QString& winPath, const QString& reason)
{
    return QStringLiteral("%1: %2").arg(winPath, reason);
}

// The reason of the system call that just failed, read at once while errno holds it.
QString systemReason(int error)
{
    return systemErrorText(error) + QStringLiteral("。");
}

} // namespace

Result<QString> hostPath(const QString& winPath)
{
    const auto resolved = resolve(winPath, false);
    if (!resolved)
        return resolved.status();
    return resolved->host;
}

bool fileExists(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return false;
    QFile file(*host);
    if (!QFileInfo(*host).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

bool folderExists(const QString& winPath)
{
    const auto host = hostPath(winPath);
    return host && QFileInfo(*host).isDir();
}

bool entryExists(const QString& winPath)
{
    const auto host = hostPath(winPath);
    struct stat info { };
    return host && ::lstat(QFile::encodeName(*host).constData(), &info) == 0;
}

Status makeFolder(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    if (QFileInfo::exists(*host))
        return Status::failure(describe(winPath, QStringLiteral("既に存在します。")));
    if (!QDir().mkdir(*host))
        return Status::failure(describe(winPath, QStringLiteral("フォルダを作成できません。")));
    return Status::success();
}

Status ensureFolder(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    if (QFileInfo(*host).isDir())
        return Status::success();
    if (!QDir().mkpath(*host))
        return Status::failure(describe(winPath, QStringLiteral("フォルダを作成できません。")));
    return Status::success();
}

Status removeFolder(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    if (!QFileInfo(*host).isDir() || !QDir().rmdir(*host))
        return Status::failure(describe(winPath, QStringLiteral("フォルダを削除できません。")));
    return Status::success();
}

Status removeFile(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    QFile file(*host);
    if (!QFileInfo(*host).isFile())
        return Status::failure(describe(winPath, QStringLiteral("ファイルが見つかりません。")));
    if (!file.remove())
        return Status::failure(describe(winPath, systemReason(errno)));
    return Status::success();
}

Result<int> removeMatching(const QString& winPattern, Hidden hidden)
{
    const auto names = list(winPattern, Entries::Files, hidden);
    if (!names)
        return names.status();
    const QString folder = winpath::parent(Drives::instance().absolute(winPattern));
    int removed = 0;
    for (const QString& name : *names) {
        const Status status = removeFile(winpath::append(folder, name));
        if (!status)
            return status;
        ++removed;
    }
    return removed;
}

Status copyFile(const QString& fromWinPath, const QString& toWinPath)
{
    const auto from = hostPath(fromWinPath);
    if (!from)
        return from.status();
    const auto to = hostPath(toWinPath);
    if (!to)
        return to.status();
    return copyHostFile(*from, *to, fromWinPath, toWinPath);
}

Status copyHostFile(
    const QString& fromHost, const QString& toHost, const QString& fromWinPath, const QString& toWinPath)
{
    QFile source(fromHost);
    if (!QFileInfo(fromHost).isFile() || !source.open(QIODevice::ReadOnly))
        return Status::failure(describe(fromWinPath, QStringLiteral("読み込めません。")));
    if (QFileInfo(toHost).isDir())
        return Status::failure(describe(toWinPath, QStringLiteral("同じ名前のフォルダがあります。")));
    ReplacingFile target(toHost, toWinPath);
    if (Status opened = target.open(); !opened)
        return opened;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(block.data(), block.size());
        if (got < 0)
            return Status::failure(describe(fromWinPath, systemReason(errno)));
        if (got == 0)
            break;
        if (Status written = target.write(block.constData(), got); !written)
            return written;
    }
    // The copy keeps the source's modification time, as a Windows copy does.
    if (!target.file().flush())
        return Status::failure(writeFailureText(toWinPath, target.file()));
    if (!target.file().setFileTime(
            source.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime))
        return Status::failure(describe(toWinPath, systemReason(errno)));
    return target.commit();
}

Status writeFileAtomically(const QString& winPath, const QByteArray& bytes)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    ReplacingFile file(*host, winPath);
    if (Status opened = file.open(); !opened)
        return opened;
    if (Status written = file.write(bytes); !written)
        return written;
    return file.commit();
}

Status replaceFile(const QString& fromWinPath, const QString& toWinPath)
{
    const auto from = hostPath(fromWinPath);
    if (!from)
        return from.status();
    const auto to = hostPath(toWinPath);
    if (!to)
        return to.status();
    if (!QFileInfo(*from).isFile())
        return Status::failure(describe(fromWinPath, QStringLiteral("ファイルが見つかりません。")));
    if (QFileInfo(*to).isDir())
        return Status::failure(describe(toWinPath, QStringLiteral("同じ名前のフォルダがあります。")));
    // rename(2) replaces the target atomically; QFile::rename would refuse an existing target.
    if (std::rename(QFile::encodeName(*from).constData(), QFile::encodeName(*to).constData()) != 0)
        return Status::failure(describe(toWinPath, systemReason(errno)));
    return Status::success();
}

Result<QByteArray> readFile(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    QFile file(*host);
    if (!QFileInfo(*host).isFile() || !file.open(QIODevice::ReadOnly))
        return Status::failure(describe(winPath, QStringLiteral("読み込めません。")));
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        return Status::failure(describe(winPath, systemReason(errno)));
    return bytes;
}

Result<qint64> fileLength(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    const QFileInfo info(*host);
    if (!info.isFile())
        return Status::failure(describe(winPath, QStringLiteral("ファイルが見つかりません。")));
    return info.size();
}

Status refuseLinks(const QString& winPath)
{
    const auto resolved = resolve(winPath, false);
    if (!resolved)
        return Status::success(); // a drive that is not there holds no link; what uses the path fails
    const winpath::SplitPath parts = winpath::split(resolved->windows);
    QString host = Drives::instance().hostRoot(parts.drive);
    const QStringList hostParts = resolved->host.mid(host.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList shown;
    for (const QString& part : hostParts) {
        host += QLatin1Char('/') + part;
        shown << part;
        struct stat info { };
        if (::lstat(QFile::encodeName(host).constData(), &info) != 0)
            break; // what does not exist yet is no link
        if (S_ISLNK(info.st_mode))
            return Status::failure(QStringLiteral("%1 はリンクです。").arg(winpath::join(parts.drive, shown)));
    }
    return Status::success();
}

Status openRegularFile(const QString& winPath, QFile& file, QIODevice::OpenMode mode)
{
    if (Status links = refuseLinks(winPath); !links)
        return links;
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    return openRegularHostFile(*host, winPath, file, mode);
}

namespace {

// A descriptor of a regular file, opened without following a link and without waiting on a pipe or device
// that nobody writes to; its size from the same status call. It stays non-blocking, which a regular file's
// reads ignore.
struct RegularFd {
    int fd = -1;
    qint64 size = 0;
};

Result<RegularFd> openRegularFd(const QString& hostPath, const QString& shownName)
{
    const int fd = ::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return Status::failure(QStringLiteral("%1 はリンクです。").arg(shownName));
        if (error == ENOENT)
            return Status::failure(describe(shownName, QStringLiteral("ファイルが見つかりません。")));
        return Status::failure(describe(shownName, systemReason(error)));
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Status::failure(describe(shownName, QStringLiteral("通常のファイルではありません。")));
    }
    return RegularFd { fd, static_cast<qint64>(info.st_size) };
}

} // namespace

Status openRegularHostFile(const QString& hostPath, const QString& shownName, QFile& file, QIODevice::OpenMode mode)
{
    const Result<RegularFd> opened = openRegularFd(hostPath, shownName);
    if (!opened)
        return opened.status();
    // The file goes on as any other of the caller's files.
    ::fcntl(opened->fd, F_SETFL, ::fcntl(opened->fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(opened->fd, QIODevice::ReadOnly | mode, QFileDevice::AutoCloseHandle)) {
        ::close(opened->fd);
        return Status::failure(describe(shownName, systemReason(errno)));
    }
    return Status::success();
}

Result<QByteArray> readRegularFile(const QString& winPath, qint64 maxBytes)
{
    if (Status links = refuseLinks(winPath); !links)
        return links;
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    return readRegularHostFile(*host, winPath, maxBytes);
}

Result<QByteArray> readRegularHostFile(const QString& hostPath, const QString& shownName, qint64 maxBytes)
{
    // Read by the descriptor alone: a medium scan reads a thousand small files, and a buffered device costs
    // more calls than the reading itself.
    const Result<RegularFd> opened = openRegularFd(hostPath, shownName);
    if (!opened)
        return opened.status();
    const int fd = opened->fd;
    if (opened->size > maxBytes) {
        ::close(fd);
        return Status::failure(describe(shownName,
            QStringLiteral("%1 バイトあり、大きすぎます（%2 バイトまで）。").arg(opened->size).arg(maxBytes)));
    }
    // Read no further than the limit, whatever the file grows to meanwhile; one byte past it shows growth.
    QByteArray bytes(opened->size + 1, Qt::Uninitialized);
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size() && bytes.size() <= maxBytes)
            bytes.resize(std::min<qint64>(maxBytes + 1, 2 * bytes.size() + 1));
        if (got == bytes.size())
            break;
        const qint64 asked = bytes.size() - got;
        const ssize_t read = ::read(fd, bytes.data() + got, static_cast<size_t>(asked));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int error = errno;
            ::close(fd);
            return Status::failure(describe(shownName, systemReason(error)));
        }
        got += read;
        // A regular file reads short only at its end: no call more to be told so.
        if (read < asked)
            break;
    }
    ::close(fd);
    if (got > maxBytes)
        return Status::failure(describe(shownName, QStringLiteral("大きすぎます（%1 バイトまで）。").arg(maxBytes)));
    bytes.truncate(got);
    return bytes;
}

Result<qint64> freeSpaceOfHost(const QString& hostPath)
{
    QString folder = hostPath;
    while (!QFileInfo(folder).isDir() && folder.contains(QLatin1Char('/')))
        folder = folder.left(folder.lastIndexOf(QLatin1Char('/')));
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return Status::failure(describe(hostPath, systemReason(errno)));
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize);
}

Result<qint64> freeSpace(const QString& winPath)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    return freeSpaceOfHost(*host);
}

Result<QStringList> list(const QString& winPattern, Entries entries, Hidden hidden)
{
    const auto resolved = resolve(winPattern, true);
    if (!resolved)
        return resolved.status();
    const qsizetype cut = resolved->host.lastIndexOf(QLatin1Char('/'));
    const QString folder = resolved->host.left(cut);
    const QString pattern = resolved->host.mid(cut + 1);
    QStringList names;
    if (!QFileInfo(folder).isDir())
        return names;
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::System | QDir::Hidden;
    if (entries != Entries::Folders)
        filters |= QDir::Files;
    if (entries != Entries::Files)
        filters |= QDir::Dirs;
    const QFileInfoList infos = QDir(folder).entryInfoList(filters);
    for (const QFileInfo& info : infos) {
        const QString name = info.fileName();
        if (hidden == Hidden::Left && name.startsWith(QLatin1Char('.')))
            continue;
        if (entries == Entries::Files && !info.isFile())
            continue;
        if (matchesWildcard(name, pattern))
            names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

Result<FolderListing> FolderListing::of(const QString& winFolder)
{
    const auto resolved = resolve(winFolder, false);
    if (!resolved)
        return resolved.status();
    FolderListing listing;
    listing.m_host = resolved->host;
    listing.m_windows = resolved->windows;
    const QStringList entries
        = QDir(listing.m_host).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // The exact spelling is looked up first; among the others the first in the folder's order wins, as in
        // findEntry.
        const QString folded = entry.toCaseFolded();
        if (!listing.m_names.contains(folded))
            listing.m_names.insert(folded, entry);
    }
    return listing;
}

Result<QString> FolderListing::hostPath(const QString& name)
{
    const QString component = withoutTrailingBlanks(name);
    if (!winpath::isValidName(component))
        return Result<QString>::failure(
            QStringLiteral("ファイル名「%1」は使えません（%2）。").arg(component, winpath::append(m_windows, name)));
    const QString folded = component.toCaseFolded();
    auto found = m_names.find(folded);
    if (found == m_names.end())
        found = m_names.insert(folded, component);
    else if (*found != component && QFileInfo::exists(m_host + QLatin1Char('/') + component))
        return m_host + QLatin1Char('/') + component; // two spellings there: the exact one, as findEntry takes it
    return m_host + QLatin1Char('/') + *found;
}

} // namespace krm::winfs
