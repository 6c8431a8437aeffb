// Reset_Project and DelTegakiFolder on a built project (1), beside a second project (2) whose files must never
// change, through the project's guard as the run takes it before the backup.

#include "reset/ProjectWipe.h"
#include "db/Database.h"
#include "fixtures/FloorPlanDatabaseBuilder.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "fixtures/WoodenDatabaseBuilder.h"
#include "office/FamilyState.h"
#include "platform/Drives.h"
#include "platform/PrivateProfile.h"
#include "reset/HandDrawnFolder.h"
#include "reset/ResetTarget.h"
#include "reset/WipeGuard.h"
#include "tests/reset/RecordingWipeView.h"
#include "tests/support/DatabaseWriter.h"
#include "tests/support/DriveContents.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"

#include <QDir>

#include <gtest/gtest.h>

namespace krm::reset {
namespace {

using End = WipeOutcome::End;

// These are Windows-style paths; tree.host maps each of them into the temporary drive tree.
const QString Data = QStringLiteral("c:\\KRM\\DATA\\");
const QString Heimen = QStringLiteral("c:\\HEIMEN\\DATA\\");
const QString Mokuzo = QStringLiteral("c:\\KRM\\Mokuzo\\");
// This is the question shown before project 1's registry row is blanked, when the no-confirmation
// mark is off.
const QString RowQuestion = QStringLiteral("工事[ 本町三丁目ビル新築工事 ]の工事名を\r消去します、よろしいですか？");

class ProjectWipeTest : public ::testing::Test {
protected:
    // The registry lists three projects, but only 1 and 2 get data files; project 3 exists only as
    // a row.
    void SetUp() override
    {
        fixtures::buildRegistry(tree.host(Data + "BEXLIN.MDB"),
            { .projects = {
                  fixtures::project(1, "本町三丁目ビル新築工事", { { "長い工事名", "本町三丁目ビル" }, { "SD10", 1 } }),
                  fixtures::project(2, "東町マンション建設工事", { { "SD10", 2 } }),
                  fixtures::project(3, "西浜倉庫") } });
        fixtures::buildSiteTemplate(tree.host(Data + "genbaORG.mdb"));
        for (int number : { 1, 2 })
            buildProject(number);
        // The registry is opened only after every database has been built, so family sees the
        // finished rows.
        family.registryDb.emplace(db::Database::open(tree.host(Data + "BEXLIN.MDB")));
        // Project 2's files are taken as a snapshot after everything is built, so that any change
        // a wipe makes to them fails the comparison in wipe().
        secondProject = projectTwo();
    }

    // A project with every kind of data: processing rows, a takeoff database with a registration, floor
    // files from -9 to 99 with companions (and a companion whose floor file is missing), a floor-plan
    // database with its marks, both wooden databases and images of two kinds beside another file.
    void buildProject(int number)
    {
        // Pads the number to three digits, so 1 becomes "001", matching the GENBAnnn.MDB data path
        // that ResetTarget::check accepts.
        const QString nnn = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
        fixtures::buildSiteDatabase(tree.host(Data + "GENBA" + nnn + ".MDB"),
            { .rows = { { .floor = 1, .joints = 2 }, { .floor = 2, .joints = 4 } }, .scheduleDates = { "20240401" } });
        fixtures::buildTakeoffDatabase(tree.host(Data + "Hiroi" + nnn + ".mdb"),
            { .registrations = { { .part = 2, .an = 5 } },
                .rows = { { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } }, { "柱", { { "登録AN", 0 } } } },
                .settingsTables = { { .name = "仕様名", .fieldCount = 1, .rows = { { 1.0 } } } } });
        fixtures::FloorPlanSpec floorPlan;
        for (const QString& table : fixtures::floorPlanMarkTables())
            floorPlan.rows.push_back({ table, { { "階", 1 }, { "参照番号", 12 } } });
        for (const QString& table : fixtures::floorPlanManagementTables())
            floorPlan.rows.push_back({ table, { { "階", 1 }, { "柱計算", 1 } } });
        fixtures::buildFloorPlanDatabase(tree.host(Heimen + "HEIMEN3D" + nnn + ".MDB"), floorPlan);
        // Floor files are -9, -3, -1, 00, 01 and 99. The .dat and .bak names are their companions.
        // 05.dat has no floor file 05, and it is the one file the full wipe leaves behind.
        for (const char* name :
            { "-9", "-9.dat", "-3", "-3.dat", "-1", "00", "01", "01.dat", "99", "99.bak", "05.dat" })
            tree.writeFile(Heimen + "HEIMEN2DataFile" + nnn + QString::fromUtf8(name), "floor");
        for (const char* kind : { "MokuzoData", "MokuzoKoji" })
            fixtures::buildWoodenDatabase(tree.host(Mokuzo + kind + nnn + ".mdb"), { .projectNumbers = { number } });
        // After a wipe only memo.txt is left in the folder, so the tests treat .bmp and .jpg both
        // as image kinds.
        for (const char* name : { "0001.bmp", "0002.bmp", "photo.jpg", "memo.txt" })
            tree.writeFile(Data + "GENBA" + nnn + "\\" + name, "image");
    }

    // Every file of project 2 (its number in the name) with its digest.
    std::map<QString, QByteArray> projectTwo() const
    {
        // driveContents maps each path on drive c to a digest of the file.
        std::map<QString, QByteArray> files = testing::driveContents(tree, QLatin1Char('c'));
        // Drops names under GENBA001/ as well, because an image of project 1 such as 0002.bmp also
        // contains "002".
        std::erase_if(files, [](const auto& entry) {
            return !entry.first.contains(QLatin1String("002")) || entry.first.contains(QLatin1String("GENBA001/"));
        });
        return files;
    }

    // The check passes for number 1 with GENBA001.MDB, so the result is dereferenced directly.
    ResetTarget target() const { return *ResetTarget::check(1, "GENBA001.MDB", "本町三丁目ビル新築工事"); }

    // The guard taken as the run takes it, before the backup.
    void guardFor(const WipeRequest& request)
    {
        // wipeScope turns the project's names and the request into the files the guard holds. A
        // test that takes the guard itself must pass the same request to wipe.
        const Status held = guard.take(wipeScope(target().names(), request));
        ASSERT_TRUE(held.ok()) << held.message().toStdString();
    }

    // Reset_Project of project 1 under a guard taken now, unless the test took one.
    WipeOutcome wipe(const WipeRequest& request, bool guarded = false)
    {
        if (!guarded)
            guardFor(request);
        // A new ProjectWipe is made for each call, while family, boxes, view and guard are shared
        // across calls within one test.
        ProjectWipe projectWipe(family, boxes, view);
        WipeOutcome outcome = projectWipe.Reset_Project(target(), request, guard);
        // The guard is finished after every wipe, and finishing is expected to succeed even when
        // the wipe failed.
        const Status finished = guard.finish();
        EXPECT_TRUE(finished.ok()) << finished.message().toStdString();
        testing::expectSameFiles(secondProject, projectTwo());
        // The view's busy count must be back to 0 after every wipe, whatever its end.
        EXPECT_EQ(0, view.busyDepth);
        return outcome;
    }

    bool exists(const QString& winPath) const { return tree.exists(winPath); }
    // Only project 1's floor files, sorted by name.
    QStringList floorFiles() const
    {
        return QDir(tree.host(Heimen)).entryList({ "HEIMEN2DataFile001*" }, QDir::Files, QDir::Name);
    }
    int rows(const QString& winPath, const QString& query) const
    {
        return db::Database::open(tree.host(winPath)).query(query).rowCount();
    }
    db::QueryResult row(qint64 number)
    {
        return family.registry().query(
            QStringLiteral("SELECT * FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) });
    }
    // A blanked row has an empty 工事名, a single space as 長い工事名, SD10 0 and 工事名区切り文字数 50, and still
    // keeps its data path GENBA001.MDB.
    bool blanked(qint64 number)
    {
        const db::QueryResult project = row(number);
        return project.at(0, "工事名").text().isEmpty() && project.at(0, "長い工事名").text() == QLatin1String(" ")
            && project.at(0, "SD10").integer() == 0 && project.at(0, "データパス").text() == "GENBA001.MDB"
            && project.at(0, "工事名区切り文字数").integer() == 50;
    }

    testing::TempDriveTree tree;
    testing::ScriptedMessageBoxes boxes;
    testing::RecordingWipeView view;
    FamilyState family;
    WipeGuard guard;
    std::map<QString, QByteArray> secondProject;
};

// Mode 1 with floor-plan flag 1 deletes project 1's files. Because the template is present, the
// site database becomes a byte-for-byte copy of it.
TEST_F(ProjectWipeTest, EverythingDeletedUnderTheMarkWithTheTemplate)
{
    const QByteArray siteTemplate = tree.readFile(Data + "genbaORG.mdb");
    const WipeOutcome outcome = wipe({ .mode = 1,
        .floorPlanFlag = 1,
        .takeoffSide = true,
        .takeoffPresent = true,
        .deleteWooden = true,
        .noConfirmation = true });
    EXPECT_EQ(End::Completed, outcome.end) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.passedOver.empty());
    // Floors -9 to 99 with every companion; a companion without its floor file stays.
    EXPECT_EQ(QStringList { "HEIMEN2DataFile00105.dat" }, floorFiles());
    EXPECT_FALSE(exists(Heimen + "HEIMEN3D001.MDB"));
    EXPECT_FALSE(exists(Data + "Hiroi001.mdb"));
    EXPECT_FALSE(outcome.takeoffPresent);
    EXPECT_FALSE(exists(Mokuzo + "MokuzoData001.mdb"));
    EXPECT_FALSE(exists(Mokuzo + "MokuzoKoji001.mdb"));
    // The site database is restored from the template and is not deleted.
    EXPECT_EQ(siteTemplate, tree.readFile(Data + "GENBA001.MDB"));
    EXPECT_EQ(QStringList { "memo.txt" }, QDir(tree.host(Data + "GENBA001")).entryList(QDir::Files));
    EXPECT_TRUE(outcome.rowBlanked);
    EXPECT_TRUE(blanked(1));
    EXPECT_TRUE(boxes.shown().empty());
    // STEEL.INI and family both name the wiped project's site database as the selected one.
    EXPECT_EQ(QStringLiteral("GENBA001.MDB"),
        profile::readString("データ", "選択ＤＢ名", "", 80, Data + "STEEL.INI").valueOr(QString()));
    EXPECT_EQ(QStringLiteral("GENBA001.MDB"), family.siteDbName);
    EXPECT_TRUE(view.statuses.contains("☆☆　工事名データ消去中！！　☆☆"));
    EXPECT_TRUE(view.noticeVisible);
    EXPECT_FALSE(view.progressVisible);
}

// With the template gone, mode 2 keeps the files but empties their data. The two cases run in
// order on the same files. rowBefore is read before either case, so the first case, with no mark,
// must leave the row exactly as it was.
TEST_F(ProjectWipeTest, KeptSpecificationsAreEmptiedAndMarksCancelledWithoutTheTemplate)
{
    ASSERT_TRUE(QFile::remove(tree.host(Data + "genbaORG.mdb")));
    const QStringList floorsBefore = floorFiles();
    const db::QueryResult rowBefore = row(1);
    struct Case {
        const char* what;
        bool mark;
        End end;
    };
    for (const Case& c : { Case { "no mark: the row kept", false, End::RowKept },
             Case { "under the mark: the row blanked", true, End::Completed } }) {
        SCOPED_TRACE(c.what);
        const WipeOutcome outcome = wipe({ .mode = 2,
            .floorPlanFlag = 0,
            .takeoffSide = true,
            .takeoffPresent = true,
            .deleteWooden = false,
            .noConfirmation = c.mark });
        EXPECT_EQ(c.end, outcome.end) << outcome.failure.toStdString();
        EXPECT_EQ(floorsBefore, floorFiles());
        EXPECT_EQ(0, rows(Heimen + "HEIMEN3D001.MDB", "SELECT * FROM 柱３Ｄデータ WHERE 参照番号 <> 0"));
        EXPECT_EQ(0, rows(Heimen + "HEIMEN3D001.MDB", "SELECT * FROM 平面管理 WHERE 柱計算 IS NOT NULL"));
        EXPECT_TRUE(outcome.takeoffPresent);
        EXPECT_EQ(0, rows(Data + "Hiroi001.mdb", "SELECT * FROM 登録名"));
        EXPECT_EQ(0, rows(Data + "Hiroi001.mdb", "SELECT * FROM 柱"));
        // The settings table 仕様名 keeps its one row; only data tables are emptied.
        EXPECT_EQ(1, rows(Data + "Hiroi001.mdb", "SELECT * FROM 仕様名"));
        EXPECT_EQ(0, rows(Data + "GENBA001.MDB", "SELECT * FROM 加工テーブル"));
        EXPECT_EQ(0, rows(Data + "GENBA001.MDB", "SELECT * FROM 加工帳日付テーブル"));
        EXPECT_EQ(QStringList { "memo.txt" }, QDir(tree.host(Data + "GENBA001")).entryList(QDir::Files));
        EXPECT_TRUE(exists(Mokuzo + "MokuzoKoji001.mdb"));
        EXPECT_EQ(c.mark, blanked(1));
        if (!c.mark) {
            EXPECT_EQ(rowBefore.rows(), row(1).rows());
        }
        EXPECT_TRUE(view.statuses.contains("☆☆　加工帳データ削除中！！　☆☆"));
        // The first change the view records hides the notice; by the end it is shown again.
        EXPECT_EQ(false, view.noticeChanges.front());
        EXPECT_TRUE(view.noticeVisible);
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// No is answered first, then Yes, on the same project. The second run therefore starts from the
// registrations the first run already released.
TEST_F(ProjectWipeTest, OnTheProcessingSideTheRowAnswerDecidesTheSecondPass)
{
    for (const MsgAnswer answer : { MsgAnswer::No, MsgAnswer::Yes }) {
        SCOPED_TRACE(toString(answer));
        boxes.expect(RowQuestion, answer);
        const WipeOutcome outcome = wipe({ .mode = 1,
            .floorPlanFlag = 0,
            .takeoffSide = false,
            .takeoffPresent = true,
            .deleteWooden = false,
            .noConfirmation = false });
        // The registrations were released before the question, whatever the answer.
        const MessageBox& question = boxes.shown().back();
        EXPECT_EQ(MsgIcon::Question, question.icon);
        EXPECT_EQ(1, question.defaultButton);
        if (answer == MsgAnswer::No) {
            EXPECT_EQ(End::RowKept, outcome.end);
            EXPECT_EQ(0, rows(Data + "Hiroi001.mdb", "SELECT * FROM 登録名"));
            EXPECT_EQ(1, rows(Data + "Hiroi001.mdb", "SELECT * FROM 柱 WHERE 登録AN = 0 AND データ30 = ''"));
            EXPECT_LT(0, rows(Heimen + "HEIMEN3D001.MDB", "SELECT * FROM 柱３Ｄデータ WHERE 参照番号 <> 0"));
            EXPECT_FALSE(blanked(1));
        } else {
            EXPECT_EQ(End::Completed, outcome.end);
            EXPECT_TRUE(blanked(1));
            EXPECT_FALSE(exists(Data + "Hiroi001.mdb"));
            EXPECT_FALSE(outcome.takeoffPresent);
            EXPECT_EQ(0, rows(Heimen + "HEIMEN3D001.MDB", "SELECT * FROM 柱３Ｄデータ WHERE 参照番号 <> 0"));
        }
        // With floor-plan flag 0, the floor files stay whatever the answer.
        EXPECT_TRUE(exists(Heimen + "HEIMEN2DataFile001-9"));
    }
}

// A database another program is writing cannot be held: the guard refuses the project before its backup.
// One held refuses the other program's write until the wipe is done.
TEST_F(ProjectWipeTest, ADatabaseInUseIsNotHeldAndAHeldOneRefusesOtherProgramsWrites)
{
    // For each database in turn, another connection's BEGIN IMMEDIATE holds SQLite's write lock,
    // so taking the guard with a 100 timeout fails and names that file. The comparison ignores
    // case in the path.
    const WipeRequest request { .mode = 1, .floorPlanFlag = 1, .takeoffPresent = true, .noConfirmation = true };
    for (const QString& database : { Data + "GENBA001.MDB", Data + "Hiroi001.mdb", Heimen + "HEIMEN3D001.MDB" }) {
        SCOPED_TRACE(database.toStdString());
        db::Database other = db::Database::open(tree.host(database));
        other.execute("BEGIN IMMEDIATE");
        WipeGuard refused;
        const Status held = refused.take(wipeScope(target().names(), request), 100);
        EXPECT_EQ(0,
            (database
                + QStringLiteral(" は使用中です。使っているプログラムを終了してから、もう一度ごわさんしてください。"))
                .compare(held.message(), Qt::CaseInsensitive))
            << held.message().toStdString();
        // Rolling back frees the database for the next case and for the guard taken after the
        // loop.
        other.execute("ROLLBACK");
    }

    guardFor(request);
    const QString site = tree.host(Data + "GENBA001.MDB");
    // While the guard is held, another program's write waits 200 and gives up as Locked. Once
    // wipe() has finished the guard, the same write commits.
    EXPECT_EQ(testing::OtherWrite::Locked,
        testing::writeFromAnotherProgram(site, "INSERT INTO 加工テーブル (階) VALUES (9)", 200));
    const WipeOutcome outcome = wipe(request, true);
    EXPECT_EQ(End::Completed, outcome.end) << outcome.failure.toStdString();
    EXPECT_EQ(testing::OtherWrite::Committed,
        testing::writeFromAnotherProgram(site, "INSERT INTO 加工テーブル (階) VALUES (9)"));
}

// A database of the wipe that is a link, to a database outside the office, to a file that is none or to nothing,
// is refused by name: the guard holds nothing then, and nothing is written where the link points.
TEST_F(ProjectWipeTest, ADatabaseThatIsALinkRefusesTheGuard)
{
    // The links point to a real site database outside the office, to a plain text file, and to a
    // path that does not exist.
    const QString outside = tree.host(QStringLiteral("c:\\outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    fixtures::buildSiteDatabase(outside + "/GENBA.MDB", { .rows = { { .floor = 1, .joints = 2 } } });
    tree.writeFile(QStringLiteral("c:\\outside\\plain.txt"), "plain");
    struct Case {
        const char* what;
        QString database;
        QString pointsAt;
    };
    const Case cases[] = {
        { "a site database linking to one outside", Data + "GENBA001.MDB", outside + "/GENBA.MDB" },
        { "a takeoff database linking to a plain file", Data + "Hiroi001.mdb", outside + "/plain.txt" },
        { "a wooden database linking to nothing", Mokuzo + "MokuzoData001.mdb", outside + "/gone" },
    };
    const WipeRequest request {
        .mode = 1, .floorPlanFlag = 1, .takeoffPresent = true, .deleteWooden = true, .noConfirmation = true
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString host = tree.host(c.database);
        // The real file is moved aside and replaced by a link, and both steps are undone at the
        // end of the case, so each case starts from the built project.
        ASSERT_TRUE(QFile::rename(host, host + ".aside"));
        ASSERT_TRUE(QFile::link(c.pointsAt, host));
        const auto before = testing::driveContents(tree, QLatin1Char('c'));
        WipeGuard refused;
        const Status held = refused.take(wipeScope(target().names(), request), 100);
        EXPECT_EQ(0, (c.database + QStringLiteral(" はリンクです。")).compare(held.message(), Qt::CaseInsensitive))
            << held.message().toStdString();
        // The databases held before the link was met are free again.
        EXPECT_NO_THROW(db::WriteLock::take(tree.host(Heimen + "HEIMEN3D001.MDB"), 100));
        // The refused guard wrote nothing anywhere on drive c, including where the link points.
        testing::expectSameFiles(before, testing::driveContents(tree, QLatin1Char('c')));
        ASSERT_TRUE(QFile::remove(host));
        ASSERT_TRUE(QFile::rename(host + ".aside", host));
    }
}

// A file that changed after the backup, or one that came after it (so lies in no set), is not deleted: the first
// change to the project finds it, and nothing of the project is touched.
TEST_F(ProjectWipeTest, AFileChangedOrAddedAfterTheBackupStopsTheWipeBeforeItTouchesAnything)
{
    // The guard is taken first, as before the backup, and the file changes afterwards. A floor
    // file rewritten after the backup, or an image created after it, must stop the wipe at the
    // first step that changes project 1, the floor-plan step.
    struct Case {
        const char* what;
        QString file;
        const char* message;
        bool wasThere;
    };
    const Case cases[] = {
        { "a floor file written again", Heimen + "HEIMEN2DataFile00101", " はバックアップの後に書き換えられました。",
            true },
        { "a new image", Data + "GENBA001\\0003.bmp",
            " はバックアップの後にできたファイルで、バックアップにありません。", false },
    };
    const WipeRequest request {
        .mode = 1, .floorPlanFlag = 1, .takeoffPresent = true, .deleteWooden = true, .noConfirmation = true
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        guardFor(request);
        tree.writeFile(c.file, "written after the backup");
        const auto before = testing::driveContents(tree, QLatin1Char('c'));
        const WipeOutcome outcome = wipe(request, true);
        EXPECT_EQ(End::Failed, outcome.end);
        EXPECT_EQ(WipeStep::FloorPlan, outcome.failedStep);
        EXPECT_EQ(0, (c.file + QString::fromUtf8(c.message)).compare(outcome.failure, Qt::CaseInsensitive))
            << outcome.failure.toStdString();
        EXPECT_FALSE(guard.touchedProject());
        auto after = testing::driveContents(tree, QLatin1Char('c'));
        // Only the settings file names the project as the selected one.
        std::erase_if(after, [](const auto& entry) { return entry.first.endsWith(u"STEEL.INI"); });
        auto expected = before;
        std::erase_if(expected, [](const auto& entry) { return entry.first.endsWith(u"STEEL.INI"); });
        testing::expectSameFiles(expected, after);
        // Restores the floor file's content, or removes the new image, so the next case starts
        // from the built project.
        if (c.wasThere)
            tree.writeFile(c.file, "floor");
        else
            QFile::remove(tree.host(c.file));
    }
}

// The scenarios run in order on the same files, and each one repairs what the one before broke.
TEST_F(ProjectWipeTest, StepsThatFailEndTheWipeWhereTheyStand)
{
    // Template present, site database missing: nothing is made from the template.
    ASSERT_TRUE(QFile::remove(tree.host(Data + "GENBA001.MDB")));
    // With the template present but the site database missing, the wipe fails at the site data
    // step, and no new site database is made.
    WipeOutcome outcome = wipe({ .mode = 2, .floorPlanFlag = 0, .takeoffSide = false, .noConfirmation = true });
    EXPECT_EQ(End::Failed, outcome.end);
    EXPECT_EQ(WipeStep::SiteData, outcome.failedStep);
    EXPECT_FALSE(exists(Data + "GENBA001.MDB"));
    EXPECT_TRUE(exists(Data + "GENBA001\\0001.bmp"));
    EXPECT_FALSE(blanked(1));

    // A floor-plan database without 平面管理ＮＯ１: on the takeoff side the first pass ends the wipe.
    tree.writeFile(Data + "GENBA001.MDB", tree.readFile(Data + "genbaORG.mdb"));
    ASSERT_TRUE(QFile::remove(tree.host(Heimen + "HEIMEN3D001.MDB")));
    fixtures::buildFloorPlanDatabase(tree.host(Heimen + "HEIMEN3D001.MDB"), { .omitTables = { "平面管理ＮＯ１" } });
    // The takeoff database is kept byte for byte to show that the failed first pass ended before
    // the takeoff step.
    const QByteArray takeoff = tree.readFile(Data + "Hiroi001.mdb");
    outcome
        = wipe({ .mode = 1, .floorPlanFlag = 0, .takeoffSide = true, .takeoffPresent = true, .noConfirmation = true });
    EXPECT_EQ(End::Failed, outcome.end);
    EXPECT_EQ(WipeStep::FloorPlan, outcome.failedStep);
    EXPECT_EQ(takeoff, tree.readFile(Data + "Hiroi001.mdb"));
    EXPECT_FALSE(blanked(1));

    // On the processing side the same failure comes in the second pass, is passed over, and the takeoff step
    // still runs.
    outcome
        = wipe({ .mode = 1, .floorPlanFlag = 0, .takeoffSide = false, .takeoffPresent = true, .noConfirmation = true });
    EXPECT_EQ(End::Completed, outcome.end);
    ASSERT_EQ(1u, outcome.passedOver.size());
    EXPECT_EQ(WipeStep::SecondPass, outcome.passedOver.front().first);
    EXPECT_FALSE(exists(Data + "Hiroi001.mdb"));
    EXPECT_TRUE(blanked(1));

    // A floor-plan database that is no database cannot be held, so its marks are not cancelled: the first pass
    // ends there, the file as it was.
    tree.writeFile(Heimen + "HEIMEN3D001.MDB", QByteArray(4096, 'x'));
    outcome = wipe({ .mode = 2, .floorPlanFlag = 0, .takeoffSide = true, .noConfirmation = true });
    EXPECT_EQ(End::Failed, outcome.end);
    EXPECT_EQ(WipeStep::FloorPlan, outcome.failedStep);
    EXPECT_EQ(QByteArray(4096, 'x'), tree.readFile(Heimen + "HEIMEN3D001.MDB"));
}

TEST_F(ProjectWipeTest, DelTegakiFolderEmptiesTheFolderItListsAndPacks)
{
    // A file in a subfolder is kept: only the folder's own files are deleted.
    tree.writeFile(Data + "GENBA001\\sub\\kept.bmp", "kept");
    guardFor({ .mode = 2 });
    boxes.expect(QStringLiteral("手書き読み取りのデータを消します。\r\n消すにはかなり時間がかかる場合があります。"));
    ASSERT_TRUE(DelTegakiFolder(target(), "c:", false, boxes, view, guard).ok());
    EXPECT_EQ(std::optional<QString>(QStringLiteral("削除確認")), boxes.shown().back().title);
    EXPECT_EQ(MsgIcon::Information, boxes.shown().back().icon);
    EXPECT_EQ(QStringList(), QDir(tree.host(Data + "GENBA001")).entryList(QDir::Files));
    EXPECT_TRUE(exists(Data + "GENBA001\\sub\\kept.bmp"));
    // The current folder of drive c is left at \KRM\DATA.
    EXPECT_EQ(QStringLiteral("\\KRM\\DATA"), Drives::instance().currentFolder(QLatin1Char('c')));
    EXPECT_EQ(0, view.busyDepth);

    // Under the mark nothing is shown, also for an empty folder.
    ASSERT_TRUE(DelTegakiFolder(target(), "c:", true, boxes, view, guard).ok());
    EXPECT_EQ(1u, boxes.shown().size());
    testing::expectSameFiles(secondProject, projectTwo());
}

TEST(ResetTargetTest, OnlyTheProjectsOwnDataPathIsAccepted)
{
    struct Case {
        qint64 number;
        const char* dataPath;
        bool accepted;
    };
    // Accepted cases include padding and lower case (" genba007.mdb ") and 999. Refused cases
    // include another project's number, two digits, 1000 against 000, 0, a suffix, a parent path
    // and an empty path.
    const Case cases[] = { { 1, "GENBA001.MDB", true }, { 7, " genba007.mdb ", true }, { 999, "GENBA999.MDB", true },
        { 1, "GENBA002.MDB", false }, { 12, "GENBA12.MDB", false }, { 1000, "GENBA000.MDB", false },
        { 0, "GENBA000.MDB", false }, { 1, "GENBA001.MDB.bak", false }, { 1, "..\\GENBA001.MDB", false },
        { 1, "", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataPath);
        const Result<ResetTarget> target = ResetTarget::check(c.number, QString::fromUtf8(c.dataPath));
        EXPECT_EQ(c.accepted, target.ok());
        if (target) {
            // The site folder name is the first 8 characters of the trimmed path, so "
            // genba007.mdb " gives "genba007".
            EXPECT_EQ(QString::fromUtf8(c.dataPath).trimmed().left(8), target->names().siteFolderName());
        } else {
            // The refusal message ends with the trimmed data path as it was given.
            EXPECT_EQ(
                QStringLiteral("データパスと工事番号が一致しません。\r") + QString::fromUtf8(c.dataPath).trimmed(),
                target.message());
        }
    }
}

} // namespace
} // namespace krm::reset
