#include "office/DatabaseFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "platform/WinFs.h"

namespace krm {

bool fileListed(const QString& winPath)
{
    const Result<QStringList> found = winfs::list(winPath);
    return found && !found->isEmpty();
}

db::Database openDatabaseAt(const QString& winPath)
{
    const Result<QString> host = winfs::hostPath(winPath);
    if (!host)
        throw db::DbError(db::jet::FileNotFound, host.message());
    return db::Database::open(*host);
}

} // namespace krm
