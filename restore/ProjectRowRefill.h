#pragma once
// Refill of the target project's 工事テーブル row from the project record of a backup set, so that
// the project on this computer carries the name, customer, steel grades and settings of the project that was
// backed up. The restore run calls it after each data kind it attempted; all calls of a run read the same file.
//
// What is written depends on the record's layout (44, 42, 18 or 17 values) and the table's schema level:
//   工事名, 取引先コード, SD10..SD51, 支給形態      always
//   長い工事名                                  level 1 or 2; a 17-value record has none, the default stands in
//   工事名区切り文字数, メーカーNo               from a 44-value record; otherwise 工事名区切り文字数 = 50
//   MK10..MK51, USD6..USD16, UMK6..UMK16         level 2: from a 42- or 44-value record, else 0
// 番号 and データパス are never written: the row keeps its own number and data path whatever the record holds.
// Columns the record does not carry keep their values.
//
// Each column is written by a statement of its own, so a write that fails (the table lacks the column, or the
// column refuses the value: an empty 取引先コード into its number column, a number out of range, a text longer
// than the column) is skipped and the others still go in. Any other failure (the registry locked, read only,
// a disk error) ends the refill. All writes of one refill commit together.
//
// Failures: a record that is missing, unreadable or shorter than 17 values gives a failure and nothing is
// written. A target row that is not there, or a registry that cannot be written (locked, read only, disk full),
// still gives the record read, with `saved` holding why nothing was written. A skipped write that lost a value
// (a non-empty value of the record that its column refuses, such as a 工事名 longer than the column) is listed
// in `droppedValues`, for the restore to report; a column the table lacks and an empty 取引先コード are not.
// Throws nothing.

#include "backupset/ProjectRecordFile.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

namespace krm::db {
class Database;
}

namespace krm::restore {

// What stands in for 長い工事名 when the record has none: nothing (after the floor-plan and wooden steps), or
// the record's own 工事名 (after the takeoff, processing and hand-drawn steps).
enum class LongNameDefault { Empty, ProjectName };

struct RefillOutcome {
    ProjectRecord record; // what was read: values 1 and 2 are the source project for the receive stamp
    QStringList skippedColumns; // writes that were refused, in the order they were tried
    QStringList droppedValues; // of those, the ones that lost a value: column and reason
    Status saved; // failure: the row was left as it was
};

// Refill_ProjectRow. recordWinPath is the Windows path of the set's record.
Result<RefillOutcome> refillProjectRow(db::Database& registry, qint64 targetNumber, const QString& recordWinPath,
    int schemaLevel, LongNameDefault longNameDefault);
// The same with a record the caller has read (and checked).
RefillOutcome refillProjectRow(db::Database& registry, qint64 targetNumber, const ProjectRecord& record,
    int schemaLevel, LongNameDefault longNameDefault);

} // namespace krm::restore
