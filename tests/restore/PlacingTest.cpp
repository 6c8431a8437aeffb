// The placing of joined archives and databases, fed with archives packed by the programs' archiver.

#include "restore/RestorePlacing.h"

#include "backupset/DatabaseHandOver.h"
#include "fixtures/CrashedWriter.h"
#include "fixtures/FloorPlanDatabaseBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "fixtures/WoodenDatabaseBuilder.h"
#include "lha/ArchiveWriter.h"
#include "lha/Unlha.h"
#include "platform/Drives.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/DatabaseContents.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <optional>

namespace krm::restore {
namespace {

// The target's names as the run hands them down.
SiteNames namesOf(const char* dataPath)
{
    // Converts the Latin-1 data path and hands it to testing::checkedNames, so every test names
    // its target the same way the run does, for example "GENBA003.MDB" for site 003.
    return testing::checkedNames(QString::fromLatin1(dataPath));
}

using testing::filesIn;
using testing::ScriptedMessageBoxes;
using testing::TempDriveTree;

using Files = std::map<QString, QByteArray>;

// Each test gets a fresh drive tree, a set of scripted message boxes and one RestorePlacing.
// Members are built in declaration order, so drives and boxes exist before placing is given boxes.
// The 12 matches the project number the wooden fixtures write into MokuzoData and, by default,
// into MokuzoKoji.
class PlacingTest : public ::testing::Test {
protected:
    // Packs the files into the kind's joined archive, as a join of its volumes would leave it.
    void joinArchive(BackupKind kind, const Files& files) const
    {
        // The work folder is emptied first so that files packed by an earlier call in the same
        // test cannot slip into this archive.
        const QString work = QStringLiteral("c:\\work\\pack");
        QDir(drives.host(work)).removeRecursively();
        drives.makeFolder(work);
        for (const auto& [name, bytes] : files)
            drives.writeFile(work + QLatin1Char('\\') + name, bytes);
        // The old archive is deleted before packing, so the archiver's "a" command starts a new
        // archive instead of adding to one left by an earlier call.
        const QString archive = RestorePlacing::joinedFile(kind);
        QFile::remove(drives.host(archive));
        // The archive's parent folder is everything before the last backslash of the joined file's
        // path.
        drives.makeFolder(archive.left(archive.lastIndexOf(QLatin1Char('\\'))));
        // A failed pack makes this fatal assertion return from joinArchive only; the calling test
        // goes on, but it is already marked as failed.
        ASSERT_TRUE(lha::Run_Unlha(QStringLiteral(" a %1 %2\\*.*").arg(archive, work)));
    }
    // Builds MokuzoData with project 12 and MokuzoKoji with the given rows, then packs them as the
    // Wooden archive. Either flag can drop a member, to test an archive that lacks one.
    void joinWoodenArchive(const std::vector<int>& kojiRows, bool withData = true, bool withKoji = true) const
    {
        const QString work = QStringLiteral("c:\\work\\wooden");
        // Cleared so each database is built from no file and not over one from an earlier loop
        // pass.
        QDir(drives.host(work)).removeRecursively();
        Files files;
        if (withData) {
            fixtures::buildWoodenDatabase(drives.host(work + "\\MokuzoData"), { .projectNumbers = { 12 } });
            files["MokuzoData"] = drives.readFile(work + "\\MokuzoData");
        }
        if (withKoji) {
            fixtures::buildWoodenDatabase(drives.host(work + "\\MokuzoKoji"), { .projectNumbers = kojiRows });
            files["MokuzoKoji"] = drives.readFile(work + "\\MokuzoKoji");
        }
        joinArchive(BackupKind::Wooden, files);
    }
    // Keeps only the names containing HEIMEN2DataFile, so the HEIMEN3D plan databases in the same
    // folder are left out of the comparison.
    QStringList floorFiles() const { return filesIn(drives.host("\\HEIMEN\\data")).filter("HEIMEN2DataFile"); }
    // The bytes of a database built by the builder, as an archive brings them.
    QByteArray databaseBytes(const std::function<void(const QString&)>& build) const
    {
        const QString path = QStringLiteral("c:\\work\\database.mdb");
        QFile::remove(drives.host(path));
        drives.makeFolder(QStringLiteral("c:\\work"));
        build(drives.host(path));
        return drives.readFile(path);
    }

    TempDriveTree drives;
    ScriptedMessageBoxes boxes;
    RestorePlacing placing { boxes, lha::Run_Unlha, 12 };
};

// Fills the target's folder with an old set for site 001. It also holds HEIMEN2DataFile00299,
// which belongs to site 002, and the plan HEIMEN3D001.MDB.
TEST_F(PlacingTest, FloorFilesAreReplacedAsASetUnderTheTargetNumber)
{
    for (const char* old : { "HEIMEN2DataFile001-1", "HEIMEN2DataFile00103", "HEIMEN2DataFile00107",
             "HEIMEN2DataFile00107.dat", "HEIMEN2DataFile00299", "HEIMEN3D001.MDB" })
        drives.writeFile(QStringLiteral("\\HEIMEN\\data\\") + old, QByteArray("old ") + old);
    // Left in the staging folder by an earlier run: it must not reach the target.
    drives.writeFile("\\krmlha\\heimen\\HEIMEN2DataFile05", "stale");
    // Uses a real floor-plan database for HEIMEN3D, since the plan must pass the database checks
    // that plain text would fail.
    const QByteArray plan = databaseBytes([](const QString& host) { fixtures::buildFloorPlanDatabase(host, {}); });
    joinArchive(BackupKind::FloorPlan,
        { { "HEIMEN2DataFile00", "floor 0" }, { "HEIMEN2DataFile01", "floor 1" },
            { "HEIMEN2DataFile01.dat", "floor 1 dat" }, { "HEIMEN2DataFile01.bak", "floor 1 bak" },
            { "HEIMEN2DataFile03.dat", "floor 3 dat" }, { "HEIMEN2DataFile-9", "floor -9" }, { "HEIMEN3D", plan } });

    // Target 001 is inserted after each archived prefix. For example, "HEIMEN2DataFile01.dat"
    // becomes "HEIMEN2DataFile00101.dat", "HEIMEN2DataFile-9" becomes "HEIMEN2DataFile001-9", and
    // "HEIMEN3D" becomes "HEIMEN3D001.MDB". Every old 001 file goes, including 001-1 and
    // 00107.dat, while 00299 stays.
    EXPECT_EQ(RestoreOutcome::placed(), placing.place(BackupKind::FloorPlan, namesOf("GENBA001.MDB")));
    // Companions other than .dat, as the reset's sets carry them, come back too.
    EXPECT_EQ(QStringList(
                  { "HEIMEN2DataFile001-9", "HEIMEN2DataFile00100", "HEIMEN2DataFile00101", "HEIMEN2DataFile00101.bak",
                      "HEIMEN2DataFile00101.dat", "HEIMEN2DataFile00103.dat", "HEIMEN2DataFile00299" }),
        floorFiles());
    // The .dat companion arrives with the contents of its archive member, not those of another
    // member.
    EXPECT_EQ("floor 1 dat", drives.readFile("\\HEIMEN\\data\\HEIMEN2DataFile00101.dat"));
    EXPECT_EQ("floor -9", drives.readFile("\\HEIMEN\\data\\HEIMEN2DataFile001-9"));
    EXPECT_EQ(plan, drives.readFile("\\HEIMEN\\data\\HEIMEN3D001.MDB"));
    // The joined floor-plan archive does not remain after a successful placing.
    EXPECT_FALSE(drives.exists("\\krmlha\\heimen.lzh"));
    // A successful placing shows no message box at all.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PlacingTest, AnArchiveWithoutItsDatabaseLeavesTheTargetsOwn)
{
    // Site 012's own plan, which the archive below has no HEIMEN3D member to replace.
    drives.writeFile("\\HEIMEN\\data\\HEIMEN3D012.MDB", "the target's own plan");
    joinArchive(
        BackupKind::FloorPlan, { { "HEIMEN2DataFile05", "floor 5" }, { "HEIMEN2DataFile05.dat", "floor 5 dat" } });
    EXPECT_EQ(RestoreOutcome::placed(), placing.place(BackupKind::FloorPlan, namesOf("GENBA012.MDB")));
    EXPECT_EQ("the target's own plan", drives.readFile("\\HEIMEN\\data\\HEIMEN3D012.MDB"));
    // "HEIMEN2DataFile05" becomes "HEIMEN2DataFile01205" under target 012.
    EXPECT_EQ(QStringList({ "HEIMEN2DataFile01205", "HEIMEN2DataFile01205.dat" }), floorFiles());

    struct Case {
        const char* name;
        bool withData;
        bool withKoji;
    };
    // Each pass rewrites both own files first, because the previous pass replaced one of them.
    for (const Case c : { Case { "without MokuzoData", false, true }, Case { "without MokuzoKoji", true, false } }) {
        SCOPED_TRACE(c.name);
        drives.writeFile("\\KRM\\Mokuzo\\MokuzoData003.MDB", "own data");
        drives.writeFile("\\KRM\\Mokuzo\\MokuzoKoji003.MDB", "own koji");
        joinWoodenArchive({ 12 }, c.withData, c.withKoji);
        EXPECT_EQ(RestoreOutcome::placed(), placing.place(BackupKind::Wooden, namesOf("GENBA003.MDB")));
        // A member present in the archive replaces its file; a missing member leaves the target's
        // own file as it was.
        EXPECT_EQ(c.withData, drives.readFile("\\KRM\\Mokuzo\\MokuzoData003.MDB") != "own data");
        EXPECT_EQ(c.withKoji, drives.readFile("\\KRM\\Mokuzo\\MokuzoKoji003.MDB") != "own koji");
    }
}

TEST_F(PlacingTest, TheWoodenProjectRowIsRenumberedToTheTargetsSiteNumber)
{
    struct Case {
        const char* name;
        std::vector<int> rows;
        qint64 source;
        QString value;
        std::vector<qint64> expected;
    };
    // Each case gives the MokuzoKoji rows, the number handed to RestorePlacing as source, the
    // target name and the project numbers expected afterwards. For example, in the second case the
    // rows are {12, 7, 12} and the target is 003. The target's own row 3 is absent, the first 12
    // becomes 3, and the second 12 and the 7 stay, which gives {3, 7, 12}.
    const Case cases[] = {
        { "the target's own row gives way", { 3, 12, 12 }, 12, "003.MDB", { 3, 12 } },
        { "only the first of two source rows", { 12, 7, 12 }, 12, "003.MDB", { 3, 7, 12 } },
        { "the same number: nothing deleted", { 12, 12 }, 12, "012.MDB", { 12, 12 } },
        { "no row of the source", { 5 }, 12, "003.MDB", { 5 } },
        { "no row of the source, the target's row still goes", { 3, 7 }, 12, "003.MDB", { 7 } },
        { "named by the whole data path", { 12 }, 12, "GENBA003.MDB", { 3 } },
        { "the source box read as a number", { 5 }, 5, "007.MDB", { 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joinWoodenArchive(c.rows);
        // A separate placing is built per case, because the source number is a constructor
        // argument.
        RestorePlacing renumbering(boxes, lha::Run_Unlha, c.source);
        EXPECT_EQ(RestoreOutcome::placed(),
            renumbering.place(BackupKind::Wooden, testing::checkedNames(QStringLiteral("GENBA") + c.value.right(7))));
        const QString koji = QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji") + c.value.right(7);
        EXPECT_EQ(c.expected, testing::woodenNumbers(drives.host(koji)));
        // MokuzoData keeps its project number 12 in every case: only MokuzoKoji is renumbered.
        EXPECT_EQ((std::vector<qint64> { 12 }),
            testing::woodenNumbers(drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoData") + c.value.right(7))));
        // Like the floor-plan archive, the wooden archive is gone after placing.
        EXPECT_FALSE(drives.exists("\\krmlha\\mokuzo.lzh"));
    }
}

TEST_F(PlacingTest, AWoodenProjectDatabaseWithoutItsTableIsPlacedAndOnlyTheRenumberingIsReported)
{
    // MokuzoKoji of the set holds no 木造基本: the renumbering cannot be done, the files still come back and
    // the kind counts as restored.
    const QString work = QStringLiteral("c:\\work\\wooden");
    fixtures::buildWoodenDatabase(drives.host(work + "\\MokuzoData"), { .projectNumbers = { 12 } });
    {
        // The scope closes the database before its bytes are read into the archive's files.
        db::Database koji = db::Database::create(drives.host(work + "\\MokuzoKoji"));
        koji.execute(QStringLiteral("CREATE TABLE 別表 (値 INTEGER)"));
    }
    const Files files { { "MokuzoData", drives.readFile(work + "\\MokuzoData") },
        { "MokuzoKoji", drives.readFile(work + "\\MokuzoKoji") } };
    joinArchive(BackupKind::Wooden, files);
    // The one expected box reports that the data came back but the project number could not be
    // rewritten.
    boxes.expectContaining(QStringLiteral("木造データは戻しましたが、工事番号を書き換えられませんでした。"));
    // The outcome is still Placed despite the message: the failed renumbering does not fail the
    // kind.
    EXPECT_EQ(RestoreOutcome::State::Placed, placing.place(BackupKind::Wooden, namesOf("GENBA003.MDB")).state);
    // Both members arrive byte for byte, since a MokuzoKoji without the table is left untouched.
    EXPECT_EQ(files.at("MokuzoData"), drives.readFile("\\KRM\\Mokuzo\\MokuzoData003.MDB"));
    EXPECT_EQ(files.at("MokuzoKoji"), drives.readFile("\\KRM\\Mokuzo\\MokuzoKoji003.MDB"));
}

TEST_F(PlacingTest, TheHandDrawnFolderHoldsExactlyTheArchivesFiles)
{
    struct Case {
        const char* name;
        QStringList before; // empty and existing: "" alone
        bool exists;
    };
    const Case cases[] = {
        { "no folder yet", {}, false },
        { "an empty folder", {}, true },
        { "a folder with other images", { "old.bmp", "図面01.bmp" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed for every case, so that only the case's own flag decides whether the folder
        // exists.
        QDir(drives.host("\\KRM\\DATA\\GENBA003")).removeRecursively();
        if (c.exists)
            drives.makeFolder("\\KRM\\DATA\\GENBA003");
        for (const QString& name : c.before)
            drives.writeFile("\\KRM\\DATA\\GENBA003\\" + name, "old");
        joinArchive(BackupKind::HandDrawn, { { "図面01.BMP", "new drawing" }, { "ソ表.bmp", "new list" } });

        // Hand-drawn drawings go into a folder named after the target, here \KRM\DATA\GENBA003.
        EXPECT_EQ(RestoreOutcome::placed(), placing.Extract_TegakiArchive(namesOf("GENBA003.MDB")));
        // An existing file keeps its own spelling.
        const QString drawing = c.before.contains("図面01.bmp") ? "図面01.bmp" : "図面01.BMP";
        EXPECT_EQ(QStringList({ "ソ表.bmp", drawing }), filesIn(drives.host("\\KRM\\DATA\\GENBA003")));
        // Read through the archive's upper-case spelling even when the file kept the lower-case
        // one, so this lookup does not depend on case.
        EXPECT_EQ("new drawing", drives.readFile("\\KRM\\DATA\\GENBA003\\図面01.BMP"));
        // Unlike the floor-plan and wooden archives, the hand-drawn archive is kept after placing.
        EXPECT_TRUE(drives.exists("\\krm\\data\\genbabmp.lzh"));
        // No ".genbabmp" entry remains in the data folder after placing.
        EXPECT_FALSE(drives.exists("\\KRM\\DATA\\.genbabmp"));
        // Placing leaves drive c's current folder at the target's drawing folder.
        EXPECT_EQ(QStringLiteral("\\KRM\\DATA\\GENBA003"), Drives::instance().currentFolder('c'));
    }
}

// A hand-drawn archive of thousands of tiny drawings over a folder of as many older ones: each name is resolved
// against one listing of the folder, so the kind is placed in seconds (the figure is printed).
TEST_F(PlacingTest, AHandDrawnArchiveOfThousandsOfDrawingsIsPlacedInSeconds)
{
    constexpr int Drawings = 5000;
    // Written by host path: resolving thousands of new names one by one would list the folder each time.
    const QString work = drives.host("c:\\work") + QStringLiteral("/many");
    const QString folder = drives.host("\\KRM\\DATA") + QStringLiteral("/GENBA003");
    QDir().mkpath(work);
    QDir().mkpath(folder);
    for (int i = 0; i < Drawings; ++i) {
        QFile drawing(work + QStringLiteral("/tegaki%1.bmp").arg(i));
        // One byte or more must be written for each file, so that no drawing is packed empty.
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly) && drawing.write(QByteArray::number(i)) > 0);
        QFile old(folder + QStringLiteral("/old%1.bmp").arg(i));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") > 0);
    }
    drives.makeFolder("\\krm\\data");
    // Packs the work folder straight into the hand-drawn joined file rather than through
    // joinArchive.
    ASSERT_TRUE(lha::Run_Unlha(
        QStringLiteral(" a %1 c:\\work\\many\\*.*").arg(RestorePlacing::joinedFile(BackupKind::HandDrawn))));

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(RestoreOutcome::placed(), placing.Extract_TegakiArchive(namesOf("GENBA003.MDB")));
    // elapsed() is in milliseconds, so 2345 ms prints as 2.35 s. Only the figure is printed;
    // nothing asserts a bound on it.
    std::printf("%d drawings placed over %d older ones in %.2f s\n", Drawings, Drawings,
        static_cast<double>(timer.elapsed()) / 1000);
    const QStringList placed = QDir(folder).entryList(QDir::Files);
    // Exactly 5000 files and none named "old": every older drawing is gone and every new one
    // arrived.
    EXPECT_EQ(Drawings, placed.size());
    EXPECT_TRUE(placed.filter(QStringLiteral("old")).isEmpty());
}

TEST_F(PlacingTest, AJoinedDatabaseReplacesTheTargetOnlyWhenItIsSound)
{
    drives.writeFile("\\KRM\\DATA\\GENBA003.MDB", "the target's own data");
    // An empty joined file, which cannot be opened as a database.
    drives.writeFile("\\krm\\data\\kbackup.mdb", "");
    boxes.expectContaining("データベースとして開けません");
    // The states are compared as strings, so a failure prints readable names.
    EXPECT_EQ(toString(RestoreOutcome::State::Failed),
        toString(placing.placeDatabase(BackupKind::Processing, namesOf("GENBA003.MDB")).state));
    EXPECT_EQ("the target's own data", drives.readFile("\\KRM\\DATA\\GENBA003.MDB"));
    // A joined file that is no database is not kept: a failed restore leaves the data folder as it was.
    EXPECT_FALSE(drives.exists("\\krm\\data\\kbackup.mdb"));

    // A target that is itself damaged is what a restore is for.
    fixtures::buildTakeoffDatabase(drives.host("\\krm\\data\\Hbackup.mdb"), {});
    const QByteArray sound = drives.readFile("\\krm\\data\\Hbackup.mdb");
    // A file that begins with SQLite's 16-byte header and then holds nothing more: a damaged
    // target, which is still replaced.
    drives.writeFile("\\KRM\\DATA\\Hiroi003.MDB", "SQLite format 3" + QByteArray(1, '\0') + "and then nothing");
    EXPECT_EQ(RestoreOutcome::placed(), placing.placeDatabase(BackupKind::Takeoff, namesOf("GENBA003.MDB")));
    EXPECT_EQ(sound, drives.readFile("\\KRM\\DATA\\Hiroi003.MDB"));
    // The joined file does not remain after a successful placing either.
    EXPECT_FALSE(drives.exists("\\krm\\data\\Hbackup.mdb"));
}

TEST_F(PlacingTest, AJoinedDatabaseThatCannotBePlacedIsNotLeftBehind)
{
    // Another program in the middle of a write; then a target that is a link to a file outside the office,
    // which is neither written through nor replaced.
    const QString target = QStringLiteral("\\KRM\\DATA\\GENBA003.MDB");
    const QString outside = QStringLiteral("c:\\outside\\BEXLIN.MDB");
    drives.makeFolder(QStringLiteral("c:\\outside"));
    fixtures::buildSiteDatabase(drives.host(outside), { .rows = { { .rowNo = 8 } } });
    const QByteArray outsideBytes = drives.readFile(outside);
    for (const bool link : { false, true }) {
        SCOPED_TRACE(link ? "a link" : "in use");
        QFile::remove(drives.host(target));
        std::optional<db::Database> other;
        if (link) {
            // Makes the target a symbolic link on the host to the outside database.
            ASSERT_TRUE(QFile::link(drives.host(outside), drives.host(target)));
        } else {
            fixtures::buildSiteDatabase(drives.host(target), { .rows = { { .rowNo = 5 } } });
            other.emplace(db::Database::open(drives.host(target)));
            // An immediate transaction holds the write lock, so the placing finds the target in
            // use.
            other->execute("BEGIN IMMEDIATE");
        }
        const QByteArray own = drives.readFile(target);
        fixtures::buildSiteDatabase(drives.host("\\krm\\data\\kbackup.mdb"), { .rows = { { .rowNo = 1 } } });
        boxes.expectContaining(
            link ? QStringLiteral("GENBA003.MDB はリンクです。") : QStringLiteral("GENBA003.MDB は使用中です。"));
        EXPECT_EQ(RestoreOutcome::State::Failed,
            placing.placeDatabase(BackupKind::Processing, namesOf("GENBA003.MDB")).state);
        // Closing the other connection releases the lock before the files are compared.
        other.reset();
        // In the link case the target is still a link afterwards; in the other case it is still a
        // plain file.
        EXPECT_EQ(link, QFileInfo(drives.host(target)).isSymLink());
        EXPECT_EQ(own, drives.readFile(target));
        // The file behind the link is not written through.
        EXPECT_EQ(outsideBytes, drives.readFile(outside));
        // In both cases the joined file is removed after the failure.
        EXPECT_FALSE(drives.exists("\\krm\\data\\kbackup.mdb"));
    }
}
TEST_F(PlacingTest, AnArchivedDatabaseThatIsNoneOfTheOfficesIsRefusedBeforeAnyFloorFileGoes)
{
    for (const char* old : { "HEIMEN2DataFile00100", "HEIMEN2DataFile00107", "HEIMEN3D001.MDB" })
        drives.writeFile(QStringLiteral("\\HEIMEN\\data\\") + old, QByteArray("old ") + old);
    const QByteArray plan = databaseBytes([](const QString& host) { fixtures::buildFloorPlanDatabase(host, {}); });
    // Filled byte by byte below, so no uninitialised memory is packed.
    QByteArray random(5000, Qt::Uninitialized);
    for (char& byte : random)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    struct Case {
        const char* name;
        QByteArray database;
        QString refusal;
    };
    const Case cases[] = {
        { "5,000 random bytes", random, QStringLiteral("データベースとして開けません") },
        { "a database with bytes after its end", plan + QByteArray(4096, '\0'), QStringLiteral("大きさと合いません") },
        { "a database with a trigger", databaseBytes([](const QString& host) {
             fixtures::buildFloorPlanDatabase(host, {});
             // The temporary Database is destroyed at the end of the statement, before
             // databaseBytes reads the file.
             db::Database::open(host).execute(
                 QStringLiteral("CREATE TRIGGER t AFTER INSERT ON 平面管理 BEGIN DELETE FROM 平面管理; END"));
         }),
            QStringLiteral("トリガー「t」") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joinArchive(BackupKind::FloorPlan, { { "HEIMEN2DataFile05", "floor 5" }, { "HEIMEN3D", c.database } });
        boxes.expectContaining(c.refusal);
        EXPECT_EQ(RestoreOutcome::State::Failed, placing.place(BackupKind::FloorPlan, namesOf("GENBA001.MDB")).state);
        // The old floor files and the plan are untouched: the archived database is refused before
        // any of them is removed.
        EXPECT_EQ(QStringList({ "HEIMEN2DataFile00100", "HEIMEN2DataFile00107" }), floorFiles());
        EXPECT_EQ("old HEIMEN3D001.MDB", drives.readFile("\\HEIMEN\\data\\HEIMEN3D001.MDB"));
    }
}

TEST_F(PlacingTest, AJournalThatCouldRollThePlacedDatabaseBackIsRemovedBeforeThePlacing)
{
    // A journal left where no database is, and one beside a file that is no database: either would roll the
    // placed database back into another database's pages the first time it is read.
    const QString journalSource = QStringLiteral("c:\\work\\other.mdb");
    drives.makeFolder(QStringLiteral("c:\\work"));
    fixtures::buildSiteDatabase(drives.host(journalSource), { .rows = { { .rowNo = 7 } } });
    // Leaves a hot rollback journal of a 3000-row insert beside other.mdb, whose bytes are then
    // copied.
    fixtures::leaveCrashedWriter(drives.host(journalSource),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO 加工テーブル (行NO, 予備5) SELECT i, i FROM n"));
    const QByteArray journal = drives.readFile(journalSource + QStringLiteral("-journal"));
    // A write-ahead log and its index of another database, as a stamp killed in that mode leaves them: the
    // engine applies them even to a file in rollback mode.
    const QString loggedSource = QStringLiteral("c:\\work\\logged.mdb");
    fixtures::buildSiteDatabase(drives.host(loggedSource), { .rows = { { .rowNo = 7 } } });
    QByteArray log;
    QByteArray logIndex;
    {
        db::Database writer = db::Database::open(drives.host(loggedSource));
        writer.query("PRAGMA journal_mode = WAL");
        // With automatic checkpoints off, the inserted row stays in the log and does not reach the
        // database file.
        writer.query("PRAGMA wal_autocheckpoint = 0");
        writer.execute("INSERT INTO 加工テーブル (行NO) VALUES (8)");
        // Read while the writer is open: the log is not yet written back into its file.
        log = drives.readFile(loggedSource + QStringLiteral("-wal"));
        logIndex = drives.readFile(loggedSource + QStringLiteral("-shm"));
    }
    // Guards the cases below: an empty log would test nothing.
    ASSERT_FALSE(log.isEmpty());
    // And beside the target's own database, one whose header a killed write zeroed: the engine leaves it there,
    // and the stamp would refuse the placed database for it.
    QByteArray zeroed = journal;
    // Zeroes the first 512 bytes of the journal copy, which is its header.
    zeroed.replace(0, 512, QByteArray(512, '\0'));
    enum class Target { Missing, NoDatabase, Sound };
    for (const Target target : { Target::Missing, Target::NoDatabase, Target::Sound }) {
        // The trace shows the case as 0, 1 or 2, in the order Missing, NoDatabase, Sound.
        SCOPED_TRACE(static_cast<int>(target));
        QFile::remove(drives.host("\\KRM\\DATA\\GENBA004.MDB"));
        if (target == Target::NoDatabase)
            drives.writeFile("\\KRM\\DATA\\GENBA004.MDB", "damaged");
        if (target == Target::Sound)
            fixtures::buildSiteDatabase(drives.host("\\KRM\\DATA\\GENBA004.MDB"), { .rows = { { .rowNo = 9 } } });
        // A sound target gets the zeroed journal; a missing or damaged one gets the full journal
        // of another database.
        drives.writeFile("\\KRM\\DATA\\GENBA004.MDB-journal", target == Target::Sound ? zeroed : journal);
        fixtures::buildSiteDatabase(
            drives.host("\\krm\\data\\kbackup.mdb"), { .rows = { { .rowNo = 1 }, { .rowNo = 2 } } });
        const QByteArray placed = drives.readFile("\\krm\\data\\kbackup.mdb");
        // Beside the joined file, what a killed stamp of an earlier restore left: a journal, a log and its index.
        drives.writeFile("\\krm\\data\\kbackup.mdb-journal", journal);
        drives.writeFile("\\krm\\data\\kbackup.mdb-wal", log);
        drives.writeFile("\\krm\\data\\kbackup.mdb-shm", logIndex);

        const RestoreOutcome outcome = placing.placeDatabase(BackupKind::Processing, namesOf("GENBA004.MDB"));
        // A fatal assertion here, since the checks below only mean something after a placing that
        // succeeded.
        ASSERT_EQ(RestoreOutcome::placed(), outcome);
        // All six companions are gone: the target's own journal and those left beside the joined
        // file.
        for (const char* companion : { "-journal", "-wal", "-shm" }) {
            EXPECT_FALSE(drives.exists(QStringLiteral("\\KRM\\DATA\\GENBA004.MDB") + QLatin1String(companion)));
            EXPECT_FALSE(drives.exists(QStringLiteral("\\krm\\data\\kbackup.mdb") + QLatin1String(companion)));
        }
        EXPECT_EQ(placed, drives.readFile("\\KRM\\DATA\\GENBA004.MDB"));
        db::Database site = db::Database::open(drives.host("\\KRM\\DATA\\GENBA004.MDB"));
        // Two rows, those of the joined file: neither the journal's 3000 rows nor the log's row 8
        // were applied.
        EXPECT_EQ(2, site.query("SELECT count(*) FROM 加工テーブル").at(0, 0).integer());
    }
}

TEST_F(PlacingTest, ADrawingWhoseNameBeginsWithAPointIsRestoredLikeTheOthers)
{
    // An old drawing with a hidden name, which must be gone afterwards like any other old drawing.
    drives.writeFile("\\KRM\\DATA\\GENBA003\\.old.bmp", "old hidden");
    // An archive from elsewhere: this system's archiver packs no hidden names, so it is written member by member.
    drives.writeFile("c:\\work\\hidden", "hidden drawing");
    drives.writeFile("c:\\work\\plain", "drawing");
    drives.makeFolder("\\krm\\data");
    // Writes the archive member by member, so a member name can begin with a point.
    lha::ArchiveWriter archive(drives.host(RestorePlacing::joinedFile(BackupKind::HandDrawn)));
    ASSERT_TRUE(archive.open().ok());
    ASSERT_TRUE(archive.addFile(drives.host("c:\\work\\hidden"), ".図面02.bmp").ok());
    ASSERT_TRUE(archive.addFile(drives.host("c:\\work\\plain"), "図面01.bmp").ok());
    ASSERT_TRUE(archive.commit().ok());
    EXPECT_EQ(RestoreOutcome::placed(), placing.Extract_TegakiArchive(namesOf("GENBA003.MDB")));
    // The hidden drawing arrives beside the plain one, and the old ".old.bmp" is gone.
    EXPECT_EQ(QStringList({ ".図面02.bmp", "図面01.bmp" }), filesIn(drives.host("\\KRM\\DATA\\GENBA003")));
    EXPECT_EQ("hidden drawing", drives.readFile("\\KRM\\DATA\\GENBA003\\.図面02.bmp"));
}

} // namespace
} // namespace krm::restore
