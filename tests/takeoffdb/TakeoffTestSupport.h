#pragma once
// What the tests of the takeoff-database programs share: an office with the converter's data folder, its
// registry and templates, and the views and file listings the tests compare.

#include "takeoffdb/ConversionRun.h"

#include "db/QueryResult.h"
#include "db/Value.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "tests/support/DriveContents.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace krm::testing {

// The converter's data folder: the program's own folder (c:\KRM in the test drive tree) & "\Data\".
inline const QString DataFolder = QStringLiteral("c:\\KRM\\Data\\");
inline const QString TemplatePath = DataFolder + QStringLiteral("Hiroikhn.mdb");
inline const QString NewTemplatePath = DataFolder + QStringLiteral("Compact.mdb");
inline const QString BackupPath = DataFolder + QStringLiteral("Bak\\Hiroikhn.mdb");

struct RecordingView final : takeoffdb::ConversionView {
    void showPhase(const QString& text) override { phases << text; }
    void showDetail(const QString& text) override { details << text; }
    void setBusy(bool on) override { busy = on; }

    QStringList phases;
    QStringList details;
    bool busy = false;
};

// The first row of a table, field by field.
std::vector<db::Value> firstRow(const QString& hostPath, const QString& table);

// Overwrites the first page of a table with random bytes (a fixed seed): the file opens and lists the table,
// but reading it, or the integrity check, fails.
void damageTable(const QString& hostPath, const QString& table);

// Leaves a takeoff database as a writer killed in the middle of changing every row of 登録名 leaves it
// (CrashedWriter.h): 3000 committed rows, some of the changed pages already in the file, and the journal that
// undoes them beside it. Gives the database's contents before the unfinished change.
std::map<QString, db::QueryResult> leaveHalfChangedRegistrations(const QString& hostPath);

// Leaves beside the name hostPath the hot journal of another takeoff database's crashed writer, as a writer of
// a database deleted since leaves it: a database opened under that name would be rolled into the other's pages.
void leaveForeignJournal(const QString& hostPath);

// Leaves beside the name hostPath the log and index of the write-ahead mode (-wal, -shm) of another takeoff
// database, holding a table 他のテーブル: the engine applies them to whatever file is opened under that name.
void leaveForeignWal(const QString& hostPath);

// "ok" when the database at hostPath passes the engine's integrity check, else what the check or the open says.
QString integrityOf(const QString& hostPath);

// One office for one run: the data folder with its registry, the boxes the run may show, the window's lines.
struct Office {
    // longNamesToFill: a registry row that the run fills; without it the registry file stays as it is.
    explicit Office(bool longNamesToFill = true);

    // The old template (layout of 6.4) and the new one (newest layout, 6.6) unless a described is given.
    void oldTemplate(
        const fixtures::TakeoffSpec& described = fixtures::templateSpec(fixtures::SettingsLayout::Old, "6.4"));
    void newTemplate(
        const fixtures::TakeoffSpec& described = fixtures::templateSpec(fixtures::SettingsLayout::New, "6.6"));

    takeoffdb::ConversionRun::End run();

    std::map<QString, QByteArray> dataFiles() const { return filesUnder(tree.host(DataFolder)); }

    TempDriveTree tree;
    ScriptedMessageBoxes boxes;
    RecordingView view;
    bool failingReplace = false;
    // Called just before the rename that puts the new template in place, when set.
    std::function<void()> beforeRename;
    // Called once Compact.mdb is checked and synced, before the run makes sure the name still is that file.
    std::function<void()> beforeNameCheck;
    std::pair<double, double> versions;
    QStringList skipped;
};

} // namespace krm::testing
