/*
 * Tests that KindCollectors gathers a project's hand-drawn, floor-plan and wooden files into
 * staging folders, packs each folder into an .lzh archive through an archiver callable, and passes
 * the archive to a VolumeWriter, which copies it into the set folder as a numbered volume beside
 * an information file and kojfile.dat. RecordingArchiver runs the real archiver and keeps every
 * command line, so tests compare exact commands as well as results. Archive members are checked
 * twice: by lha::ArchiveReader and by the external lhasa tool. ResetCollectorsTest swaps in a
 * reset-program writer on c: and reset collector options, and failingArchiver drives the failure
 * paths.
 */
#include "backupset/KindCollectors.h"
#include "backupset/SiteNames.h"
#include "backupset/VolumeWriter.h"
#include "db/Database.h"
#include "fixtures/FloorPlanDatabaseBuilder.h"
#include "fixtures/WoodenDatabaseBuilder.h"
#include "lha/ArchiveReader.h"
#include "lha/Unlha.h"
#include "platform/Drives.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "tests/backupset/BackupSetTestSupport.h"
#include "tests/support/CheckedNames.h"

#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

namespace krm {
namespace {

using testing::ActingMessageBoxes;
using testing::CountingPump;
using testing::filesIn;
using testing::TempDriveTree;

// Every collector call uses these names; the set folder GENBA001 and the dropped project number
// 001 in the expected member names follow from this data path.
const SiteNames Names = testing::checkedNames(QStringLiteral("GENBA001.MDB"));

// The project's own floor-plan and wooden databases are gathered only as databases of the office; other files,
// and other projects' databases, may hold anything.
void writeFloorPlanDatabase(const TempDriveTree& drives, const QString& winPath)
{
    // The folder is made first so the builder has a place to create the database file.
    drives.makeFolder(winpath::parent(winPath));
    fixtures::buildFloorPlanDatabase(drives.host(winPath));
}

void writeWoodenDatabase(const TempDriveTree& drives, const QString& winPath)
{
    drives.makeFolder(winpath::parent(winPath));
    fixtures::buildWoodenDatabase(drives.host(winPath));
}

// The programs' archiver, with every command line recorded.
struct RecordingArchiver {
    // The command line is recorded before the run, so it is recorded even when the run fails; the
    // archiver's own result is passed back unchanged as the collector's success flag.
    bool operator()(const QString& commandLine)
    {
        commands->append(commandLine);
        return lha::Run_Unlha(commandLine);
    }
    // Shared so every copy of the functor appends to the one list the test reads.
    std::shared_ptr<QStringList> commands = std::make_shared<QStringList>();
};

// An archiver that leaves half an archive behind and reports failure.
bool failingArchiver(const QString& commandLine)
{
    // Splitting " -n a c:\krmlha\heimen.lzh c:\krmlha\heimen\*.*" gives "-n", "a", the archive and
    // the source; the archive is the word after "a", here at index 2.
    const QStringList words = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString archive = words.at(words.indexOf(QStringLiteral("a")) + 1);
    // A partial archive is left on disk, so the tests can check that a failed packing leaves no
    // archive behind.
    EXPECT_TRUE(winfs::writeFileAtomically(archive, "-lh5- half an archive").ok());
    return false;
}

// Member names of an archive, sorted: as the archive stores them, and as an independent reader lists them
// (that reader shows names of all capitals in small letters, so its list is compared in small letters).
QStringList storedMembersOf(const QString& hostArchive)
{
    lha::ArchiveReader reader;
    // An archive that cannot be opened fails the test and gives an empty list, which then also
    // differs from the expected members.
    if (const Status opened = reader.open(hostArchive); !opened) {
        ADD_FAILURE() << opened.message().toStdString();
        return {};
    }
    QStringList names;
    for (;;) {
        const auto member = reader.next();
        // Reading stops when next() gives nothing or gives an empty member, so a read error ends
        // the list early rather than looping.
        if (!member || !*member)
            break;
        names << QString::fromLatin1((*member)->fileName);
    }
    names.sort();
    return names;
}

QStringList listedMembersOf(const QString& hostArchive)
{
    QProcess lhasa;
    // The member name is taken as the last space-separated word of each output line; the tool gets
    // up to 60 seconds and must exit with code 0.
    lhasa.start(QStringLiteral("lhasa"), { QStringLiteral("lq"), hostArchive });
    if (!lhasa.waitForFinished(60'000) || lhasa.exitCode() != 0) {
        ADD_FAILURE() << "lhasa cannot list " << hostArchive.toStdString();
        return {};
    }
    QStringList names;
    for (const QString& line :
        QString::fromUtf8(lhasa.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.split(QLatin1Char(' '), Qt::SkipEmptyParts).last().toLower();
    names.sort();
    return names;
}

// Taken by value, so sorting and lowercasing change only this copy. It is sorted again after
// lowercasing because QString sorts by code unit: capitals come before small letters, and
// lowercasing can change the order.
void expectMembers(QStringList expected, const QString& hostArchive)
{
    expected.sort();
    EXPECT_EQ(expected, storedMembersOf(hostArchive));
    for (QString& name : expected)
        name = name.toLower();
    expected.sort();
    EXPECT_EQ(expected, listedMembersOf(hostArchive));
}

class KindCollectorsTest : public ::testing::Test {
protected:
    // The project record that each set copies in; the set listings expect it there as kojfile.dat.
    void SetUp() override { drives.writeFile(QStringLiteral("\\KRM\\DATA\\KOJFILE.DAT"), "record\r\n"); }

    // The set folder as a host path, in the form filesIn takes.
    QString set(QChar drive) const { return drives.driveRoot(drive) + QStringLiteral("/krmback/GENBA001"); }

    TempDriveTree drives;
    ActingMessageBoxes boxes;
    CountingPump pump;
    // The backup program's writer, with d: as its target; the expectations below find its volumes
    // under d:\krmback\GENBA001.
    VolumeWriter writer { BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump };
    RecordingArchiver archiver;
};

TEST_F(KindCollectorsTest, FloorPlanArchiveHoldsTheProjectsFilesUnderNamesWithoutItsNumberOnDriveC)
{
    // The program runs from drive d:; its floor-plan files are there, the archive goes to c: all the same.
    ASSERT_TRUE(Drives::instance().setCurrentDrive('d').ok());
    // With d: as the current drive the project record is read from d:, so it is written there too.
    drives.writeFile(QStringLiteral("d:\\KRM\\DATA\\KOJFILE.DAT"), "record\r\n");
    const QString plans = QStringLiteral("d:\\HEIMEN\\data\\");
    // Only project 001's files are expected in the archive, without that number:
    // HEIMEN2DataFile00112 is stored as HEIMEN2DataFile12, and HEIMEN3D001.MDB as HEIMEN3D.
    for (const char* name :
        { "HEIMEN2DataFile001-1", "HEIMEN2DataFile00100", "HEIMEN2DataFile00112", "HEIMEN2DataFile00112.dat",
            // another project's files
            "HEIMEN2DataFile002-1", "HEIMEN2DataFile00200", "HEIMEN3D002.MDB" })
        drives.writeFile(plans + QString::fromLatin1(name), name);
    writeFloorPlanDatabase(drives, plans + QStringLiteral("HEIMEN3D001.MDB"));
    // left in the staging folder by an earlier run
    drives.writeFile(QStringLiteral("c:\\krmlha\\heimen\\HEIMEN2DataFile05"), "stale");

    KindCollectors collectors(writer, archiver, boxes);
    // The outcome names the archive on c:, not on the current drive d:.
    EXPECT_EQ(KindOutcome::written(1, QStringLiteral("c:\\krmlha\\heimen.lzh")), collectors.Backup_HeimenData(Names));

    // Exactly one archiver run. The stale HEIMEN2DataFile05 is missing from the members below, so
    // the staging folder was emptied before packing.
    EXPECT_EQ(
        QStringList { QStringLiteral(" -n a c:\\krmlha\\heimen.lzh c:\\krmlha\\heimen\\*.*") }, *archiver.commands);
    const QString archive = drives.host(QStringLiteral("c:\\krmlha\\heimen.lzh"));
    expectMembers(
        { "HEIMEN2DataFile-1", "HEIMEN2DataFile00", "HEIMEN2DataFile12", "HEIMEN2DataFile12.dat", "HEIMEN3D" },
        archive);
    EXPECT_FALSE(drives.exists(QStringLiteral("d:\\krmlha")));
    // The volume Heibackup.001 is a byte-for-byte copy of the archive.
    EXPECT_EQ(drives.readFile(QStringLiteral("c:\\krmlha\\heimen.lzh")),
        drives.readFile(QStringLiteral("d:\\krmback\\GENBA001\\Heibackup.001")));
    EXPECT_EQ(QStringList({ "Heibackup.001", "Heibackup.inf", "kojfile.dat" }), filesIn(set('d')));
}

TEST_F(KindCollectorsTest, WoodenArchiveHoldsWhatThereIs)
{
    writeWoodenDatabase(drives, QStringLiteral("\\Krm\\Mokuzo\\MokuzoKoji001.mdb"));
    drives.writeFile(QStringLiteral("\\Krm\\Mokuzo\\MokuzoData002.mdb"), "another project");
    drives.writeFile(QStringLiteral("\\krmlha\\Mokuzo\\MokuzoData"), "stale");

    KindCollectors collectors(writer, archiver, boxes);
    EXPECT_EQ(KindOutcome::written(1, QStringLiteral("\\krmlha\\Mokuzo.lzh")), collectors.Backup_MokuzoData(Names));

    // Unlike the floor-plan command, this one has no -n and no drive letter, so it works on the
    // current drive.
    EXPECT_EQ(QStringList { QStringLiteral(" a \\krmlha\\Mokuzo.lzh \\krmlha\\Mokuzo\\*.*") }, *archiver.commands);
    // MokuzoKoji001.mdb is stored without its number; MokuzoData002.mdb and the stale MokuzoData
    // are left out.
    expectMembers({ "MokuzoKoji" }, drives.host(QStringLiteral("\\krmlha\\Mokuzo.lzh")));
    // The collector leaves c:'s current folder at the staging folder, and the test pins that side
    // effect.
    EXPECT_EQ(QStringLiteral("\\krmlha\\Mokuzo"), Drives::instance().currentFolder('c'));
    EXPECT_EQ(QStringList({ "Mokbackup.001", "Mokbackup.inf", "kojfile.dat" }), filesIn(set('d')));
}

TEST_F(KindCollectorsTest, HandDrawnArchiveReplacesTheOldOneWithEveryFileOfTheFolder)
{
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA001\\plan.bmp"), "bmp");
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA001\\photo.jpg"), "jpg");
    // An old archive: the command a would add to it, were it not removed first.
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\old\\old.bmp"), "old");
    // This seeds an old archive holding old.bmp by a direct run. The record is then cleared, so
    // only the collector's command is compared.
    ASSERT_TRUE(archiver(QStringLiteral(" a \\krm\\data\\genbabmp.lzh \\KRM\\DATA\\old\\*.*")));
    archiver.commands->clear();

    KindCollectors collectors(writer, archiver, boxes);
    EXPECT_EQ(KindOutcome::written(1, QStringLiteral("\\krm\\data\\genbabmp.lzh")), collectors.backUpHandDrawn(Names));
    EXPECT_EQ(QStringList { QStringLiteral(" -n a \\krm\\data\\genbabmp.lzh \\krm\\data\\GENBA001\\*.*") },
        *archiver.commands);
    // old.bmp is missing, so the old archive was removed before "a" ran.
    expectMembers({ "photo.jpg", "plan.bmp" }, drives.host(QStringLiteral("\\krm\\data\\genbabmp.lzh")));
    EXPECT_EQ(QStringLiteral("\\krm\\data"), Drives::instance().currentFolder('c'));
}

TEST_F(KindCollectorsTest, APackingFailureWritesNoVolumeAndLeavesNoArchive)
{
    drives.writeFile(QStringLiteral("\\KRM\\DATA\\GENBA001\\plan.bmp"), "bmp");
    writeFloorPlanDatabase(drives, QStringLiteral("\\HEIMEN\\data\\HEIMEN3D001.MDB"));
    writeWoodenDatabase(drives, QStringLiteral("\\Krm\\Mokuzo\\MokuzoKoji001.mdb"));
    // The three refusals are scripted in the order the three calls below show them.
    boxes.script.expect(QStringLiteral("LHA 圧縮エラー"))
        .expect(QStringLiteral("★☆　伏図データ 圧縮エラー　伏図データはバックアップされていません！！　☆★"))
        .expect(QStringLiteral("★☆　木造データ 圧縮エラー　木造データはバックアップされていません！！　☆★"));
    // A plain function serves as the archiver, in place of the recording functor.
    KindCollectors collectors(writer, failingArchiver, boxes);

    EXPECT_EQ(KindOutcome::failed(QStringLiteral("LHA 圧縮エラー")), collectors.backUpHandDrawn(Names));
    EXPECT_EQ(KindOutcome::State::Failed, collectors.Backup_HeimenData(Names).state);
    EXPECT_EQ(KindOutcome::State::Failed, collectors.Backup_MokuzoData(Names).state);

    // The partial archive that failingArchiver wrote is gone after each failure.
    for (const char* archive : { "\\krm\\data\\genbabmp.lzh", "c:\\krmlha\\heimen.lzh", "\\krmlha\\Mokuzo.lzh" })
        EXPECT_FALSE(drives.exists(QString::fromLatin1(archive))) << archive;
    // No information file is written for a kind whose packing failed.
    for (const char* information : { "KBbackup.inf", "Heibackup.inf", "Mokbackup.inf" })
        EXPECT_FALSE(drives.exists(QStringLiteral("d:\\krmback\\GENBA001\\") + QLatin1String(information)))
            << information;
}

TEST_F(KindCollectorsTest, AGatheringFailurePacksNothing)
{
    drives.writeFile(QStringLiteral("\\HEIMEN\\data\\HEIMEN2DataFile00100"), "floor");
    drives.writeFile(QStringLiteral("\\HEIMEN\\data\\HEIMEN3D001.MDB"), "3d");
    // A file at the staging folder's path makes gathering fail before any packing.
    drives.writeFile(QStringLiteral("c:\\KrmLha\\Heimen"), "a file where the staging folder belongs");
    boxes.script.expectContaining(QStringLiteral("伏図データはバックアップされていません"));
    KindCollectors collectors(writer, archiver, boxes);
    EXPECT_EQ(KindOutcome::State::Failed, collectors.Backup_HeimenData(Names).state);
    // The archiver was never run.
    EXPECT_TRUE(archiver.commands->isEmpty());

    // Without its floor-plan database the backup program's gathering fails too.
    drives.writeFile(QStringLiteral("\\Krm\\Mokuzo\\MokuzoKoji002.mdb"), "koji");
    QFile::remove(drives.host(QStringLiteral("c:\\KrmLha\\Heimen")));
    // With the blocking file and the floor-plan database both gone, only HEIMEN2DataFile00100
    // remains. The backup program refuses it, while the reset in
    // FloorFilesWithoutTheirDatabaseArePackedAlone packs such files.
    QFile::remove(drives.host(QStringLiteral("\\HEIMEN\\data\\HEIMEN3D001.MDB")));
    boxes.script.expectContaining(QStringLiteral("HEIMEN3D001.MDB: ファイルが見つかりません。"));
    EXPECT_EQ(KindOutcome::State::Failed, collectors.Backup_HeimenData(Names).state);
    EXPECT_TRUE(archiver.commands->isEmpty());

    // A floor-plan database that a restore would refuse is no part of a set either.
    writeFloorPlanDatabase(drives, QStringLiteral("\\HEIMEN\\data\\HEIMEN3D001.MDB"));
    // A trigger the office database lacks makes the database check refuse the file.
    db::Database::open(drives.host(QStringLiteral("\\HEIMEN\\data\\HEIMEN3D001.MDB")))
        .execute(QStringLiteral("CREATE TRIGGER t AFTER INSERT ON 平面管理 BEGIN DELETE FROM 平面管理; END"));
    boxes.script.expectContaining(
        QStringLiteral("HEIMEN3D001.MDB: 事務所のデータベースにはないトリガー「t」があります。"));
    EXPECT_EQ(KindOutcome::State::Failed, collectors.Backup_HeimenData(Names).state);
    EXPECT_TRUE(archiver.commands->isEmpty());
}

// The reset's writer and collectors: volumes to the set on the program's drive c:.
class ResetCollectorsTest : public KindCollectorsTest {
protected:
    // Each file holds its own name as content, under \HEIMEN\data on the current drive.
    void writeFloorPlans(const std::initializer_list<const char*>& names) const
    {
        for (const char* name : names)
            drives.writeFile(QStringLiteral("\\HEIMEN\\data\\") + QString::fromLatin1(name), name);
    }

    VolumeWriter resetWriter { BackupProfile::resetProgram(QStringLiteral("c:"), QStringLiteral("ON")), boxes, pump };
    // Collectors for the reset, writing through resetWriter with the reset program's options.
    KindCollectors collectors { resetWriter, archiver, boxes, CollectorOptions::resetProgram() };
};

TEST_F(ResetCollectorsTest, FloorPlanArchiveHoldsEveryFloorWithEveryCompanionOnTheCurrentDrive)
{
    // The reset takes every floor of project 001, with companions such as .dat and .bak.
    // HEIMEN2DataFile00112x has a longer name and is no floor.
    writeFloorPlans(
        { "HEIMEN2DataFile001-9", "HEIMEN2DataFile001-1", "HEIMEN2DataFile001-1.dat", "HEIMEN2DataFile00100",
            "HEIMEN2DataFile00112", "HEIMEN2DataFile00112.dat", "HEIMEN2DataFile00112.bak", "HEIMEN2DataFile00199",
            // no floor of the project: a longer name
            "HEIMEN2DataFile00112x",
            // another project's files
            "HEIMEN2DataFile002-1", "HEIMEN2DataFile00212", "HEIMEN2DataFile00212.dat", "HEIMEN3D002.MDB" });
    writeFloorPlanDatabase(drives, QStringLiteral("\\HEIMEN\\data\\HEIMEN3D001.MDB"));
    drives.writeFile(QStringLiteral("\\krmlha\\heimen\\HEIMEN2DataFile05"), "stale");

    EXPECT_EQ(KindOutcome::written(1, QStringLiteral("\\krmlha\\heimen.lzh")), collectors.Backup_HeimenData(Names));

    // The reset's command has no -n, unlike the backup program's floor-plan command.
    EXPECT_EQ(QStringList { QStringLiteral(" a \\krmlha\\heimen.lzh \\krmlha\\heimen\\*.*") }, *archiver.commands);
    EXPECT_EQ(QStringLiteral("\\krmlha\\heimen"), Drives::instance().currentFolder('c'));
    expectMembers(
        { "HEIMEN2DataFile-9", "HEIMEN2DataFile-1", "HEIMEN2DataFile-1.dat", "HEIMEN2DataFile00", "HEIMEN2DataFile12",
            "HEIMEN2DataFile12.dat", "HEIMEN2DataFile12.bak", "HEIMEN2DataFile99", "HEIMEN3D" },
        drives.host(QStringLiteral("c:\\krmlha\\heimen.lzh")));
    // The volume goes to the set on c:, the reset's target.
    EXPECT_EQ(drives.readFile(QStringLiteral("c:\\krmlha\\heimen.lzh")),
        drives.readFile(QStringLiteral("c:\\krmback\\GENBA001\\Heibackup.001")));
    // No message box was shown.
    EXPECT_TRUE(boxes.script.shown().empty());
}

TEST_F(ResetCollectorsTest, FloorFilesWithoutTheirDatabaseArePackedAlone)
{
    // Only another project's database is present, and that is not enough to refuse project 001's
    // floor files.
    writeFloorPlans({ "HEIMEN2DataFile00100", "HEIMEN2DataFile00100.dat", "HEIMEN3D002.MDB" });
    EXPECT_EQ(KindOutcome::written(1, QStringLiteral("\\krmlha\\heimen.lzh")), collectors.Backup_HeimenData(Names));
    expectMembers(
        { "HEIMEN2DataFile00", "HEIMEN2DataFile00.dat" }, drives.host(QStringLiteral("c:\\krmlha\\heimen.lzh")));
    EXPECT_TRUE(boxes.script.shown().empty());
}

TEST_F(ResetCollectorsTest, AnEmptyStagingFolderIsNoDataWithNothingPackedForEveryProgram)
{
    // Another project's files only, and what an earlier run left in the staging folders.
    writeFloorPlans({ "HEIMEN2DataFile00200", "HEIMEN2DataFile00200.dat", "HEIMEN3D002.MDB" });
    drives.writeFile(QStringLiteral("\\Krm\\Mokuzo\\MokuzoKoji002.mdb"), "another project");
    drives.writeFile(QStringLiteral("\\krmlha\\heimen\\HEIMEN2DataFile00"), "stale");
    drives.writeFile(QStringLiteral("\\krmlha\\Mokuzo\\MokuzoKoji"), "stale");
    drives.writeFile(QStringLiteral("c:\\krmlha\\Mokuzo\\MokuzoData"), "stale");

    // The backup program's collectors, beside the reset ones from the fixture.
    KindCollectors backup(writer, archiver, boxes);
    struct Case {
        const char* name;
        std::function<KindOutcome()> collect;
        QString archive;
        QString setFolder;
    };
    const Case cases[] = {
        { "reset, floor plan", [this] { return collectors.Backup_HeimenData(Names); },
            QStringLiteral("c:\\krmlha\\heimen.lzh"), QStringLiteral("c:\\krmback\\GENBA001") },
        { "reset, wooden", [this] { return collectors.Backup_MokuzoData(Names); },
            QStringLiteral("c:\\krmlha\\Mokuzo.lzh"), QStringLiteral("c:\\krmback\\GENBA001") },
        { "backup, wooden", [&backup] { return backup.Backup_MokuzoData(Names); },
            QStringLiteral("c:\\krmlha\\Mokuzo.lzh"), QStringLiteral("d:\\krmback\\GENBA001") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only other projects' files are present, so each call reports noData, with no archive and
        // no information file.
        EXPECT_EQ(KindOutcome::noData(), c.collect());
        EXPECT_FALSE(drives.exists(c.archive));
        EXPECT_FALSE(drives.exists(c.setFolder + QStringLiteral("\\Heibackup.inf")));
        EXPECT_FALSE(drives.exists(c.setFolder + QStringLiteral("\\Mokbackup.inf")));
    }
    EXPECT_TRUE(archiver.commands->isEmpty());
    EXPECT_TRUE(boxes.script.shown().empty());
    // The stale files are still removed from both staging folders, even though nothing was packed.
    EXPECT_TRUE(filesIn(drives.host(QStringLiteral("c:\\krmlha\\heimen"))).isEmpty());
    EXPECT_TRUE(filesIn(drives.host(QStringLiteral("c:\\krmlha\\Mokuzo"))).isEmpty());
}

} // namespace
} // namespace krm
