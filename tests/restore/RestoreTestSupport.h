#pragma once
// Pieces shared by the tests of the set reader and the placing: a source project 012 with data of every kind
// and a target project 003 with older data of its own, both on c:, a backup set of 012 written by the
// backup program's own writers and collectors, and snapshots of a drive's files to show that a failed kind
// left everything as it was.

#include "backupset/BackupKinds.h"
#include "db/QueryResult.h"
#include "restore/RestoreOutcome.h"
#include "tests/backupset/BackupSetTestSupport.h"
#include "tests/support/CheckedNames.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace krm::restore {

// Test failures show outcomes by their state and reason.
inline void PrintTo(const RestoreOutcome& outcome, std::ostream* out)
{
    *out << toString(outcome.state) << ' ' << outcome.reason.toStdString();
}

} // namespace krm::restore

namespace krm::testing {

inline const QString SourceDataPath = QStringLiteral("GENBA012.MDB");
inline const QString TargetDataPath = QStringLiteral("GENBA003.MDB");
inline const QString TargetSuffix = QStringLiteral("003.MDB");
inline const QString TargetTakeoff = QStringLiteral("Hiroi003.MDB");
// The target's names as the restore run hands them down.
inline const SiteNames TargetNames = checkedNames(TargetDataPath);
inline constexpr int SourceNumber = 12;

// Source project 012: site and takeoff databases, floor files for floors -1, 00, 05 and 12 (12 with .dat),
// HEIMEN3D012.MDB, MokuzoData012.mdb, MokuzoKoji012.mdb (木造基本 rows 3, 12, 12) and two images.
void buildSourceProject(const TempDriveTree& drives);
// Target project 003: older data of every kind, floor files for floors 00 and 07 and an image the set lacks.
void buildTargetProject(const TempDriveTree& drives);

// Writes the set of project 012 to drive\krmback\GENBA012 with the backup program's writers, collectors and
// archiver (no box is expected on a hard disk), then clears what the backup leaves on c: (\krmlha, the
// hand-drawn archive), so a restore has only the set to go by.
void writeSourceSet(const TempDriveTree& drives, const QString& drive = QStringLiteral("d:"));

// Host folder of the set on a drive.
QString setFolder(const TempDriveTree& drives, QChar drive = QLatin1Char('d'));

// Digest of every file of a drive by its relative host path, hidden files included, leaving out the
// restore's own work files (\krmlha, the joined files and the hand-drawn staging folder).
std::map<QString, std::string> snapshot(const TempDriveTree& drives, QChar drive = QLatin1Char('c'));
std::string digestOf(const QString& hostPath);

// The files of a sample-office project as they were backed up, to compare a restored copy with (the project
// itself may be gone by then, as after a reset).
struct BackedUpProject {
    int number = 0;
    QString name; // 工事名 of its row
    DatabaseContents site;
    DatabaseContents takeoff;
    DatabaseContents wooden; // MokuzoKoji
    std::map<QString, QByteArray> floorFiles; // by what follows the number ("-1", "01.dat")
    QByteArray floorPlanDatabase; // HEIMEN3D
    QByteArray woodenData; // MokuzoData
    std::map<QString, QByteArray> drawings; // by file name
};
BackedUpProject backedUpProject(const TempDriveTree& drives, int number, const QString& name);

// Triggers planted in the registry on c:: one empties T_SD whenever a 工事テーブル row changes, one then runs a
// query that never ends. Gives the rows of T_SD as they are.
std::vector<db::QueryResult::Row> plantRegistryTriggers(const TempDriveTree& drives);
// The rows of T_SD in the registry on c:.
std::vector<db::QueryResult::Row> steelGrades(const TempDriveTree& drives);

// The target project holds what the source held when it was backed up: the floor files (-1, 00, 01 with
// .dat, 02), HEIMEN3D, MokuzoData and the drawings byte for byte as they were then, the wooden project renumbered, and
// the two stamped databases as backed up apart from their receiving columns.
void expectRestoredAs(const TempDriveTree& drives, const BackedUpProject& source, int target);

// The 工事番号 values of 木造基本 in rowid order.
std::vector<qint64> woodenNumbers(const QString& hostPath);

// Drive a: for the restore, as a row of media on a shelf beside the tree: insert(n) puts medium n into the
// drive, the one in it going back to its place.
class FloppyShelf {
public:
    explicit FloppyShelf(const TempDriveTree& drives);
    // Puts the first `count` media a floppy backup wrote on the shelf, the drive left empty.
    FloppyShelf(const TempDriveTree& drives, const FloppyMedia& written, int count);

    QString place(int n) const;
    void insert(int n);

private:
    const TempDriveTree& m_drives;
    int m_inserted = 0;
};

} // namespace krm::testing
