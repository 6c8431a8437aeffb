// The reset run on the sample office (projects 1 and 2 with data of every kind), without the window: marked
// projects are backed up to the program's drive, the set is checked, and only then is the project wiped; a
// project whose backup fails or is refused is left byte for byte as it was while the others are reset.

#include "reset/ResetRun.h"

#include "db/Database.h"
#include "office/FamilyState.h"
#include "platform/Cp932.h"
#include "platform/EventPump.h"
#include "reset/ResetState.h"
#include "restore/MediaScan.h"
#include "restore/RestoreRun.h"
#include "restore/SourceList.h"
#include "tests/reset/RecordingWipeView.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/DatabaseWriter.h"
#include "tests/support/DriveContents.h"
#include "tests/support/EachFileSystem.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LhaListing.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/RenameStop.h"
#include "tests/support/SampleOfficeCopy.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/TextPrinting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace krm::reset {
namespace {

const QString Data = QStringLiteral("c:\\KRM\\DATA\\");
const QString Heimen = QStringLiteral("c:\\HEIMEN\\DATA\\");
const QString Overall = QStringLiteral(" ごわさんします　よろしいですか？");
const QString Summary = QStringLiteral("ごわさんできなかった工事があります。");

class RecordingRunView final : public ResetRunView {
public:
    bool isNoConfirmationMarked() const override { return marked; }
    void untickNoConfirmationMark() override { marked = false; }
    void setRunControlsEnabled(bool enabled) override { controls.push_back(enabled); }
    void showProjectRow(qint64 number) override { rows.push_back(number); }
    void focusNumberBox() override { ++numberBoxFocused; }
    void endInteractiveRun() override { ++interactiveEnds; }

    void showStatus(const QString& text) override { wipe.showStatus(text); }
    void setNoticeVisible(bool visible) override { wipe.setNoticeVisible(visible); }
    void setProgressVisible(bool visible) override { wipe.setProgressVisible(visible); }
    void setProgressRange(int minimum, int maximum) override { wipe.setProgressRange(minimum, maximum); }
    void setProgressValue(int value) override { wipe.setProgressValue(value); }
    int progressValue() const override { return wipe.progressValue(); }
    int progressMaximum() const override { return wipe.progressMaximum(); }
    void setBusyPointer(bool busy) override { wipe.setBusyPointer(busy); }

    bool marked = false;
    std::vector<bool> controls;
    std::vector<qint64> rows;
    int numberBoxFocused = 0;
    int interactiveEnds = 0;
    testing::RecordingWipeView wipe;
};

class SilentRestoreView final : public restore::RestoreRunView {
public:
    void showRestMessage(bool) override { }
    bool listSetsOf(const QString&) override { return true; }
    void focusExit() override { }
    void focusTarget() override { }
    void refreshProjects() override { }
};

class ResetRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sample::OfficeReport::Outcome::Made, testing::copySampleOffice().outcome);
        family.registryDb.emplace(db::Database::open(tree.host(Data + "BEXLIN.MDB")));
        reset.floorPlanSwitch = 1;
    }

    ResetRun::Outcome run(ArchiverCall archiver = lha::Run_Unlha)
    {
        testing::RecordingProcessLauncher launcher;
        NullEventPump pump;
        const Services services
            = testing::testServices(boxes, launcher, QtEventPump::factory(), std::move(archiver), clock);
        return ResetRun(family, reset, services, pump, view).run();
    }

    // Project 2 reset unattended, its row kept (No at the row's question), done.
    void resetProjectTwoKeepingItsRow()
    {
        expectUnattendedQuestionsOfProjectTwo();
        boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"));
        boxes.expect(QStringLiteral("削除が完了しました。"));
        boxes.expectContaining(QStringLiteral("の工事名を"), MsgAnswer::No);
        boxes.expect(QStringLiteral("東町マンション建設工事 をごわさんしました！"), MsgAnswer::Continue);
        ASSERT_EQ(ProjectResult::End::Done, run().projects.at(0).end);
        ASSERT_TRUE(setFiles(QStringLiteral("GENBA002")).at(QStringLiteral("goasan.mrk")).startsWith("wiped\r\n"));
    }

    // Project 2 reset under the mark, done.
    void resetProjectTwo()
    {
        mark({ 2 });
        view.marked = true;
        boxes.expect(Overall, MsgAnswer::Yes);
        const ResetRun::Outcome outcome = run();
        ASSERT_EQ(1u, outcome.projects.size());
        EXPECT_EQ(ProjectResult::End::Done, outcome.projects[0].end) << outcome.projects[0].reason.toStdString();
    }

    // The files of a set folder of c:\krmback by name, with their bytes.
    std::map<QString, QByteArray> setFiles(const QString& folder) const
    {
        std::map<QString, QByteArray> files;
        const QString set = QStringLiteral("c:\\krmback\\") + folder;
        for (const QString& name : QDir(tree.host(set)).entryList(QDir::Files | QDir::Hidden))
            files[name] = file(set + QLatin1Char('\\') + name);
        return files;
    }
    QStringList sets() const
    {
        return QDir(tree.host(QStringLiteral("c:\\krmback")))
            .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Every set folder on c: is listed by the restore's scan (a current set under its number, a kept set under
    // its own folder), so that QVRESTOR can restore each.
    void expectEverySetListed()
    {
        restore::SourceList list;
        ASSERT_TRUE(restore::scanBackupMedia(family.registry(), QStringLiteral("c:"), list).ok());
        QStringList listed;
        for (int row = 0; row < list.listedCount(); ++row) {
            const QString kept = list.keptFolder(row);
            listed << (kept.isEmpty() ? siteFolderNameOf(list.store().numberAt(row)) : kept);
        }
        QStringList all = sets();
        listed.sort();
        all.sort();
        EXPECT_EQ(all, listed);
    }

    // The unattended reset of project 2, its questions answered (wooden data kept); what runs while a box
    // waits, and where the run stops, come from the test.
    void expectUnattendedQuestionsOfProjectTwo()
    {
        reset.handedOverNumber = 2;
        boxes.expect(QStringLiteral("( 2 ) 東町マンション建設工事 をごわさんします　よろしいですか？"), MsgAnswer::Yes);
        boxes.expect(
            QStringLiteral("木造データを消しますか？\r消すなら　はい　をクリック　消さないときは　いいえ　をクリック"),
            MsgAnswer::No);
    }

    void mark(std::initializer_list<int> numbers)
    {
        for (int number : numbers)
            family.registry().execute(
                QStringLiteral("UPDATE 工事テーブル SET 予備 = 1 WHERE 番号 = ?"), { db::Value(number) });
    }

    QByteArray file(const QString& winPath) const { return tree.readFile(winPath); }

    // The volumes of a kind of a set joined in their order.
    QByteArray joined(int project, const QString& stem) const
    {
        QByteArray bytes;
        const QString set = QStringLiteral("c:\\krmback\\GENBA%1\\").arg(project, 3, 10, QLatin1Char('0'));
        for (int k = 1;
             QFile::exists(tree.host(set + QStringLiteral("%1.%2").arg(stem).arg(k, 3, 10, QLatin1Char('0')))); ++k)
            bytes += file(set + QStringLiteral("%1.%2").arg(stem).arg(k, 3, 10, QLatin1Char('0')));
        return bytes;
    }

    // Every file of a project (its number in the name) outside the sets and the work folders, with its digest.
    std::map<QString, QByteArray> projectFiles(int project) const
    {
        const QRegularExpression own(QStringLiteral("(genba|hiroi|heimen3d|heimen2datafile|mokuzodata|mokuzokoji)%1")
                                         .arg(project, 3, 10, QLatin1Char('0')));
        auto files = testing::driveContents(tree, QLatin1Char('c'));
        std::erase_if(files, [&](const auto& entry) {
            const QString path = entry.first.toLower();
            return !own.match(path).hasMatch() || path.startsWith(u"krmback/") || path.startsWith(u"krmlha/");
        });
        return files;
    }

    // Restores the kept set of c:\krmback in that folder into project target, from its row of the restore's
    // list, as QVRESTOR does.
    restore::RestoreRun::End restoreKeptSet(const QString& folder, int target)
    {
        restore::SourceList list;
        EXPECT_TRUE(restore::scanBackupMedia(family.registry(), QStringLiteral("c:"), list).ok());
        int row = 0;
        while (row < list.listedCount() && list.keptFolder(row) != folder)
            ++row;
        EXPECT_LT(row, list.listedCount()) << folder.toStdString() << " is not listed";
        if (row == list.listedCount())
            return restore::RestoreRun::End::Refused;
        testing::RecordingProcessLauncher launcher;
        NullEventPump pump;
        SilentRestoreView restoreView;
        const Services services = testing::testServices(boxes, launcher, QtEventPump::factory(), lha::Run_Unlha, clock);
        boxes.expectContaining(QStringLiteral("番 ]にリストアしました。"));
        const restore::RestoreRequest request { QString::number(list.store().numberAt(row)), QString::number(target),
            QStringLiteral("c:"), row };
        return restore::RestoreRun(family, services, pump, restoreView).run(request, list).end;
    }

    // Another program's edit of project 2's row, committed.
    void editRowFromAnotherProgram()
    {
        EXPECT_EQ(testing::OtherWrite::Committed,
            testing::writeFromAnotherProgram(tree.host(Data + "BEXLIN.MDB"),
                QStringLiteral("UPDATE 工事テーブル SET 工事名='改名後', 取引先コード=77 WHERE 番号=2"), 5000));
    }
    // 工事名 and 取引先コード of project 2's row, joined by "|".
    QString rowOfTwo()
    {
        return family.registry()
            .query(QStringLiteral("SELECT 工事名 || '|' || 取引先コード FROM 工事テーブル WHERE 番号 = 2"))
            .at(0, 0)
            .text();
    }

    void expectProjectOneLeftWhileTwoIsReset(ArchiverCall archiver, const QString& failure);

    std::vector<int> flagged()
    {
        std::vector<int> numbers;
        const db::QueryResult rows
            = family.registry().query(QStringLiteral("SELECT 番号 FROM 工事テーブル WHERE 予備 = 1 ORDER BY 番号"));
        for (int row = 0; row < rows.rowCount(); ++row)
            numbers.push_back(static_cast<int>(rows.at(row, 0).integer()));
        return numbers;
    }

    testing::TempDriveTree tree;
    FamilyState family;
    ResetState reset;
    testing::ScriptedMessageBoxes boxes;
    RecordingRunView view;
    testing::FixedClock clock;
};

// The file systems a reset's sets meet: one that swaps and refuses a taken name in one step, and one that can
// do neither (RenameStop.h), where the sets take their two-step roads.
// The runs that keep an earlier set run where the file system moves it in one step and where it takes two.
using ResetRunOnEachFileSystemTest = testing::OnEachFileSystem<ResetRunTest>;
INSTANTIATE_TEST_SUITE_P(Renames, ResetRunOnEachFileSystemTest, ::testing::Bool(), testing::fileSystemName);

TEST_F(ResetRunTest, MarkedProjectsAreBackedUpCompleteAndThenWiped)
{
    const QByteArray site = file(Data + "GENBA001.MDB");
    const QByteArray takeoff = file(Data + "Hiroi001.mdb");
    mark({ 1, 2 });
    view.marked = true;
    boxes.expect(Overall, MsgAnswer::Yes);

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(ResetRun::End::Completed, outcome.end);
    ASSERT_EQ(2u, outcome.projects.size());
    for (const ProjectResult& result : outcome.projects)
        EXPECT_EQ(ProjectResult::End::Done, result.end) << result.step.toStdString() << result.reason.toStdString();

    // The set holds the project as it was.
    EXPECT_EQ(site, joined(1, QStringLiteral("kbackup")));
    EXPECT_EQ(takeoff, joined(1, QStringLiteral("Hbackup")));
    EXPECT_EQ((QStringList { "HEIMEN2DataFile-1", "HEIMEN2DataFile00", "HEIMEN2DataFile01", "HEIMEN2DataFile01.dat",
                  "HEIMEN2DataFile02", "HEIMEN3D" }),
        testing::lhaMembers(tree.host(QStringLiteral("c:\\krmback\\GENBA001\\Heibackup.001"))));
    EXPECT_EQ((QStringList { "MokuzoData", "MokuzoKoji" }),
        testing::lhaMembers(tree.host(QStringLiteral("c:\\krmback\\GENBA001\\Mokbackup.001"))));
    EXPECT_EQ((QStringList { "0001.bmp", "0002.bmp", "0003.bmp" }),
        testing::lhaMembers(tree.host(QStringLiteral("c:\\krmback\\GENBA001\\KBbackup.001"))));
    // And the project is wiped: the site database is the template, the rest is gone.
    EXPECT_EQ(file(Data + "genbaORG.mdb"), file(Data + "GENBA001.MDB"));
    EXPECT_FALSE(QFile::exists(tree.host(Data + "Hiroi001.mdb")));
    EXPECT_FALSE(QFile::exists(tree.host(Heimen + "HEIMEN2DataFile00100")));
    EXPECT_FALSE(QFile::exists(tree.host(Data + "GENBA001\\0001.bmp")));
    EXPECT_EQ(std::vector<int>(), flagged());
    EXPECT_FALSE(view.marked);
    EXPECT_EQ((std::vector<bool> { false, true }), view.controls);
    EXPECT_EQ(1, view.interactiveEnds);
    EXPECT_FALSE(outcome.endsProgram);
    EXPECT_EQ(1u, boxes.shown().size()); // nothing but the overall question under the mark
}

// A project whose backup cannot be completed, or whose data path is not its own, is not touched; the other is
// reset, and the summary names the first. The test has queued the boxes up to the summary.
void ResetRunTest::expectProjectOneLeftWhileTwoIsReset(ArchiverCall archiver, const QString& failure)
{
    const auto before = projectFiles(1);
    mark({ 1, 2 });
    view.marked = true;
    boxes.expectContaining(Summary);

    const ResetRun::Outcome outcome = run(std::move(archiver));
    ASSERT_EQ(2u, outcome.projects.size());
    EXPECT_NE(ProjectResult::End::Done, outcome.projects[0].end);
    EXPECT_EQ(ProjectResult::End::Done, outcome.projects[1].end) << outcome.projects[1].reason.toStdString();
    testing::expectSameFiles(before, projectFiles(1));
    EXPECT_FALSE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA001"))));
    EXPECT_TRUE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA002\\kbackup.001"))));
    const QStringList lines = boxes.shown().back().text.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.contains(failure)) << boxes.shown().back().text.toStdString();
}

TEST_F(ResetRunTest, AFailedPackingLeavesTheProjectAsItWas)
{
    boxes.expect(Overall, MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("伏図データ 圧縮エラー"));
    // The archiver fails the first floor-plan packing, project 1's.
    auto floorPlans = std::make_shared<int>(0);
    expectProjectOneLeftWhileTwoIsReset(
        [floorPlans](const QString& command) {
            if (command.contains(QStringLiteral("heimen.lzh")) && ++*floorPlans == 1)
                return false;
            return lha::Run_Unlha(command);
        },
        QStringLiteral("( 1 ) 本町三丁目ビル新築工事：伏図データのバックアップで失敗しました。"));
}

// The first kind that fails ends its project before any later kind is written, so the summary names the failure
// of the last box the user saw.
TEST_F(ResetRunTest, TheFirstKindThatFailsEndsTheProjectAndTheSummaryNamesIt)
{
    const auto before = projectFiles(2);
    mark({ 2 });
    view.marked = true;
    boxes.expect(Overall, MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("伏図データ 圧縮エラー"));
    boxes.expectContaining(Summary);
    // Every packing fails: the floor plan's, the hand-drawn data's and the wooden data's.
    const ResetRun::Outcome outcome = run([](const QString&) { return false; });
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Failed, outcome.projects[0].end);
    EXPECT_TRUE(boxes.shown()
                    .back()
                    .text.split(QLatin1Char('\r'))
                    .contains(QStringLiteral("( 2 ) 東町マンション建設工事：伏図データのバックアップで失敗しました。")))
        << boxes.shown().back().text.toStdString();
    testing::expectSameFiles(before, projectFiles(2));
    EXPECT_FALSE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA002"))));
}

TEST_F(ResetRunTest, ADataPathThatNamesAnotherProjectsFilesIsRefused)
{
    family.registry().execute(QStringLiteral("UPDATE 工事テーブル SET データパス = 'GENBA0012.MDB' WHERE 番号 = 1"));
    boxes.expect(Overall, MsgAnswer::Yes);
    expectProjectOneLeftWhileTwoIsReset(
        lha::Run_Unlha, QStringLiteral("( 1 ) 本町三丁目ビル新築工事：データパスの確認で中止しました。"));
}

TEST_F(ResetRunTest, AFullDiskFailsTheBackupAndLeavesTheProjectAsItWas)
{
    // Project 1 outgrows the room of the program's drive's set folder; project 2 fits.
    {
        db::Database big = db::Database::open(tree.host(Data + "GENBA001.MDB"));
        big.execute(QStringLiteral("CREATE TABLE 図面データ (データ BLOB)"));
        big.execute(QStringLiteral("INSERT INTO 図面データ VALUES (randomblob(3000000))"));
    }
    tree.makeFolder(QStringLiteral("c:\\krmback"));
    testing::SmallFileSystem small;
    if (!small.mount(tree.host(QStringLiteral("c:\\krmback")), 2'000'000))
        GTEST_SKIP() << "no small file system can be mounted here";
    const auto before = projectFiles(1);
    mark({ 1, 2 });
    view.marked = true;
    boxes.expect(Overall, MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("加工帳データ"));
    boxes.expectContaining(Summary);

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(2u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Failed, outcome.projects[0].end);
    EXPECT_TRUE(outcome.projects[0].reason.contains(QStringLiteral("ディスクの空き容量が足りません。")))
        << outcome.projects[0].reason.toStdString();
    // The messages name the set as the user knows it, not the hidden folder it is written in.
    EXPECT_TRUE(outcome.projects[0].reason.startsWith(QStringLiteral("c:\\krmback\\GENBA001\\kbackup.001")))
        << outcome.projects[0].reason.toStdString();
    for (const QString& text : boxes.shownTexts())
        EXPECT_FALSE(text.contains(QStringLiteral(".GENBA"))) << text.toStdString();
    EXPECT_EQ(ProjectResult::End::Done, outcome.projects[1].end) << outcome.projects[1].reason.toStdString();
    testing::expectSameFiles(before, projectFiles(1));
}

// A set folder of the drive that exists but can take nothing: the summary names the set that could not be
// written, with the system's reason, and nothing of the project is touched.
TEST_F(ResetRunTest, ASetFolderThatCannotBeWrittenIsNamedInTheSummary)
{
    ASSERT_TRUE(QDir().mkpath(tree.host(QStringLiteral("c:\\krmback"))));
    testing::SmallFileSystem readOnly;
    if (!readOnly.mount(
            tree.host(QStringLiteral("c:\\krmback")), 1'000'000, testing::SmallFileSystem::Access::ReadOnly))
        GTEST_SKIP() << "no read-only file system can be mounted here";
    const auto before = projectFiles(2);
    mark({ 2 });
    view.marked = true;
    boxes.expect(Overall, MsgAnswer::Yes);
    boxes.expectContaining(Summary);
    ASSERT_EQ(ProjectResult::End::Failed, run().projects.at(0).end);
    const QStringList lines = boxes.shown().back().text.split(QLatin1Char('\r'));
    ASSERT_EQ(4, lines.size()) << boxes.shown().back().text.toStdString();
    EXPECT_EQ(QStringLiteral("( 2 ) 東町マンション建設工事：バックアップ先の準備で失敗しました。"), lines[2]);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("　　c:\\krmback\\GENBA002: フォルダを作成できません（")))
        << lines[3].toStdString();
    testing::expectSameFiles(before, projectFiles(2));
}

TEST_F(ResetRunTest, ARecordFileThatCannotBeWrittenStopsTheProjectBeforeItsBackup)
{
    QFile::remove(tree.host(Data + "KOJFILE.DAT"));
    ASSERT_TRUE(QDir().mkpath(tree.host(Data + "KOJFILE.DAT")));
    const auto before = projectFiles(2);
    mark({ 2 });
    view.marked = true;
    boxes.expect(Overall, MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("( 2 ) 東町マンション建設工事：工事情報ファイルの書き込みで失敗しました。"));

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Failed, outcome.projects[0].end);
    testing::expectSameFiles(before, projectFiles(2));
    EXPECT_FALSE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA002"))));
}

// An earlier set is never mixed with the new one nor overwritten: it moves to a sibling folder named with the
// date and time.
TEST_F(ResetRunTest, AnEarlierSetIsKeptBesideTheNewOne)
{
    tree.writeFile(QStringLiteral("c:\\krmback\\GENBA002\\kbackup.001"), "earlier volume");
    tree.writeFile(QStringLiteral("c:\\krmback\\GENBA002\\kbackup.002"), "earlier second volume");
    resetProjectTwo();

    // Named with the moment of the run's clock.
    const QStringList aside = QDir(tree.host(QStringLiteral("c:\\krmback")))
                                  .entryList({ QStringLiteral("GENBA002.*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(QStringList { QStringLiteral("GENBA002.20261216-093000") }, aside);
    EXPECT_EQ(QByteArray("earlier volume"), file(QStringLiteral("c:\\krmback\\") + aside.front() + "\\kbackup.001"));
    EXPECT_FALSE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA002\\kbackup.002"))));
}

// Project 2 reset three times within one second: each earlier set is kept, the second under the kept name with
// "-2" after it, byte for byte as it was when the run after it began, and restores what the project held then.
TEST_P(ResetRunOnEachFileSystemTest, ATakenKeptNameLosesNoEarlierSet)
{
    const QString kept = QStringLiteral("GENBA002.20261216-093000");
    resetProjectTwo();
    const auto first = setFiles(QStringLiteral("GENBA002"));
    ASSERT_FALSE(first.empty());
    // What the project holds when it is reset the second time: a row and a drawing of its own.
    db::Database::open(tree.host(Data + "GENBA002.MDB"))
        .execute(QStringLiteral("INSERT INTO 加工テーブル (行NO) VALUES (4242)"));
    tree.writeFile(Data + "GENBA002\\0042.bmp", "the second drawing");
    const testing::DatabaseContents site = testing::contentsOf(tree.host(Data + "GENBA002.MDB"));
    resetProjectTwo();
    const auto second = setFiles(QStringLiteral("GENBA002"));
    // New again, so that the second set is kept too.
    tree.writeFile(Data + "GENBA002\\0043.bmp", "the third drawing");
    resetProjectTwo();
    EXPECT_EQ(QStringList({ QStringLiteral("GENBA002"), kept, kept + QStringLiteral("-2") }), sets());
    EXPECT_EQ(first, setFiles(kept));
    EXPECT_EQ(second, setFiles(kept + QStringLiteral("-2")));
    expectEverySetListed();

    ASSERT_EQ(restore::RestoreRun::End::Completed, restoreKeptSet(kept + QStringLiteral("-2"), 4));
    // Every row as the set holds it, apart from the columns the restore stamps as received.
    testing::expectSameApartFrom(site, testing::contentsOf(tree.host(Data + "GENBA004.MDB")),
        { { QStringLiteral("加工テーブル"),
            { QStringLiteral("受信日付"), QStringLiteral("受信No"), QStringLiteral("受信工事番号"),
                QStringLiteral("受信工事名"), QStringLiteral("送信時行No") } } });
    EXPECT_EQ(QByteArray("the second drawing"), file(Data + "GENBA004\\0042.bmp"));
}

// A run killed right after a rename of its set's swap: after the rename that gives the new set the set's
// name, and after the one that gives the earlier set its kept name. Each time the earlier set is on the drive
// byte for byte under its kept name and, where the kill came before the new set was in place, the project
// is untouched; the next run leaves the earlier set there and writes its own beside it.
TEST_P(ResetRunOnEachFileSystemTest, AKillBetweenTheStepsOfTheSwapLosesNoSet)
{
    const QString kept = QStringLiteral("GENBA002.20261216-093000");
    struct Case {
        const char* stopAfter;
        bool projectUntouched;
    };
    for (const Case c : { Case { "GENBA002.2*", true }, Case { "GENBA002", false } }) {
        SCOPED_TRACE(c.stopAfter);
        QDir(tree.host(QStringLiteral("c:\\krmback"))).removeRecursively();
        resetProjectTwo();
        const auto earlier = setFiles(QStringLiteral("GENBA002"));
        ASSERT_FALSE(earlier.empty());
        // Something new in the emptied project, so that the next set takes the set's name.
        tree.writeFile(Data + "GENBA002\\0042.bmp", "a new drawing");
        const auto project = projectFiles(2);

        mark({ 2 });
        const pid_t child = ::fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            family.registryDb.emplace(db::Database::open(tree.host(Data + "BEXLIN.MDB")));
            testing::stopAfterRenameTo(c.stopAfter);
            view.marked = true;
            boxes.expect(Overall, MsgAnswer::Yes);
            (void)run(); // the stop ends it
            ::_exit(3); // the stop did not come
        }
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(earlier, setFiles(kept));
        if (c.projectUntouched)
            testing::expectSameFiles(project, projectFiles(2));

        // After the second kill the killed run's own set was complete in place: the next run keeps it too.
        resetProjectTwo();
        QStringList left = sets();
        left.removeAll(QStringLiteral("GENBA002"));
        QStringList keptSets { kept };
        if (!c.projectUntouched)
            keptSets << kept + QStringLiteral("-2");
        EXPECT_EQ(keptSets, left);
        EXPECT_EQ(earlier, setFiles(kept));
        EXPECT_FALSE(setFiles(QStringLiteral("GENBA002")).empty());
        expectEverySetListed();
    }
}

// While the run waits at its notices after the set is written, another program's writes into the project's site
// database are refused; the run then wipes what its set holds, and no row is lost.
TEST_F(ResetRunTest, AnotherProgramsWritesWhileTheRunWaitsAfterTheBackupAreRefused)
{
    const QString site = tree.host(Data + "GENBA002.MDB");
    const QByteArray before = file(Data + "GENBA002.MDB");
    std::vector<testing::OtherWrite> writes;
    const auto write = [&] {
        writes.push_back(testing::writeFromAnotherProgram(site, "INSERT INTO 加工テーブル (行NO) VALUES (9999)", 300));
    };
    expectUnattendedQuestionsOfProjectTwo();
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"), MsgAnswer::Ok, write);
    boxes.expectContaining(QStringLiteral("削除が完了しました。"), MsgAnswer::Ok, write);
    boxes.expectContaining(QStringLiteral("の工事名を"), MsgAnswer::Yes);
    boxes.expect(QStringLiteral("東町マンション建設工事 をごわさんしました！"), MsgAnswer::Continue);

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Done, outcome.projects[0].end) << outcome.projects[0].reason.toStdString();
    EXPECT_EQ((std::vector<testing::OtherWrite> { testing::OtherWrite::Locked, testing::OtherWrite::Locked }), writes);
    EXPECT_EQ(before, joined(2, QStringLiteral("kbackup")));
    EXPECT_EQ(file(Data + "genbaORG.mdb"), file(Data + "GENBA002.MDB"));
}

// A file of the project written while the run waits after its backup is not deleted. Written before the first
// deletion (at the hand-drawn notice), nothing of the project goes and the project is refused; written later
// (at "削除が完了しました。", the hand-drawn folder already emptied), the wipe stops at it and the summary names
// the set that holds the whole project.
TEST_F(ResetRunTest, AFileWrittenBeforeTheFirstDeletionRefusesTheProjectUntouched)
{
    const QString drawing = Data + "GENBA002\\0009.bmp";
    const auto before = projectFiles(2);
    expectUnattendedQuestionsOfProjectTwo();
    boxes.expectContaining(
        QStringLiteral("手書き読み取りのデータを消します。"), MsgAnswer::Ok, [&] { tree.writeFile(drawing, "new"); });
    boxes.expectContaining(Summary);

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Refused, outcome.projects[0].end);
    EXPECT_TRUE(outcome.projects[0].completeSet.isEmpty());
    const QStringList lines = boxes.shown().back().text.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.contains(QStringLiteral("( 2 ) 東町マンション建設工事：手書きデータの削除で中止しました。")))
        << boxes.shown().back().text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "　　c:\\KRM\\DATA\\GENBA002\\0009.bmp はバックアップの後にできたファイルで、バックアップにありません。")))
        << boxes.shown().back().text.toStdString();
    auto after = projectFiles(2);
    EXPECT_EQ(1u, after.erase(QStringLiteral("KRM/DATA/GENBA002/0009.bmp")));
    testing::expectSameFiles(before, after);
    EXPECT_TRUE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA002\\kbackup.001"))));
}

TEST_F(ResetRunTest, AFileWrittenAfterTheFirstDeletionStopsTheWipeAndTheSummaryNamesTheSet)
{
    const QString floor = Heimen + "HEIMEN2DataFile00201";
    expectUnattendedQuestionsOfProjectTwo();
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"));
    boxes.expectContaining(
        QStringLiteral("削除が完了しました。"), MsgAnswer::Ok, [&] { tree.writeFile(floor, "written again"); });
    boxes.expectContaining(Summary);

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Failed, outcome.projects[0].end);
    const QStringList lines = boxes.shown().back().text.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.contains(QStringLiteral("( 2 ) 東町マンション建設工事：伏図データの削除で失敗しました。")))
        << boxes.shown().back().text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("　　c:\\krmback\\GENBA002 に消す前の全部のデータがあります。"
                                              "もう一度ごわさんする前に、そのバックアップをリストアしてください。")))
        << boxes.shown().back().text.toStdString();
    EXPECT_EQ(QByteArray("written again"), file(floor));
    // The set holds the floor file as it was before the run.
    EXPECT_TRUE(testing::lhaMembers(tree.host(QStringLiteral("c:\\krmback\\GENBA002\\Heibackup.001")))
                    .contains(QStringLiteral("HEIMEN2DataFile01")));
}

// A reset that stopped part-way (a floor file written again after the hand-drawn folder went) leaves its complete
// set marked: the next reset of the number says so, writes its own set under a kept name and leaves the complete
// set where the number finds it. Resets of the emptied project after that do the same, as it holds nothing new.
TEST_F(ResetRunTest, ASetThatHoldsMoreThanTheProjectStaysCurrent)
{
    const QString floor = Heimen + "HEIMEN2DataFile00201";
    expectUnattendedQuestionsOfProjectTwo();
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"));
    boxes.expectContaining(
        QStringLiteral("削除が完了しました。"), MsgAnswer::Ok, [&] { tree.writeFile(floor, "written again"); });
    boxes.expectContaining(Summary);
    ASSERT_EQ(ProjectResult::End::Failed, run().projects.at(0).end);
    auto complete = setFiles(QStringLiteral("GENBA002"));
    ASSERT_FALSE(complete.empty());
    EXPECT_EQ(QByteArray("wiping\r\n"), complete.at(QStringLiteral("goasan.mrk")));
    complete.erase(QStringLiteral("goasan.mrk"));

    const QString kept = QStringLiteral("GENBA002.20261216-093000");
    const QStringList expected[] = {
        { QStringLiteral("GENBA002"), kept },
        { QStringLiteral("GENBA002"), kept, kept + QStringLiteral("-2") },
        { QStringLiteral("GENBA002"), kept, kept + QStringLiteral("-2"), kept + QStringLiteral("-3") },
    };
    reset.handedOverNumber = 0;
    for (int again = 0; again < 3; ++again) {
        SCOPED_TRACE(again);
        mark({ 2 });
        view.marked = true;
        boxes.expect(Overall, MsgAnswer::Yes);
        boxes.expectContaining(QStringLiteral("完了 1件"));
        const ResetRun::Outcome outcome = run();
        ASSERT_EQ(1u, outcome.projects.size());
        EXPECT_EQ(ProjectResult::End::Done, outcome.projects[0].end) << outcome.projects[0].reason.toStdString();
        const QString keptAs = QStringLiteral("c:\\krmback\\") + expected[again].back();
        EXPECT_EQ(QStringList({ QStringLiteral("完了 1件　取りやめ 0件　中止 0件　失敗 0件"),
                      (again == 0 ? QStringLiteral("( 2 ) 東町マンション建設工事：前のごわさんが途中で止まったため、")
                                  : QStringLiteral("( 2 ) ：前のごわさんの後に新しいデータがないため、"))
                          + QStringLiteral("消す前の全部のデータがある c:\\krmback\\GENBA002 をそのまま残しました。"
                                           "今回のバックアップは %1 にあります。")
                                .arg(keptAs) }),
            boxes.shown().back().text.split(QLatin1Char('\r')));
        EXPECT_EQ(expected[again], sets());
        auto current = setFiles(QStringLiteral("GENBA002"));
        EXPECT_TRUE(current.at(QStringLiteral("goasan.mrk")).startsWith("wiped\r\n"));
        current.erase(QStringLiteral("goasan.mrk"));
        EXPECT_EQ(complete, current);
    }
    expectEverySetListed();
}

// A reset that kept the project's row (No at the row's question) marks its set with the row as it was; a number
// of that row changed afterwards (SD10) is something new: the next reset's set takes the set's name and
// the earlier one is kept beside it, with nothing said.
TEST_F(ResetRunTest, ANumberOfTheKeptRowChangedSinceTheResetIsSomethingNew)
{
    resetProjectTwoKeepingItsRow();
    family.registry().execute(QStringLiteral("UPDATE 工事テーブル SET SD10 = 7 WHERE 番号 = 2"));

    reset.handedOverNumber = 0;
    resetProjectTwo(); // no box after the overall question: nothing stayed current
    EXPECT_EQ(Overall, boxes.shown().back().text);
    EXPECT_EQ(QStringList({ QStringLiteral("GENBA002"), QStringLiteral("GENBA002.20261216-093000") }), sets());
    const QString record = *cp932::decode(file(QStringLiteral("c:\\krmback\\GENBA002\\kojfile.dat")));
    EXPECT_TRUE(record.startsWith(QStringLiteral("2,\"東町マンション建設工事\",\"GENBA002.MDB\",\"2\",7,")))
        << record.toStdString();
}

// The same change made by another program while the next reset's first question waits: judged with the row as
// it is once the project is held, it is something new too.
TEST_F(ResetRunTest, ARowChangedWhileTheNextResetAsksIsSomethingNew)
{
    resetProjectTwoKeepingItsRow();
    boxes.expectContaining(QStringLiteral("( 2 ) 東町マンション建設工事 をごわさんします"), MsgAnswer::Yes,
        [&] { editRowFromAnotherProgram(); });
    boxes.expectContaining(QStringLiteral("木造データを消しますか？"), MsgAnswer::No);
    boxes.expect(QStringLiteral("本当に　よろしいですか？"), MsgAnswer::Yes); // the takeoff database went
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。")); // STEEL.INI is there
    boxes.expect(QStringLiteral("削除が完了しました。"));
    boxes.expectContaining(QStringLiteral("の工事名を"), MsgAnswer::No);
    boxes.expectContaining(QStringLiteral("をごわさんしました！"), MsgAnswer::Continue);
    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Done, outcome.projects[0].end) << outcome.projects[0].reason.toStdString();
    EXPECT_TRUE(outcome.projects[0].setStayedCurrent.isEmpty());
    EXPECT_EQ(QStringList({ QStringLiteral("GENBA002"), QStringLiteral("GENBA002.20261216-093000") }), sets());
    const QString record = *cp932::decode(file(QStringLiteral("c:\\krmback\\GENBA002\\kojfile.dat")));
    EXPECT_TRUE(record.startsWith(QStringLiteral("2,\"改名後\",\"GENBA002.MDB\",\"77\","))) << record.toStdString();
}

// A site database that another program is writing stops its project before anything is backed up or deleted;
// the other project is reset.
TEST_F(ResetRunTest, ADatabaseAnotherProgramIsWritingStopsItsProjectBeforeItsBackup)
{
    testing::WriteInProgress other;
    ASSERT_TRUE(other.start(tree.host(Data + "GENBA001.MDB"), QStringLiteral("DELETE FROM 加工テーブル")));
    boxes.expect(Overall, MsgAnswer::Yes);
    expectProjectOneLeftWhileTwoIsReset(
        lha::Run_Unlha, QStringLiteral("( 1 ) 本町三丁目ビル新築工事：データベースの確保で中止しました。"));
}

// Another program edits the project's registry row while the reset waits at its first question, before the
// project is held: the set records the row as edited, and that row is blanked.
TEST_F(ResetRunTest, ARowEditedAtTheFirstQuestionIsWhatTheSetRecords)
{
    reset.handedOverNumber = 2;
    boxes.expectContaining(QStringLiteral("( 2 ) 東町マンション建設工事 をごわさんします"), MsgAnswer::Yes,
        [&] { editRowFromAnotherProgram(); });
    boxes.expectContaining(QStringLiteral("木造データを消しますか？"), MsgAnswer::No);
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"));
    boxes.expect(QStringLiteral("削除が完了しました。"));
    boxes.expectContaining(QStringLiteral("の工事名を"), MsgAnswer::Yes);
    boxes.expectContaining(QStringLiteral("をごわさんしました！"), MsgAnswer::Continue);
    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Done, outcome.projects[0].end) << outcome.projects[0].reason.toStdString();
    const QString record = *cp932::decode(file(QStringLiteral("c:\\krmback\\GENBA002\\kojfile.dat")));
    EXPECT_TRUE(record.startsWith(QStringLiteral("2,\"改名後\",\"GENBA002.MDB\",\"77\","))) << record.toStdString();
    EXPECT_EQ(QStringLiteral("|0"), rowOfTwo());
}

// The same edit at the row's question, when the set is written already: the data is wiped, the row is not
// blanked, the edit stays, and the summary says so, why, and which set holds the data.
TEST_F(ResetRunTest, ARowEditedAtTheRowQuestionIsNotBlanked)
{
    expectUnattendedQuestionsOfProjectTwo();
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"));
    boxes.expect(QStringLiteral("削除が完了しました。"));
    boxes.expectContaining(QStringLiteral("の工事名を"), MsgAnswer::Yes, [&] { editRowFromAnotherProgram(); });
    boxes.expectContaining(QStringLiteral("完了 1件"));
    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Done, outcome.projects[0].end);
    EXPECT_EQ(QStringList({ QStringLiteral("完了 1件　取りやめ 0件　中止 0件　失敗 0件"),
                  QStringLiteral("( 2 ) 東町マンション建設工事：データを消しました。工事名の消去はしませんでした。"),
                  QStringLiteral("　　工事テーブルの番号 2 の行はバックアップの後に書き換えられました。"
                                 "その変更はバックアップにないため、工事名を消去しませんでした。"),
                  QStringLiteral("　　消したデータは c:\\krmback\\GENBA002 にあります。") }),
        boxes.shown().back().text.split(QLatin1Char('\r')));
    EXPECT_FALSE(QFile::exists(tree.host(Data + "GENBA002\\0001.bmp")));
    EXPECT_EQ(QStringLiteral("改名後|77"), rowOfTwo());
    const QString record = *cp932::decode(file(QStringLiteral("c:\\krmback\\GENBA002\\kojfile.dat")));
    EXPECT_TRUE(record.startsWith(QStringLiteral("2,\"東町マンション建設工事\","))) << record.toStdString();
}

// Another program reading the takeoff or the site database from before the run: the reset waits for it before
// the first deletion, then refuses the project with nothing of it deleted (its changes would have to wait for
// the reader at their commit, after files went).
TEST_F(ResetRunTest, AReaderOfADatabaseTheWipeWritesRefusesTheProjectBeforeTheFirstDeletion)
{
    for (const char* database : { "Hiroi002.mdb", "GENBA002.MDB" }) {
        SCOPED_TRACE(database);
        const auto before = projectFiles(2);
        testing::ReadInProgress reader;
        ASSERT_TRUE(reader.start(tree.host(Data + database), QStringLiteral("SELECT count(*) FROM sqlite_schema")));
        mark({ 2 });
        view.marked = true;
        boxes.expect(Overall, MsgAnswer::Yes);
        boxes.expectContaining(Summary);
        const ResetRun::Outcome outcome = run();
        ASSERT_EQ(1u, outcome.projects.size());
        EXPECT_EQ(ProjectResult::End::Refused, outcome.projects[0].end);
        const QStringList lines = boxes.shown().back().text.split(QLatin1Char('\r'));
        EXPECT_TRUE(lines.contains(QStringLiteral("( 2 ) 東町マンション建設工事：削除の準備で中止しました。")))
            << boxes.shown().back().text.toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("　　c:\\KRM\\DATA\\%1 は他のプログラムが読んでいます。"
                                                  "使っているプログラムを終了してから、もう一度ごわさんしてください。")
                                       .arg(QString::fromLatin1(database))))
            << boxes.shown().back().text.toStdString();
        testing::expectSameFiles(before, projectFiles(2));
    }
}

// A file rewritten after the backup with as many bytes, its modification time put back: the project is refused
// before anything of it is deleted.
TEST_F(ResetRunTest, ASameLengthRewriteWithItsTimePutBackRefusesTheProject)
{
    const QString floor = Heimen + "HEIMEN2DataFile00201";
    const QByteArray was = file(floor);
    ASSERT_FALSE(was.isEmpty());
    const QDateTime modified = QFileInfo(tree.host(floor)).lastModified();
    const auto rewrite = [&] {
        QByteArray other = was;
        other[0] = static_cast<char>(other[0] ^ 0x55);
        tree.writeFile(floor, other);
        QFile written(tree.host(floor));
        ASSERT_TRUE(written.open(QIODevice::ReadWrite));
        ASSERT_TRUE(written.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    expectUnattendedQuestionsOfProjectTwo();
    const auto before = projectFiles(2);
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"), MsgAnswer::Ok, rewrite);
    boxes.expectContaining(Summary);

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Refused, outcome.projects[0].end);
    EXPECT_EQ(modified, QFileInfo(tree.host(floor)).lastModified());
    const QStringList lines = boxes.shown().back().text.split(QLatin1Char('\r'));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("　　c:\\HEIMEN\\data\\HEIMEN2DataFile00201 はバックアップの後に書き換えられました。")))
        << boxes.shown().back().text.toStdString();
    auto after = projectFiles(2);
    EXPECT_NE(before.at(QStringLiteral("HEIMEN/DATA/HEIMEN2DataFile00201")),
        after.at(QStringLiteral("HEIMEN/DATA/HEIMEN2DataFile00201")));
    after[QStringLiteral("HEIMEN/DATA/HEIMEN2DataFile00201")]
        = before.at(QStringLiteral("HEIMEN/DATA/HEIMEN2DataFile00201"));
    testing::expectSameFiles(before, after);
}

// Without the mark every question of the project is asked, then the notices; an unattended run ends the
// program afterwards.
TEST_F(ResetRunTest, AnUnattendedRunAsksItsProjectAndEndsTheProgram)
{
    reset.handedOverNumber = 2;
    const QString line = QStringLiteral("\r消すなら　はい　をクリック　消さないときは　いいえ　をクリック");
    boxes.expect(QStringLiteral("( 2 ) 東町マンション建設工事 をごわさんします　よろしいですか？"), MsgAnswer::Yes);
    boxes.expect(QStringLiteral("木造データを消しますか？") + line, MsgAnswer::No);
    boxes.expectContaining(QStringLiteral("手書き読み取りのデータを消します。"));
    boxes.expect(QStringLiteral("削除が完了しました。"));
    boxes.expectContaining(QStringLiteral("の工事名を"), MsgAnswer::Yes);
    boxes.expect(QStringLiteral("東町マンション建設工事 をごわさんしました！"), MsgAnswer::Continue);

    const ResetRun::Outcome outcome = run();
    ASSERT_EQ(1u, outcome.projects.size());
    EXPECT_EQ(ProjectResult::End::Done, outcome.projects[0].end) << outcome.projects[0].reason.toStdString();
    EXPECT_TRUE(outcome.endsProgram);
    EXPECT_EQ(0, view.interactiveEnds);
    // The wooden answer No keeps the wooden databases, backed up all the same.
    EXPECT_TRUE(QFile::exists(tree.host(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoKoji002.mdb"))));
    EXPECT_TRUE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA002\\Mokbackup.001"))));
}

TEST_F(ResetRunTest, NoProjectSelectedSaysSoAndWritesNothing)
{
    const auto before = testing::driveContents(tree, QLatin1Char('c'));
    boxes.expect(QStringLiteral("工事番号が選択されていません。\r\n数字を入れたEnterキーを押してください"));
    const ResetRun::Outcome outcome = run();
    EXPECT_EQ(ResetRun::End::NothingSelected, outcome.end);
    EXPECT_EQ(1, view.numberBoxFocused);
    EXPECT_EQ(QStringLiteral("工事選択"), boxes.shown().back().title.value_or(QString()));
    testing::expectSameFiles(before, testing::driveContents(tree, QLatin1Char('c')));

    // Under the mark, No to the overall question keeps every flag and writes nothing.
    mark({ 1, 2 });
    view.marked = true;
    boxes.expect(Overall, MsgAnswer::No);
    EXPECT_EQ(ResetRun::End::NotConfirmed, run().end);
    EXPECT_EQ((std::vector<int> { 1, 2 }), flagged());
    EXPECT_TRUE(view.marked);
}

} // namespace
} // namespace krm::reset
