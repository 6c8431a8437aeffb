#include "restore/MediaScan.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/KindFiles.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "restore/MediumListing.h"
#include "restore/SourceList.h"

#include <QStringList>

#include <algorithm>

namespace krm::restore {
namespace {

// The columns the scan's registry query names; a registry that lacks one of them fails the scan. Only 番号 and
// データパス are used, so only they are read (RowsQuery), one query for the rows of every scanned number, each
// number's rows in the order a query of that number alone gives them.
const QString NamedColumnsQuery = QStringLiteral(
    "SELECT 番号, 工事名, データパス, 取引先コード, SD10, SD13, SD16, SD19, SD22, SD25, SD29, SD32, SD35, SD38, "
    "SD41, SD51, 支給形態 FROM 工事テーブル LIMIT 0");
const QString RowsQuery = QStringLiteral("SELECT 番号, データパス FROM 工事テーブル WHERE 番号 BETWEEN ? AND ? "
                                         "AND 番号 = CAST(番号 AS INTEGER) ORDER BY 番号, rowid");

// One more row for the set in that folder of the medium, when its record reads; a kept set only when its record
// is of the project its folder is named after (keptNumber), as the run checks a current set's record.
void listSet(
    SourceList& list, const MediumListing& medium, const QString& folderName, const KeptSet* kept, qint64 keptNumber)
{
    // Once the list is full the sets are only counted, by their folders: no record need be read for that.
    if (list.isFull()) {
        if (medium.hasSet(folderName))
            list.leaveOut();
        return;
    }
    const auto record = medium.readRecord(folderName);
    if (!record || (kept && record->row.number() != keptNumber))
        return;
    const QString name = record->row.name();
    list.append(static_cast<qint16>(record->row.number()), kept ? keptSetLabel(*kept, name) : name,
        kept ? kept->folderName : QString());
}

// The number a site folder name gives (GENBA012: 12); -1 when it gives none.
qint64 numberOfSiteFolder(const QString& siteFolderName)
{
    const QString digits = siteFolderName.mid(5);
    bool isNumber = false;
    const qint64 number = digits.toLongLong(&isNumber);
    const bool plain = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return isNumber && plain && !digits.isEmpty() ? number : -1;
}

} // namespace

QString keptSetLabel(const KeptSet& kept, const QString& name)
{
    return QStringLiteral("〔%1〕").arg(kept.keptAt.toString(QStringLiteral("yy/MM/dd HH:mm:ss"))) + name;
}

Result<int> scanBackupMedia(db::Database& registry, const QString& sourceDrive, SourceList& list)
{
    list.clear();
    // The medium's backup folder is read once; each project's set is looked up in that listing.
    const MediumListing medium = MediumListing::of(sourceDrive);
    try {
        (void)registry.query(NamedColumnsQuery); // no rows: it only fails when a column is missing
        const db::QueryResult rows
            = registry.query(RowsQuery, { db::Value(FirstScannedNumber), db::Value(LastScannedNumber) });
        QStringList siteFolders; // of each scanned number, in ascending order
        for (int i = 0; i < rows.rowCount(); ++i) {
            // A number with several rows is looked up by its last.
            const db::Value& number = rows.at(i, 0);
            if (i + 1 < rows.rowCount() && rows.at(i + 1, 0).toInteger() == number.toInteger())
                continue;
            const db::Value& dataPath = rows.at(i, 1);
            // The data path names a folder on the medium: only a plain GENBA file name may do so.
            if (dataPath.isNull() || !isAcceptableDataPath(dataPath.toText()))
                continue;
            siteFolders << siteFolderNameOf(dataPath.toText());
        }
        // Every project's current set comes before any kept set, so that sets the reset kept of one project
        // cannot push another project's current set out of the list.
        for (const QString& siteFolder : siteFolders)
            listSet(list, medium, siteFolder, nullptr, 0);
        for (const QString& siteFolder : siteFolders) {
            for (const KeptSet& kept : medium.keptSetsOf(siteFolder))
                listSet(list, medium, kept.folderName, &kept, numberOfSiteFolder(siteFolder));
        }
    } catch (const db::DbError& error) {
        list.clear();
        return Result<int>::failure(error.text());
    }
    return list.listedCount();
}

} // namespace krm::restore
