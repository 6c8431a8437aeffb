#include "takeoffdb/TakeoffFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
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

db::RowEditor settingsRowEditor(db::TableRows& rows)
{
    return rows.isEmpty() ? rows.addNew() : rows.edit(0);
}

} // namespace krm
