// The placing of joined archives and databases, fed with archives packed by the programs' archiver.

#include "restore/RestorePlacing.h"

#include "fixtures/WoodenDatabaseBuilder.h"
#include "lha/Unlha.h"
#include "platform/Drives.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/DatabaseContents.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace krm {
namespace {

using testing::filesIn;
using testing::ScriptedMessageBoxes;
using testing::TempDriveTree;

using Files = std::map<QString, QByteArray>;

class PlacingTest : public ::testing::Test {
protected:
    // Packs the files into the kind's joined archive, as a join of its volumes would leave it.
    void joinArchive(BackupKind kind, const Files& files) const
    {
        const QString work = QStringLiteral("c:\\work\\pack");
        QDir(drives.host(work)).removeRecursively();
        drives.makeFolder(work);
        for (const auto& [name, bytes] : files)
            drives.writeFile(work + QLatin1Char('\\') + name, bytes);
        const QString archive = RestorePlacing::joinedFile(kind);
        QFile::remove(drives.host(archive));
        drives.makeFolder(archive.left(archive.lastIndexOf(QLatin1Char('\\'))));
        ASSERT_TRUE(lha::Run_Unlha(QStringLiteral(" a %1 %2\\*.*").arg(archive, work)));
    }
    void joinWoodenArchive(const std::vector<int>& kojiRows, bool withData = true, bool withKoji = true) const
    {
        const QString work = QStringLiteral("c:\\work\\wooden");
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
    QStringList floorFiles() const { return filesIn(drives.host("\\HEIMEN\\data")).filter("HEIMEN2DataFile"); }

    TempDriveTree drives;
    ScriptedMessageBoxes boxes;
    RestorePlacing placing { boxes, lha::Run_Unlha, 12 };
};

TEST_F(PlacingTest, FloorFilesAreReplacedAsASetUnderTheTargetNumber)
{
    for (const char* old : { "HEIMEN2DataFile001-1", "HEIMEN2DataFile00103", "HEIMEN2DataFile00107",
             "HEIMEN2DataFile00107.dat", "HEIMEN2DataFile00299", "HEIMEN3D001.MDB" })
        drives.writeFile(QStringLiteral("\\HEIMEN\\data\\") + old, QByteArray("old ") + old);
    // Left in the staging folder by an earlier run: it must not reach the target.
    drives.writeFile("\\krmlha\\heimen\\HEIMEN2DataFile05", "stale");
    joinArchive(BackupKind::FloorPlan,
        { { "HEIMEN2DataFile00", "floor 0" }, { "HEIMEN2DataFile01", "floor 1" },
            { "HEIMEN2DataFile01.dat", "floor 1 dat" }, { "HEIMEN2DataFile03.dat", "floor 3 dat" },
            { "HEIMEN2DataFile-9", "floor -9" }, { "HEIMEN3D", "plan" } });

    EXPECT_EQ(RestoreOutcome::placed(), placing.Place_HeimenFiles("001.MDB"));
    EXPECT_EQ(QStringList({ "HEIMEN2DataFile001-9", "HEIMEN2DataFile00100", "HEIMEN2DataFile00101",
                  "HEIMEN2DataFile00101.dat", "HEIMEN2DataFile00103.dat", "HEIMEN2DataFile00299" }),
        floorFiles());
    EXPECT_EQ("floor 1 dat", drives.readFile("\\HEIMEN\\data\\HEIMEN2DataFile00101.dat"));
    EXPECT_EQ("floor -9", drives.readFile("\\HEIMEN\\data\\HEIMEN2DataFile001-9"));
    EXPECT_EQ("plan", drives.readFile("\\HEIMEN\\data\\HEIMEN3D001.MDB"));
    EXPECT_FALSE(drives.exists("\\krmlha\\heimen.lzh"));
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PlacingTest, AnArchiveWithoutItsDatabaseLeavesTheTargetsOwn)
{
    drives.writeFile("\\HEIMEN\\data\\HEIMEN3D012.MDB", "the target's own plan");
    joinArchive(
        BackupKind::FloorPlan, { { "HEIMEN2DataFile05", "floor 5" }, { "HEIMEN2DataFile05.dat", "floor 5 dat" } });
    EXPECT_EQ(RestoreOutcome::placed(), placing.Place_HeimenFiles("012.MDB"));
    EXPECT_EQ("the target's own plan", drives.readFile("\\HEIMEN\\data\\HEIMEN3D012.MDB"));
    EXPECT_EQ(QStringList({ "HEIMEN2DataFile01205", "HEIMEN2DataFile01205.dat" }), floorFiles());

    struct Case {
        const char* name;
        bool withData;
        bool withKoji;
    };
    for (const Case c : { Case { "without MokuzoData", false, true }, Case { "without MokuzoKoji", true, false } }) {
        SCOPED_TRACE(c.name);
        drives.writeFile("\\KRM\\Mokuzo\\MokuzoData003.MDB", "own data");
        drives.writeFile("\\KRM\\Mokuzo\\MokuzoKoji003.MDB", "own koji");
        joinWoodenArchive({ 12 }, c.withData, c.withKoji);
        EXPECT_EQ(RestoreOutcome::placed(), placing.Place_MokuzoData("003.MDB"));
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
    const Case cases[] = {
        { "the target's own row gives way", { 3, 12, 12 }, 12, "003.MDB", { 3, 12 } },
        { "only the first of two source rows", { 12, 7, 12 }, 12, "003.MDB", { 3, 7, 12 } },
        { "the same number: nothing deleted", { 12, 12 }, 12, "012.MDB", { 12, 12 } },
        { "no row of the source", { 5 }, 12, "003.MDB", { 5 } },
        { "no row of the source, the target's row still goes", { 3, 7 }, 12, "003.MDB", { 7 } },
        { "a whole data path is cut to its suffix", { 12 }, 12, "GENBA003.MDB", { 3 } },
        { "the source box read as a number", { 5 }, 5, "007.MDB", { 7 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        joinWoodenArchive(c.rows);
        RestorePlacing renumbering(boxes, lha::Run_Unlha, c.source);
        EXPECT_EQ(RestoreOutcome::placed(), renumbering.Place_MokuzoData(c.value));
        const QString koji = QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji") + c.value.right(7);
        EXPECT_EQ(c.expected, testing::woodenNumbers(drives.host(koji)));
        EXPECT_EQ((std::vector<qint64> { 12 }),
            testing::woodenNumbers(drives.host(QStringLiteral("\\KRM\\Mokuzo\\MokuzoData") + c.value.right(7))));
        EXPECT_FALSE(drives.exists("\\krmlha\\mokuzo.lzh"));
    }
}

TEST_F(PlacingTest, AWoodenProjectDatabaseWithoutItsTableIsPlacedAndOnlyTheRenumberingFails)
{
    // MokuzoKoji of the set holds no 木造基本: the renumbering cannot be done, the files still come back.
    const QString work = QStringLiteral("c:\\work\\wooden");
    fixtures::buildWoodenDatabase(drives.host(work + "\\MokuzoData"), { .projectNumbers = { 12 } });
    {
        db::Database koji = db::Database::create(drives.host(work + "\\MokuzoKoji"));
        koji.execute(QStringLiteral("CREATE TABLE 別表 (値 INTEGER)"));
    }
    const Files files { { "MokuzoData", drives.readFile(work + "\\MokuzoData") },
        { "MokuzoKoji", drives.readFile(work + "\\MokuzoKoji") } };
    joinArchive(BackupKind::Wooden, files);
    boxes.expectContaining(QStringLiteral("木造データは戻しましたが、工事番号を書き換えられませんでした。"));
    EXPECT_EQ(RestoreOutcome::State::Failed, placing.Place_MokuzoData("003.MDB").state);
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
        QDir(drives.host("\\KRM\\DATA\\GENBA003")).removeRecursively();
        if (c.exists)
            drives.makeFolder("\\KRM\\DATA\\GENBA003");
        for (const QString& name : c.before)
            drives.writeFile("\\KRM\\DATA\\GENBA003\\" + name, "old");
        joinArchive(BackupKind::HandDrawn, { { "図面01.BMP", "new drawing" }, { "ソ表.bmp", "new list" } });

        EXPECT_EQ(RestoreOutcome::placed(), placing.Extract_TegakiArchive("GENBA003.MDB"));
        // An existing file keeps its own spelling.
        const QString drawing = c.before.contains("図面01.bmp") ? "図面01.bmp" : "図面01.BMP";
        EXPECT_EQ(QStringList({ "ソ表.bmp", drawing }), filesIn(drives.host("\\KRM\\DATA\\GENBA003")));
        EXPECT_EQ("new drawing", drives.readFile("\\KRM\\DATA\\GENBA003\\図面01.BMP"));
        EXPECT_TRUE(drives.exists("\\krm\\data\\genbabmp.lzh"));
        EXPECT_FALSE(drives.exists("\\KRM\\DATA\\.genbabmp"));
        EXPECT_EQ(QStringLiteral("\\KRM\\DATA\\GENBA003"), Drives::instance().currentFolder('c'));
    }
}

TEST_F(PlacingTest, AJoinedDatabaseReplacesTheTargetOnlyWhenItIsSound)
{
    drives.writeFile("\\KRM\\DATA\\GENBA003.MDB", "the target's own data");
    drives.writeFile("\\krm\\data\\kbackup.mdb", "");
    boxes.expectContaining("データベースとして開けません");
    EXPECT_EQ(toString(RestoreOutcome::State::Failed),
        toString(placing.placeDatabase(BackupKind::Processing, "GENBA003.MDB").state));
    EXPECT_EQ("the target's own data", drives.readFile("\\KRM\\DATA\\GENBA003.MDB"));
    // A joined file that is no database is not kept: a failed restore leaves the data folder as it was.
    EXPECT_FALSE(drives.exists("\\krm\\data\\kbackup.mdb"));

    // A target that is itself damaged is what a restore is for.
    fixtures::buildWoodenDatabase(drives.host("\\krm\\data\\Hbackup.mdb"), { .projectNumbers = { 1 } });
    const QByteArray sound = drives.readFile("\\krm\\data\\Hbackup.mdb");
    drives.writeFile("\\KRM\\DATA\\Hiroi003.MDB", "SQLite format 3" + QByteArray(1, '\0') + "and then nothing");
    EXPECT_EQ(RestoreOutcome::placed(), placing.placeDatabase(BackupKind::Takeoff, "Hiroi003.MDB"));
    EXPECT_EQ(sound, drives.readFile("\\KRM\\DATA\\Hiroi003.MDB"));
    EXPECT_FALSE(drives.exists("\\krm\\data\\Hbackup.mdb"));
}

} // namespace
} // namespace krm
