/*
 * Builds what the restore tests start from: a source project 012 holding every kind of data, a
 * target project 003 with smaller, differing data, and a set written by the backup program's own
 * writers, whose work files are then removed. snapshot and digestOf turn a drive into a map from
 * path to MD5, so whole trees can be compared before and after. backedUpProject captures a project
 * so that expectRestoredAs can check it after a restore under another number. FloppyShelf moves
 * numbered media folders in and out of drive a:.
 */
#include "tests/restore/RestoreTestSupport.h"

#include "backupset/BackupProfile.h"
#include "backupset/KindCollectors.h"
#include "backupset/VolumeWriter.h"
#include "db/Database.h"
#include "fixtures/DrawingBuilder.h"
#include "fixtures/FloorPlanDatabaseBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "fixtures/WoodenDatabaseBuilder.h"
#include "lha/Unlha.h"
#include "platform/Drives.h"
#include "platform/EventPump.h"
#include "platform/WinFs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace krm::testing {
namespace {

// Reproducible contents: the name and a newline, then capital letters from a generator seeded with
// qHash(name), so the same name always gives the same bytes and different names differ from the
// first line on. Letters are added one at a time, so a request for 500 gives exactly 500 bytes
// unless the name line alone is longer.
QByteArray floorBytes(const QString& name, int size)
{
    QByteArray bytes = name.toLatin1() + '\n';
    QRandomGenerator random(qHash(name));
    while (bytes.size() < size)
        bytes += char('A' + random.bounded(26));
    return bytes;
}

} // namespace

void buildSourceProject(const TempDriveTree& drives)
{
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"), "12,\"source\",\"GENBA012.MDB\"\r\n");
    fixtures::buildSiteDatabase(drives.host(QStringLiteral("\\KRM\\DATA\\GENBA012.MDB")),
        { .rows = { { .floor = 1, .part = 2, .diameter = 19, .joints = 4 },
              { .floor = 2, .part = 3, .diameter = 22, .joints = 2, .otherDiameter = 25 } } });
    fixtures::buildTakeoffDatabase(drives.host(QStringLiteral("\\KRM\\DATA\\Hiroi012.MDB")),
        { .registrations = { { .part = 2, .an = 5 } },
            .rows = { { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } } } });
    // Five floor files of 30,000 bytes each. Floor 07, which the target has, is left out.
    for (const char* floor : { "-1", "00", "05", "12", "12.dat" }) {
        const QString name = QStringLiteral("HEIMEN2DataFile012") + QLatin1String(floor);
        drives.writeFile(QStringLiteral("\\HEIMEN\\data\\") + name, floorBytes(name, 30'000));
    }
    fixtures::buildFloorPlanDatabase(drives.host(QStringLiteral("\\HEIMEN\\data\\HEIMEN3D012.MDB")),
        { .rows = { { "平面管理", { { "階", 1 }, { "スラブ計算", 1 } } } } });
    fixtures::buildWoodenDatabase(
        drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoData012.mdb")), { .projectNumbers = { 12 } });
    // Rows 3, 12 and 12: a foreign number and a duplicate, for the renumbering the restore tests
    // check.
    fixtures::buildWoodenDatabase(
        drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji012.mdb")), { .projectNumbers = { 3, 12, 12 } });
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA012\\図面01.BMP"), fixtures::buildDrawingBmp(120, 80, 1));
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA012\\ソ表.bmp"), fixtures::buildDrawingBmp(60, 40, 2));
}

// Smaller, different data under 003, so any target file left unreplaced shows up in a digest
// comparison.
void buildTargetProject(const TempDriveTree& drives)
{
    fixtures::buildSiteDatabase(drives.host(QStringLiteral("\\KRM\\DATA\\GENBA003.MDB")),
        { .rows = { { .floor = 9, .part = 9, .diameter = 13 } } });
    fixtures::buildTakeoffDatabase(drives.host(QStringLiteral("\\KRM\\DATA\\Hiroi003.MDB")), {});
    // Floors 07 and 07.dat exist only in the target, so their absence after a restore shows the
    // floor files are replaced as a set.
    for (const char* floor : { "00", "07", "07.dat" }) {
        const QString name = QStringLiteral("HEIMEN2DataFile003") + QLatin1String(floor);
        drives.writeFile(QStringLiteral("\\HEIMEN\\data\\") + name, floorBytes(name, 500));
    }
    fixtures::buildFloorPlanDatabase(drives.host(QStringLiteral("\\HEIMEN\\data\\HEIMEN3D003.MDB")), {});
    fixtures::buildWoodenDatabase(
        drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoData003.mdb")), { .projectNumbers = { 3 } });
    fixtures::buildWoodenDatabase(
        drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji003.mdb")), { .projectNumbers = { 3 } });
    // A drawing only the target has, whose absence shows the drawing folder is replaced.
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA003\\old.bmp"), fixtures::buildDrawingBmp(30, 20, 3));
}

// Writes every kind through the collectors and the writer, expecting each to be Written; a failed
// ASSERT returns early and leaves the set incomplete. The work folder c:\krmlha and the hand-drawn
// archive on c: are then removed, and c:'s current folder is reset to its root, so a restore
// starts without them.
void writeSourceSet(const TempDriveTree& drives, const QString& drive)
{
    ScriptedMessageBoxes boxes;
    NullEventPump pump;
    VolumeWriter writer(BackupProfile::backupProgram(drive), boxes, pump);
    KindCollectors collectors(writer, lha::Run_Unlha, boxes);
    const SiteNames names = checkedNames(SourceDataPath);
    ASSERT_TRUE(writer.Make_BackupFolder(names).ok());
    EXPECT_EQ(KindOutcome::State::Written, collectors.Backup_HeimenData(names).state);
    EXPECT_EQ(KindOutcome::State::Written, collectors.Backup_MokuzoData(names).state);
    EXPECT_EQ(KindOutcome::State::Written, writer.Write_HiroiVolumes(names).state);
    EXPECT_EQ(KindOutcome::State::Written, writer.Write_VovizVolumes(names).state);
    EXPECT_EQ(KindOutcome::State::Written, collectors.backUpHandDrawn(names).state);

    QDir(drives.host(QStringLiteral("c:\\krmlha"))).removeRecursively();
    QFile::remove(drives.host(QStringLiteral("c:\\KRM\\DATA\\genbabmp.lzh")));
    ASSERT_TRUE(Drives::instance().setCurrentFolder(QStringLiteral("c:\\")).ok());
}

QString setFolder(const TempDriveTree& drives, QChar drive)
{
    return drives.driveRoot(drive) + QStringLiteral("/krmback/GENBA012");
}

// MD5 of the file as hex. A file that cannot be opened gives "unreadable" instead of failing.
std::string digestOf(const QString& hostPath)
{
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    return hash.result().toHex().toStdString();
}

// Maps each file's path, relative to the drive root, to its digest, hidden and system files
// included. Staging folders and the three work files are skipped by a case-folded comparison, so
// any spelling of them is skipped, while the key keeps the path's own case.
std::map<QString, std::string> snapshot(const TempDriveTree& drives, QChar drive)
{
    const QDir root(drives.driveRoot(drive));
    const QStringList workFiles = { "krm/data/kbackup.mdb", "krm/data/hbackup.mdb", "krm/data/genbabmp.lzh" };
    std::map<QString, std::string> files;
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        const QString folded = relative.toLower();
        if (folded.startsWith(u"krmlha/") || folded.startsWith(u"krm/data/.genbabmp/") || workFiles.contains(folded))
            continue;
        files[relative] = digestOf(path);
    }
    return files;
}

BackedUpProject backedUpProject(const TempDriveTree& drives, int number, const QString& name)
{
    // Three digits, zero-padded: 12 becomes "012".
    const QString digits = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
    BackedUpProject project;
    project.number = number;
    project.name = name;
    project.site = contentsOf(drives.host(QStringLiteral("\\KRM\\DATA\\GENBA%1.MDB").arg(digits)));
    project.takeoff = contentsOf(drives.host(QStringLiteral("\\KRM\\DATA\\Hiroi%1.mdb").arg(digits)));
    project.wooden = contentsOf(drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji%1.mdb").arg(digits)));
    for (const char* floor : { "-1", "00", "01", "01.dat", "02" })
        project.floorFiles[QString::fromLatin1(floor)]
            = drives.readFile(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN2DataFile") + digits + QString::fromLatin1(floor));
    project.floorPlanDatabase = drives.readFile(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN3D%1.MDB").arg(digits));
    project.woodenData = drives.readFile(QStringLiteral("\\KRM\\Mokuzo\\MokuzoData%1.mdb").arg(digits));
    const QString drawingFolder = QStringLiteral("\\KRM\\DATA\\GENBA%1\\").arg(digits);
    const QStringList drawings = *winfs::list(drawingFolder + QStringLiteral("*.*"));
    for (const QString& drawing : drawings)
        project.drawings[drawing] = drives.readFile(drawingFolder + drawing);
    return project;
}

void expectRestoredAs(const TempDriveTree& drives, const BackedUpProject& source, int target)
{
    // Target number padded the same way, e.g. 3 becomes "003".
    const QString to = QStringLiteral("%1").arg(target, 3, 10, QLatin1Char('0'));
    const auto file = [&drives](const QString& winPath) { return drives.readFile(winPath); };
    // Plain files come back byte for byte under the target's number.
    for (const auto& [floor, bytes] : source.floorFiles) {
        SCOPED_TRACE(floor.toStdString());
        EXPECT_EQ(bytes, file(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN2DataFile") + to + floor));
    }
    EXPECT_EQ(source.floorPlanDatabase, file(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN3D%1.MDB").arg(to)));
    EXPECT_EQ(source.woodenData, file(QStringLiteral("\\KRM\\Mokuzo\\MokuzoData%1.MDB").arg(to)));
    const QString drawingFolder = QStringLiteral("\\KRM\\DATA\\GENBA%1\\").arg(to);
    QStringList restored = *winfs::list(drawingFolder + QStringLiteral("*.*"));
    // Sorted so it can be compared with the names in source.drawings' iteration order, which must
    // then be sorted too.
    restored.sort();
    QStringList drawings;
    for (const auto& [drawing, bytes] : source.drawings) {
        drawings.append(drawing);
        EXPECT_EQ(bytes, file(drawingFolder + drawing)) << drawing.toStdString();
    }
    EXPECT_EQ(drawings, restored);

    // The wooden project is renumbered, nothing else of it changes.
    const auto woodenAfter = contentsOf(drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji%1.MDB").arg(to)));
    // Only 工事番号 in 木造基本 may differ, and row 0's value must be the target number.
    expectSameApartFrom(source.wooden, woodenAfter, { { QStringLiteral("木造基本"), { QStringLiteral("工事番号") } } });
    EXPECT_EQ(target, woodenAfter.at(QStringLiteral("木造基本")).at(0, QStringLiteral("工事番号")).integer());

    // The stamped databases: every table and row as backed up, apart from the receiving columns.
    const auto siteAfter = contentsOf(drives.host(QStringLiteral("\\KRM\\DATA\\GENBA%1.MDB").arg(to)));
    expectSameApartFrom(source.site, siteAfter,
        { { QStringLiteral("加工テーブル"),
            { QStringLiteral("受信日付"), QStringLiteral("受信No"), QStringLiteral("受信工事番号"),
                QStringLiteral("受信工事名"), QStringLiteral("送信時行No") } } });
    const db::QueryResult& processing = siteAfter.at(QStringLiteral("加工テーブル"));
    ASSERT_GT(processing.rowCount(), 0);
    // Each processing row must record the source project's number and name as received, its own
    // 行No as 送信時行No, and 送信No as 受信No.
    for (int row = 0; row < processing.rowCount(); ++row) {
        EXPECT_EQ(source.number, processing.at(row, QStringLiteral("受信工事番号")).integer());
        EXPECT_EQ(source.name, processing.at(row, QStringLiteral("受信工事名")).text());
        EXPECT_EQ(processing.at(row, QStringLiteral("行No")), processing.at(row, QStringLiteral("送信時行No")));
        EXPECT_EQ(processing.at(row, QStringLiteral("送信No")), processing.at(row, QStringLiteral("受信No")));
    }
    const auto takeoffAfter = contentsOf(drives.host(QStringLiteral("\\KRM\\DATA\\Hiroi%1.MDB").arg(to)));
    expectSameApartFrom(source.takeoff, takeoffAfter,
        { { QStringLiteral("登録名"),
            { QStringLiteral("送信No"), QStringLiteral("送信日"), QStringLiteral("受信No"), QStringLiteral("受信日"),
                QStringLiteral("受信工事番号"), QStringLiteral("受信工事名"), QStringLiteral("送信AN") } } });
    const db::QueryResult& registrations = takeoffAfter.at(QStringLiteral("登録名"));
    ASSERT_GT(registrations.rowCount(), 0);
    // Each registration must record the source number as 受信工事番号 and copy 登録AN into 送信AN.
    for (int row = 0; row < registrations.rowCount(); ++row) {
        EXPECT_EQ(source.number, registrations.at(row, QStringLiteral("受信工事番号")).integer());
        EXPECT_EQ(registrations.at(row, QStringLiteral("登録AN")), registrations.at(row, QStringLiteral("送信AN")));
    }
}

std::vector<qint64> woodenNumbers(const QString& hostPath)
{
    db::Database database = db::Database::open(hostPath);
    std::vector<qint64> numbers;
    // Ordered by rowid so the file's row order is kept, e.g. 3, 12, 12 for the source's
    // MokuzoKoji.
    const db::QueryResult rows = database.query(QStringLiteral("SELECT 工事番号 FROM 木造基本 ORDER BY rowid"));
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers.push_back(rows.at(row, 0).integer());
    return numbers;
}

// Rows of T_SD from the registry on c:, in rowid order.
std::vector<db::QueryResult::Row> steelGrades(const TempDriveTree& drives)
{
    db::Database registry = db::Database::open(drives.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
    return registry.query(QStringLiteral("SELECT * FROM T_SD ORDER BY rowid")).rows();
}

// Plants two triggers that any update of 工事テーブル runs: one deletes every T_SD row, the other counts
// a recursive view with no end condition. The inner block closes the registry before steelGrades
// reopens it, so the rows returned are T_SD as it stood before any update.
std::vector<db::QueryResult::Row> plantRegistryTriggers(const TempDriveTree& drives)
{
    {
        db::Database registry = db::Database::open(drives.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
        registry.execute(
            QStringLiteral("CREATE TRIGGER wipe AFTER UPDATE ON 工事テーブル BEGIN DELETE FROM T_SD; END"));
        registry.execute(QStringLiteral(
            "CREATE VIEW forever AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n"));
        registry.execute(QStringLiteral(
            "CREATE TRIGGER endless AFTER UPDATE ON 工事テーブル BEGIN SELECT count(*) FROM forever; END"));
    }
    return steelGrades(drives);
}

FloppyShelf::FloppyShelf(const TempDriveTree& drives)
    : m_drives(drives)
{
}

// Moves written media 1 to count onto their shelf places, then creates an empty drive a: root to
// insert them into.
FloppyShelf::FloppyShelf(const TempDriveTree& drives, const FloppyMedia& written, int count)
    : m_drives(drives)
{
    for (int n = 1; n <= count; ++n)
        EXPECT_TRUE(QDir().rename(written.medium(n), place(n)));
    QDir().mkpath(drives.driveRoot('a'));
}

QString FloppyShelf::place(int n) const
{
    return m_drives.root() + QStringLiteral("/shelf%1").arg(n);
}

// Inserting the medium already in a: does nothing. Otherwise the medium in a: goes back to its own
// place, or, with none inserted, the a: folder is deleted; then shelf n is moved in. For example,
// insert(2) with 1 in moves a: to shelf1 and shelf2 to a:.
void FloppyShelf::insert(int n)
{
    if (n == m_inserted)
        return;
    const QString drive = m_drives.driveRoot('a');
    if (m_inserted > 0)
        EXPECT_TRUE(QDir().rename(drive, place(m_inserted)));
    else
        QDir(drive).removeRecursively();
    EXPECT_TRUE(QDir().rename(place(n), drive));
    m_inserted = n;
}

} // namespace krm::testing
