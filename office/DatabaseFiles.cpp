#include "office/DatabaseFiles.h"

#include "db/DbError.h"
#include "platform/WinFs.h"

namespace krm {

bool fileListed(const QString& winPath)
{
    const Result<QStringList> found = winfs::list(winPath);
    return found && !found->isEmpty();
}

db::Database openDatabaseAt(const QString& winPath, const db::OpenOptions& options)
{
    const Result<QString> host = winfs::hostPath(winPath);
    if (!host)
        throw db::DbError(db::jet::FileNotFound, host.message());
    return db::Database::open(*host, options);
}

Status quickCheck(const QString& hostPath, const QString& shownName)
{
    // The engine's own findings are for a developer, in English: the box says what they mean.
    const Status damaged = Status::failure(QStringLiteral("%1: データベースが壊れています。").arg(shownName));
    try {
        db::Database database = db::Database::open(hostPath);
        const db::QueryResult check = database.query(QStringLiteral("PRAGMA quick_check"));
        if (check.rowCount() == 1 && check.at(0, 0).text() == QLatin1String("ok"))
            return Status::success();
        return damaged;
    } catch (const db::DbError& error) {
        // A page that cannot even be read stops the check itself.
        if (error.number() == db::jet::CorruptDatabase)
            return damaged;
        return Status::failure(
            QStringLiteral("%1: データベースとして開けません（%2）。").arg(shownName, error.description()));
    }
}

QString journalOf(const QString& hostPath)
{
    return hostPath + QStringLiteral("-journal");
}

} // namespace krm
