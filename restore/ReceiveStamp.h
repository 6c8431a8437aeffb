#pragma once
// The receive stamp of a restore: a backup set's site and takeoff databases, as the restore staged them before it
// places them, have every row of the site
// database's 加工テーブル and every registration of the takeoff database's 登録名 get the receiving half
// of their transfer columns filled from their sending half and from the project the set came from.
//
//   加工テーブル   受信日付 = 送信日付, 受信No = 送信No, 受信工事番号 = source number, 受信工事名 = source
//                  name, 送信時行No = 行No; rows walked by 行NO, 追加No
//   登録名         受信No = 送信No, 受信日 = 送信日, 受信工事番号 = source number, 受信工事名 = source name,
//                  送信AN = 登録AN; rows walked in the table's order
// The sending columns are never changed; stamping twice gives the same result.
//
// The databases are the staged copies the run names; without a staged site copy, the target's site database
// (\KRM\DATA\ + the checked data path, SiteNames.h) is only probed. They are opened, never created: a missing
// takeoff database stays missing. Stamping is done only when the site database opens and its 加工テーブル has 送信No (a
// backup from before the transfer columns is left as it is, 登録名 included). A 登録名 without 送信日 is first given
// the seven transfer columns 送信No, 送信日, 受信No, 受信日, 受信工事番号, 受信工事名, 送信AN (those present are
// skipped); a 登録名 with 送信日 gets none, even when others are missing.
//
// Failures are never shown, only reported back:
// - 加工テーブル: a value that cannot be read or is refused leaves that one column of the row as it was, and
//   the row is saved with the others; a row that cannot be saved is left whole and the walk goes on;
// - 登録名: the first failure ends the walk; the registrations saved before it keep their stamp, the failing
//   one and those after it stay as they were.
// Each walk runs in one transaction, so a database locked by another program is waited for once, not per row.
// Throws nothing.

#include "backupset/SiteNames.h"

#include <QString>
#include <QStringList>

namespace krm::restore {

// Values 1 (番号) and 2 (工事名) of the backup set's project record.
struct SourceProject {
    qint64 number = 0;
    QString name;
};

struct StampReport {
    bool transferColumnsFound = false; // the site database opened and 加工テーブル has 送信No
    int processingRows = 0; // 加工テーブル rows saved with their stamp
    int registrations = 0; // 登録名 rows saved with their stamp
    QStringList addedColumns; // transfer columns added to 登録名
    QStringList failures; // what was skipped, for a log
    // Of the failures, those that lost a stamp: a value refused (a 受信工事名 longer than its column), a row
    // or a table that could not be saved. A column that an older
    // layout lacks is none. The restore reports them.
    QStringList problems;
};

// The restore stamps the copies it staged (the joined databases), before they are placed, so that placing is the
// last step of a restore and a placed database is never left unstamped.
struct StagedDatabases {
    QString site; // Windows paths; empty: the kind is not staged
    QString takeoff;
};

// The staged site copy's processing rows and the staged takeoff copy's registrations, each when it is staged;
// whether anything is stamped is decided by the site copy's 加工テーブル, or by the target's site database as
// it lies when no site copy is staged.
StampReport stampStagedCopies(const SiteNames& names, const SourceProject& source, const StagedDatabases& staged);

} // namespace krm::restore
