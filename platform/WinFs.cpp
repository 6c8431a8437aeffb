#include "platform/WinFs.h"

#include "platform/Drives.h"
#include "platform/ReplacingFile.h"
#include "platform/Wildcard.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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
        return Status::failure(describe(winPath, file.errorString()));
    return Status::success();
}

Result<int> removeMatching(const QString& winPattern)
{
    const auto names = list(winPattern, Entries::Files);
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
    QFile source(*from);
    if (!QFileInfo(*from).isFile() || !source.open(QIODevice::ReadOnly))
        return Status::failure(describe(fromWinPath, QStringLiteral("読み込めません。")));
    if (QFileInfo(*to).isDir())
        return Status::failure(describe(toWinPath, QStringLiteral("同じ名前のフォルダがあります。")));
    ReplacingFile target(*to);
    if (Status opened = target.open(); !opened)
        return opened;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(block.data(), block.size());
        if (got < 0)
            return Status::failure(describe(fromWinPath, source.errorString()));
        if (got == 0)
            break;
        if (target.file().write(block.constData(), got) != got)
            return Status::failure(describe(toWinPath, target.file().errorString()));
    }
    // The copy keeps the source's modification time, as a Windows copy does.
    if (!target.file().flush()
        || !target.file().setFileTime(
            source.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime))
        return Status::failure(describe(toWinPath, target.file().errorString()));
    return target.commit();
}

Status writeFileAtomically(const QString& winPath, const QByteArray& bytes)
{
    const auto host = hostPath(winPath);
    if (!host)
        return host.status();
    ReplacingFile file(*host);
    if (Status opened = file.open(); !opened)
        return opened;
    if (file.file().write(bytes) != bytes.size())
        return Status::failure(describe(winPath, file.file().errorString()));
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
        return Status::failure(describe(toWinPath, QString::fromLocal8Bit(std::strerror(errno))));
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
        return Status::failure(describe(winPath, file.errorString()));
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

Result<QStringList> list(const QString& winPattern, Entries entries)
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
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::System;
    if (entries != Entries::Folders)
        filters |= QDir::Files;
    if (entries != Entries::Files)
        filters |= QDir::Dirs;
    const QFileInfoList infos = QDir(folder).entryInfoList(filters);
    for (const QFileInfo& info : infos) {
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')))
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

} // namespace krm::winfs
