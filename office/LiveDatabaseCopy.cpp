#include "office/LiveDatabaseCopy.h"

#include "db/Database.h"
#include "office/DatabaseFiles.h"
#include "office/HeldDatabase.h"
#include "office/TargetDatabaseLock.h"
#include "platform/SystemErrorText.h"
#include "platform/WinFs.h"
#include "platform/WriteFailure.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace krm {
namespace {

constexpr qint64 Block = 1 << 20;

// The bytes of a file that is no database, as it stands.
Status copyPlainFile(const QString& hostPath, const QString& sourceWinPath, ReplacingFile& out)
{
    QFile source(hostPath);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(sourceWinPath));
    std::vector<char> block(Block);
    for (;;) {
        const qint64 got = source.read(block.data(), Block);
        if (got < 0)
            return Status::failure(QStringLiteral("%1: 読み込めません。").arg(sourceWinPath));
        if (got == 0)
            return Status::success();
        if (Status written = out.write(block.data(), got); !written)
            return written;
    }
}

// A database's bytes as a hold on it reads them (HeldDatabase.h).
Status copyDatabase(const QString& hostPath, const QString& sourceWinPath, ReplacingFile& out)
{
    HeldDatabase held;
    if (Status opened = held.hold(hostPath, sourceWinPath); !opened)
        return opened;
    std::vector<char> block(Block);
    for (qint64 done = 0; done < held.size();) {
        const qint64 piece = std::min(Block, held.size() - done);
        if (Status read = held.read(done, block.data(), piece); !read)
            return read;
        if (Status written = out.write(block.data(), piece); !written)
            return written;
        done += piece;
    }
    return held.release();
}

// Copies the source's bytes into out, under a read transaction when the source is a database, and checks the
// copy.
Status copyInto(const QString& sourceWinPath, ReplacingFile& out, const QStringList& requiredTables)
{
    const auto host = winfs::hostPath(sourceWinPath);
    if (!host)
        return host.status();
    if (!QFileInfo(*host).isFile())
        return Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(sourceWinPath));
    const bool database = db::Database::beginsAsDatabase(*host);
    Status status = database ? copyDatabase(*host, sourceWinPath, out) : copyPlainFile(*host, sourceWinPath, out);
    // The copy keeps the database's modification time, as a file copy does.
    if (status && !out.file().flush())
        status = Status::failure(writeFailureText(out.shownName(), out.file()));
    if (status && !out.file().setFileTime(QFileInfo(*host).lastModified(), QFileDevice::FileModificationTime))
        status = Status::failure(QStringLiteral("%1: %2").arg(out.shownName(), systemErrorText(errno)));
    if (status)
        status = out.close();
    if (status)
        status = checkDatabaseAt(out.workPath(), sourceWinPath, requiredTables);
    return status;
}

} // namespace

Status copyLiveDatabase(const QString& sourceWinPath, const QString& targetWinPath, const QStringList& requiredTables,
    ReplacingFile::Durability durability)
{
    const auto target = winfs::hostPath(targetWinPath);
    if (!target)
        return target.status();
    ReplacingFile out(*target, targetWinPath);
    if (Status opened = out.open(); !opened)
        return opened;
    if (Status copied = copyInto(sourceWinPath, out, requiredTables); !copied)
        return copied;
    // A journal beside the target's name, left by a writer of a file that had the name before (or deleted
    // since), would be rolled into the copy the first time it is opened.
    TargetDatabaseLock lock;
    if (Status held = lock.acquire(targetWinPath); !held)
        return held;
    if (Status cleared = lock.removeStrayJournal(targetWinPath); !cleared)
        return cleared;
    return out.commit(durability);
}

} // namespace krm
