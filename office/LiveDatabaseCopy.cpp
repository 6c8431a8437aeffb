#include "office/LiveDatabaseCopy.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "office/DatabaseFiles.h"
#include "platform/SystemErrorText.h"
#include "platform/WinFs.h"
#include "platform/WriteFailure.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>
#include <vector>

namespace krm {
namespace {

constexpr qint64 kBlock = 1 << 20;

QString describe(const QString& winPath, const db::DbError& error)
{
    if (error.number() == db::jet::Locked)
        return QStringLiteral("%1 は他のプログラムが使用中です。").arg(winPath);
    return QStringLiteral("%1: データベースを読み込めません（%2）。").arg(winPath, error.description());
}

// Copies the source's bytes into out, under a read transaction when the source is a database.
Status copyInto(const QString& sourceWinPath, ReplacingFile& out)
{
    const auto host = winfs::hostPath(sourceWinPath);
    if (!host)
        return host.status();
    if (!QFileInfo(*host).isFile())
        return Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(sourceWinPath));
    const bool database = hasDatabaseHeader(*host);
    std::optional<db::Database> held;
    QFile source(*host);
    Status status;
    try {
        if (database) {
            // Opening reads the schema, which rolls back a journal that a crashed writer left; the transaction's
            // first read then holds the shared lock until the copy is made.
            held = db::Database::open(*host);
            held->execute(QStringLiteral("BEGIN"));
            held->query(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        }
        if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            status = Status::failure(QStringLiteral("%1: 読み込めません。").arg(sourceWinPath));
        std::vector<char> block(kBlock);
        while (status) {
            const qint64 got = source.read(block.data(), kBlock);
            if (got < 0)
                status = Status::failure(QStringLiteral("%1: 読み込めません。").arg(sourceWinPath));
            if (got <= 0)
                break;
            status = out.write(block.data(), got);
        }
        if (held)
            held->execute(QStringLiteral("COMMIT"));
    } catch (const db::DbError& error) {
        status = Status::failure(describe(sourceWinPath, error));
    }
    // Closing another handle of the file gives up the process's locks on it: only once the transaction is over.
    held.reset();
    source.close();
    // The copy keeps the database's modification time, as a file copy does.
    if (status && !out.file().flush())
        status = Status::failure(writeFailureText(out.shownName(), out.file()));
    if (status && !out.file().setFileTime(QFileInfo(*host).lastModified(), QFileDevice::FileModificationTime))
        status = Status::failure(QStringLiteral("%1: %2").arg(out.shownName(), systemErrorText(errno)));
    if (status)
        status = out.close();
    if (status && database)
        status = quickCheck(out.workPath(), sourceWinPath);
    return status;
}

} // namespace

Status copyLiveDatabase(
    const QString& sourceWinPath, const QString& targetWinPath, ReplacingFile::Durability durability)
{
    const auto target = winfs::hostPath(targetWinPath);
    if (!target)
        return target.status();
    ReplacingFile out(*target, targetWinPath);
    if (Status opened = out.open(); !opened)
        return opened;
    if (Status copied = copyInto(sourceWinPath, out); !copied)
        return copied;
    return out.commit(durability);
}

DatabaseSnapshot::DatabaseSnapshot() = default;
DatabaseSnapshot::~DatabaseSnapshot() = default;

Status DatabaseSnapshot::take(const QString& databaseWinPath)
{
    m_copy.reset();
    const auto host = winfs::hostPath(databaseWinPath);
    if (!host)
        return host.status();
    auto copy = std::make_unique<ReplacingFile>(*host, databaseWinPath);
    if (Status opened = copy->open(); !opened)
        return opened;
    if (Status copied = copyInto(databaseWinPath, *copy); !copied)
        return copied;
    m_copy = std::move(copy);
    return Status::success();
}

QString DatabaseSnapshot::hostPath() const
{
    return m_copy ? m_copy->workPath() : QString();
}

} // namespace krm
