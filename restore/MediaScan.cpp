#include "restore/MediaScan.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/KindFiles.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "platform/WinFs.h"
#include "restore/SourceList.h"

namespace krm {
namespace {

// The columns of the registry row the scan reads; only データパス is used.
const QString ProjectQuery = QStringLiteral(
    "SELECT 番号, 工事名, データパス, 取引先コード, SD10, SD13, SD16, SD19, SD22, SD25, SD29, SD32, SD35, SD38, "
    "SD41, SD51, 支給形態 FROM 工事テーブル WHERE 番号 = ?");

} // namespace

QString backupRecordPath(const QString& drive, const QString& dataPath)
{
    return backupset::projectRecordCopyPath(setFolderOf(drive, siteFolderNameOf(dataPath)));
}

Result<int> scanBackupMedia(db::Database& registry, const QString& sourceDrive, SourceList& list)
{
    list.clear();
    try {
        for (int number = FirstScannedNumber; number <= LastScannedNumber && !list.isFull(); ++number) {
            const db::QueryResult rows = registry.query(ProjectQuery, { db::Value(number) });
            if (rows.isEmpty())
                continue;
            const db::Value& dataPath = rows.at(rows.rowCount() - 1, QStringLiteral("データパス"));
            // The data path names a folder on the medium: only a plain GENBA file name may do so.
            if (dataPath.isNull() || !isAcceptableDataPath(dataPath.toText()))
                continue;
            const QString recordPath = backupRecordPath(sourceDrive, dataPath.toText());
            if (!winfs::fileExists(recordPath))
                continue;
            const auto record = readProjectRecord(recordPath);
            if (!record)
                continue;
            list.append(static_cast<qint16>(record->row.number()), record->row.name());
        }
    } catch (const db::DbError& error) {
        list.clear();
        return Result<int>::failure(error.text());
    }
    return list.listedCount();
}

} // namespace krm
