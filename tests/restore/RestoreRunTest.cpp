#include "restore/RestoreRun.h"
#include "backup/BackupRun.h"
#include "backupset/BackupSetFormat.h"
#include "backupset/ProjectRecordFile.h"
#include "family/DriveList.h"
#include "family/NumberBox.h"
#include "lha/Unlha.h"
#include "office/FamilyStartUp.h"
#include "platform/EventPump.h"
#include "platform/QuotedValue.h"
#include "platform/WinFs.h"
#include "restore/MediaScan.h"
#include "restore/RestoreWindow.h"
#include "restore/SourceList.h"
#include "restore/UnfinishedRestores.h"
#include "tests/backupset/BackupSetTestSupport.h"
#include "tests/restore/ProjectBackup.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/SampleOfficeCopy.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TempDriveTree.h"
#include "tests/support/TestServices.h"
#include "tests/support/WindowTestSupport.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace krm::restore {
namespace {

using testing::contentsOf;
using testing::expectRestoredAs;
using testing::expectSameApartFrom;
using testing::RecordingProcessLauncher;
using testing::ScriptedMessageBoxes;
using testing::TempDriveTree;

class RecordingRestoreView final : public RestoreRunView {
public:
    void showRestMessage(bool visible) override
    {
        restMessage = visible;
        if (visible)
            restMessageShown = true;
    }
    void focusExit() override { focus = QStringLiteral("cmdExit"); }
    void focusTarget() override { focus = QStringLiteral("txtKojNot"); }
    void refreshProjects() override { ++refreshes; }
    bool listSetsOf(const QString&) override { return true; }

    bool restMessage = false;
    bool restMessageShown = false;
    QString focus;
    int refreshes = 0;
};

// The whole registry row of a project, by column.
db::QueryResult projectRow(db::Database& registry, int number)
{
    return registry.query(QStringLiteral("SELECT * FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) });
}

class RestoreRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const sample::OfficeReport report = testing::copySampleOffice();
        ASSERT_EQ(sample::OfficeReport::Outcome::Made, report.outcome) << report.message.toStdString();
        FamilyStartUp startUp(state, boxes, launcher);
        ASSERT_TRUE(startUp.openRegistryDb());
        startUp.readSiteDbName();
        startUp.findSelectedProject();
        ASSERT_EQ(1, state.currentProjectNo);
    }

    // Backs project `number` up to d: with the backup program's own run.
    void backUp(int number)
    {
        ScriptedMessageBoxes backupBoxes;
        backupBoxes.expect(QStringLiteral("バックアップ完了"));
        testing::SilentBackupView backupView;
        backup::BackupRun backup(state, testing::testServices(backupBoxes, launcher), pump, backupView);
        ASSERT_EQ(backup::BackupRun::End::Completed, backup.run(QString::number(number), QStringLiteral("d:")).end);
    }

    // sourceRow: the listed row the source number came from (-1: typed).
    RestoreRun::Outcome restore(const QString& source, const QString& target, int sourceRow = -1)
    {
        SourceList list;
        const Result<int> scanned = scanBackupMedia(state.registry(), QStringLiteral("d:"), list);
        EXPECT_TRUE(scanned.ok()) << scanned.message().toStdString();
        RestoreRun run(state, testing::testServices(boxes, launcher), pump, view);
        RestoreRun::Outcome outcome = run.run(RestoreRequest { source, target, QStringLiteral("d:"), sourceRow }, list);
        EXPECT_FALSE(view.restMessage);
        return outcome;
    }

    QByteArray file(const QString& winPath) { return tree.readFile(winPath); }

    TempDriveTree tree;
    FamilyState state;
    ScriptedMessageBoxes boxes;
    RecordingProcessLauncher launcher;
    NullEventPump pump;
    RecordingRestoreView view;
};

TEST_F(RestoreRunTest, ProjectBackedUpIsRestoredIntoAnotherNumber)
{
    backUp(2);
    const db::QueryResult sourceRow = projectRow(state.registry(), 2);
    const db::QueryResult targetBefore = projectRow(state.registry(), 4);
    const QString sourceName = sourceRow.at(0, QStringLiteral("工事名")).text();
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, sourceName);

    boxes.expect(restoreSuccessText(sourceName, QStringLiteral("004")), MsgAnswer::Ok);
    const RestoreRun::Outcome outcome = restore(QStringLiteral("2"), QStringLiteral("4"));
    ASSERT_EQ(RestoreRun::End::Completed, outcome.end);
    ASSERT_EQ(5u, outcome.kinds.size());
    for (const auto& [kind, result] : outcome.kinds)
        EXPECT_EQ(RestoreOutcome::State::Placed, result.state)
            << toString(result.state) << " " << result.reason.toStdString();
    EXPECT_TRUE(view.restMessageShown);
    EXPECT_EQ(QStringLiteral("cmdExit"), view.focus);
    EXPECT_EQ(1, view.refreshes);
    EXPECT_TRUE(outcome.processingStamped);
    EXPECT_TRUE(outcome.registrationsStamped);

    expectRestoredAs(tree, source, 4);

    // The target's registry row holds the source's values, apart from its own number and data path.
    const db::QueryResult targetAfter = projectRow(state.registry(), 4);
    for (const QString& column : sourceRow.columnNames()) {
        SCOPED_TRACE(column.toStdString());
        const QStringList ownColumns
            = { "番号", "データパス", "Efu色右", "Efu色左", "職長番号", "現場番号", "転送先工事No", "予備" };
        if (ownColumns.contains(column)) {
            EXPECT_EQ(debugText(targetBefore.at(0, column)), debugText(targetAfter.at(0, column)));
            continue;
        }
        EXPECT_EQ(debugText(sourceRow.at(0, column)), debugText(targetAfter.at(0, column)));
    }
    // The source's own data is untouched.
    EXPECT_EQ(source.site.size(), contentsOf(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB"))).size());
}

// A name of 10,000 characters in the set's record (and so in the list) is quoted cut short in every box of the
// run: no box grows taller than the screen.
TEST_F(RestoreRunTest, ALongNameIsQuotedCutShortInTheBoxes)
{
    backUp(2);
    const QString record = QStringLiteral("d:\\krmback\\GENBA002\\kojfile.dat");
    ProjectRecord longName = *parseProjectRecord(file(record));
    const QString name = QString(10'000, QChar(u'名'));
    longName.row.setValue(field::Name, db::Value(name));
    tree.writeFile(record, *encodeProjectRecord(longName.row));
    EXPECT_EQ(QString(39, QChar(u'名')) + QChar(u'…'), quotedValue(name));
    EXPECT_EQ(QStringLiteral("東町"), quotedValue(QStringLiteral("東町")));

    boxes.expectContaining(QStringLiteral("リストアできなかったデータがあります。\r"));
    EXPECT_EQ(RestoreRun::End::Completed, restore(QStringLiteral("2"), QStringLiteral("4")).end);
    for (const MessageBox& box : boxes.shown()) {
        for (const QString& line : box.text.split(QLatin1Char('\r')))
            EXPECT_LE(line.size(), 120) << line.left(200).toStdString();
    }
}

// A set that a reset kept beside the project's current one restores from its own folder when the source number
// came from its row; a number typed takes the current set.
TEST_F(RestoreRunTest, AKeptSetRestoresFromItsOwnFolder)
{
    backUp(2);
    const QString name = projectRow(state.registry(), 2).at(0, QStringLiteral("工事名")).text();
    const testing::BackedUpProject earlier = testing::backedUpProject(tree, 2, name);
    ASSERT_TRUE(QDir().rename(tree.host(QStringLiteral("d:\\krmback\\GENBA002")),
        tree.host(QStringLiteral("d:\\krmback")) + QStringLiteral("/GENBA002.20261216-093000")));
    db::Database::open(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")))
        .execute(QStringLiteral("DELETE FROM 加工テーブル"));
    backUp(2);

    // The message names the set as the list does.
    boxes.expect(restoreSuccessText(QStringLiteral("〔26/12/16 09:30:00〕") + name, QStringLiteral("004")));
    ASSERT_EQ(RestoreRun::End::Completed, restore(QStringLiteral("2"), QStringLiteral("4"), 1).end);
    expectRestoredAs(tree, earlier, 4);
    boxes.expect(restoreSuccessText(name, QStringLiteral("005")), MsgAnswer::Ok);
    ASSERT_EQ(RestoreRun::End::Completed, restore(QStringLiteral("2"), QStringLiteral("5")).end);
    EXPECT_TRUE(db::Database::open(tree.host(QStringLiteral("\\KRM\\DATA\\GENBA005.MDB")))
                    .query(QStringLiteral("SELECT * FROM 加工テーブル"))
                    .isEmpty());
}

TEST_F(RestoreRunTest, DamagedProcessingVolumeLeavesTheTargetAsItWas)
{
    backUp(1);
    // Only the processing data stays in the set, and its volume is no database any more.
    for (const char* stem : { "Heibackup", "Mokbackup", "Hbackup", "KBbackup" })
        ASSERT_TRUE(
            winfs::removeMatching(QStringLiteral("d:\\krmback\\GENBA001\\%1.*").arg(QString::fromLatin1(stem))).ok());
    QByteArray volume = file(QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001"));
    volume.replace(0, 16, QByteArray(16, 'X'));
    tree.writeFile(QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001"), volume);

    const QByteArray siteBefore = file(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB"));
    const db::QueryResult rowBefore = projectRow(state.registry(), 2);
    boxes.expectContaining(QStringLiteral("加工帳データはリストアされていません"))
        .expect(QStringLiteral("リストアできなかったデータがあります。\r加工帳データ"));
    const RestoreRun::Outcome outcome = restore(QStringLiteral("1"), QStringLiteral("2"));
    ASSERT_EQ(1u, outcome.kinds.size());
    EXPECT_EQ(RestoreOutcome::State::Failed, outcome.kinds.front().second.state);
    EXPECT_FALSE(outcome.processingStamped);
    EXPECT_EQ(0, outcome.refills);
    EXPECT_EQ(siteBefore, file(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")));
    const db::QueryResult rowAfter = projectRow(state.registry(), 2);
    for (int column = 0; column < rowBefore.columnCount(); ++column)
        EXPECT_EQ(debugText(rowBefore.at(0, column)), debugText(rowAfter.at(0, column)))
            << rowBefore.columnNames().at(column).toStdString();
    EXPECT_FALSE(boxes.shown().back().title.has_value());
}

TEST_F(RestoreRunTest, RefusesWhatCannotBeRestoredBeforeTouchingAnything)
{
    backUp(2);
    const QByteArray siteBefore = file(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB"));
    struct Case {
        const char* what;
        QString source;
        QString target;
        QString message;
        QString focus;
    };
    const Case cases[] = {
        { "letters in the source box", QStringLiteral("a2"), QStringLiteral("3"),
            QStringLiteral("リストア元工事ＮＯを１～３桁の数字で入力して下さい。"), QStringLiteral("cmdExit") },
        { "empty source box", QString(), QStringLiteral("3"),
            QStringLiteral("リストア元工事ＮＯを１～３桁の数字で入力して下さい。"), QStringLiteral("cmdExit") },
        { "source not listed", QStringLiteral("5"), QStringLiteral("3"),
            QStringLiteral("リストア元工事ＮＯ 5 はリストにありません。"), QStringLiteral("cmdExit") },
        { "empty target box", QStringLiteral("2"), QString(),
            QStringLiteral("リストア先工事ＮＯを１～３桁の数字で入力して下さい。"), QStringLiteral("txtKojNot") },
        { "the selected project", QStringLiteral("2"), QStringLiteral("001"),
            QStringLiteral("現在選択中の現場にデータを戻すことは出来ません\r　　\r他の現場番号を入力するか、メニューに"
                           "戻って現場を変更してください"),
            QStringLiteral("txtKojNot") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.expect(c.message);
        const RestoreRun::Outcome outcome = restore(c.source, c.target);
        EXPECT_EQ(RestoreRun::End::Refused, outcome.end);
        EXPECT_TRUE(outcome.kinds.empty());
        EXPECT_EQ(c.focus, view.focus);
        EXPECT_FALSE(boxes.shown().back().title.has_value());
    }

    // A target data path that is no plain site file name.
    state.registry().execute(QStringLiteral("UPDATE 工事テーブル SET データパス = ? WHERE 番号 = 3"),
        { db::Value(QStringLiteral("..\\BEXLIN.MDB")) });
    boxes.expect(QStringLiteral("データパスが正しくありません。\r..\\BEXLIN.MDB"));
    EXPECT_EQ(RestoreRun::End::Refused, restore(QStringLiteral("2"), QStringLiteral("3")).end);

    // A target data path whose characters 6 to 8 name another project's files.
    state.registry().execute(QStringLiteral("UPDATE 工事テーブル SET データパス = ? WHERE 番号 = 3"),
        { db::Value(QStringLiteral("GENBA0021.MDB")) });
    boxes.expect(QStringLiteral("データパスと工事番号が一致しません。\rGENBA0021.MDB"));
    EXPECT_EQ(RestoreRun::End::Refused, restore(QStringLiteral("2"), QStringLiteral("3")).end);
    EXPECT_EQ(siteBefore, file(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")));

    // A set whose record is another project's.
    ProjectRow other;
    other.setValue(field::Number, db::Value(7));
    tree.writeFile(QStringLiteral("d:\\krmback\\GENBA002\\kojfile.dat"), *encodeProjectRecord(other));
    boxes.expect(QStringLiteral("リストア元のデータが正しくありません。"));
    SourceList listed;
    ASSERT_TRUE(listed.append(2, QStringLiteral("東町")));
    RestoreRun run(state, testing::testServices(boxes, launcher), pump, view);
    const RestoreRun::Outcome wrongRecord
        = run.run(RestoreRequest { QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("d:") }, listed);
    EXPECT_EQ(RestoreRun::End::Refused, wrongRecord.end);
    EXPECT_TRUE(wrongRecord.kinds.empty());
    EXPECT_FALSE(tree.exists(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN3D005.MDB")));

    // A target number without a row ends silently.
    EXPECT_EQ(RestoreRun::End::NoTarget,
        run.run(RestoreRequest { QStringLiteral("2"), QStringLiteral("999"), QStringLiteral("d:") }, listed).end);
    EXPECT_EQ(siteBefore, file(QStringLiteral("\\KRM\\DATA\\GENBA002.MDB")));
}

// Without processing data the run ends without a stamp, and with no message unless the refill lost something.
TEST_F(RestoreRunTest, SetWithoutProcessingDataEndsWithoutStampOrMessage)
{
    backUp(2);
    ASSERT_TRUE(winfs::removeMatching(QStringLiteral("d:\\krmback\\GENBA002\\kbackup.*")).ok());
    const RestoreRun::Outcome outcome = restore(QStringLiteral("2"), QStringLiteral("4"));
    EXPECT_EQ(RestoreRun::End::NoProcessingData, outcome.end);
    EXPECT_EQ(3u, outcome.kinds.size()); // floor plan, wooden, takeoff
    EXPECT_EQ(1, outcome.refills); // once, after the three were placed
    EXPECT_FALSE(outcome.processingStamped);
    EXPECT_FALSE(outcome.registrationsStamped);
    EXPECT_EQ(1, view.refreshes); // the grid shows the refilled row
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(tree.exists(QStringLiteral("\\KRM\\DATA\\Hiroi004.MDB")));
    EXPECT_FALSE(tree.exists(QStringLiteral("\\KRM\\DATA\\GENBA004.MDB")));

    // A refill that lost something is told.
    state.registry().execute(QStringLiteral("PRAGMA query_only = 1"));
    boxes.expectContaining(
        QStringLiteral("リストアできなかったデータがあります。\r工事情報: 工事テーブルに書き込めません"));
    const RestoreRun::Outcome locked = restore(QStringLiteral("2"), QStringLiteral("5"));
    state.registry().execute(QStringLiteral("PRAGMA query_only = 0"));
    EXPECT_EQ(RestoreRun::End::NoProcessingData, locked.end);
    EXPECT_FALSE(locked.problems.isEmpty());
    EXPECT_TRUE(boxes.allUsed());
}

TEST_F(RestoreRunTest, F1InTheWindowRestoresTheChosenSet)
{
    backUp(2);
    RestoreWindow window(testing::testServices(boxes, launcher, [] { return std::make_unique<NullEventPump>(); }));
    ASSERT_TRUE(window.startUp());
    testing::showAndActivate(&window);
    boxes.expect(
        QStringLiteral("[ d: ]からリストアします。\rデータが入っているメディアを d: ドライブにセットして下さい。"),
        MsgAnswer::Yes);
    window.driveList()->setDrive(QStringLiteral("d:"));
    window.driveList()->setFocus();
    testing::pressKey(Qt::Key_Return); // to the source box: the medium question and the scan
    QApplication::processEvents(); // the window takes the activation back from the wait window
    testing::typeText(QStringLiteral("2"));
    testing::pressKey(Qt::Key_Return); // to the target box
    ASSERT_EQ(window.targetBox(), QApplication::focusWidget());
    testing::typeText(QStringLiteral("4"));
    boxes.expectContaining(QStringLiteral("このコンピュータの[ 004番 ]にリストアしました。"), MsgAnswer::Ok);
    testing::pressKey(Qt::Key_F1);
    EXPECT_EQ(RestoreRun::End::Completed, window.lastRun().end);
    EXPECT_FALSE(window.isRestMessageVisible());
    EXPECT_FALSE(window.isRunning());
    EXPECT_EQ(file(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN3D002.MDB")),
        file(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN3D004.MDB")));
}

// A refill or a stamp that loses something is a failure of the final message, never the success text.
TEST_F(RestoreRunTest, ARefillOrStampThatLosesSomethingIsNamedInTheFinalMessage)
{
    backUp(2);
    const QString record = QStringLiteral("d:\\krmback\\GENBA002\\kojfile.dat");
    const QByteArray backedUp = file(record);
    ProjectRecord longName = *parseProjectRecord(backedUp);
    longName.row.setValue(field::Name, db::Value(QString(45, QChar(u'名'))));
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QStringList lines; // beginnings of the lines after the first
    };
    const Case cases[] = {
        { "a registry that cannot be written",
            [this] { state.registry().execute(QStringLiteral("PRAGMA query_only = 1")); },
            { QStringLiteral("工事情報: 工事テーブルに書き込めません") } },
        { "a 工事名 longer than its column and than the stamp's",
            [&] { tree.writeFile(record, *encodeProjectRecord(longName.row)); },
            // The staged copies are stamped before they are placed and the row refilled.
            { QStringLiteral("受信の記録: 加工テーブル: "), QStringLiteral("受信の記録: 登録名: "),
                QStringLiteral("工事情報: 工事名: ") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.writeFile(record, backedUp);
        c.prepare();
        boxes.expectContaining(QStringLiteral("リストアできなかったデータがあります。\r"));
        const RestoreRun::Outcome outcome = restore(QStringLiteral("2"), QStringLiteral("4"));
        state.registry().execute(QStringLiteral("PRAGMA query_only = 0"));
        EXPECT_EQ(RestoreRun::End::Completed, outcome.end);
        for (const auto& [kind, result] : outcome.kinds)
            EXPECT_EQ(RestoreOutcome::State::Placed, result.state) << result.reason.toStdString();
        const QStringList shown = boxes.shown().back().text.split(QLatin1Char('\r'));
        ASSERT_EQ(c.lines.size() + 1, shown.size()) << boxes.shown().back().text.toStdString();
        for (int i = 0; i < c.lines.size(); ++i)
            EXPECT_TRUE(shown.at(i + 1).startsWith(c.lines.at(i))) << shown.at(i + 1).toStdString();
    }
}

// On the floppy drive the medium may be changed between the kinds: the record is checked once the first kind's
// medium is in, and the refill after the placing takes that record, never one of another project read later.
TEST_F(RestoreRunTest, OnTheFloppyDriveTheRecordCheckedBeforeTheFirstKindIsTheOneRefilled)
{
    backUp(2);
    // The set of project 2 on a:, and a medium of project 3 that the user puts in after the takeoff data.
    QDir().rename(tree.host(QStringLiteral("d:\\krmback")), tree.driveRoot('a') + QStringLiteral("/krmback"));
    ProjectRow other = parseProjectRecord(file(QStringLiteral("a:\\krmback\\GENBA002\\kojfile.dat")))->row;
    other.setValue(field::Number, db::Value(3));
    other.setValue(field::Name, db::Value(QStringLiteral("別の工事")));
    const db::QueryResult before = projectRow(state.registry(), 4);
    testing::ActingMessageBoxes acting;
    bool changed = false;
    acting.beforeAnswer = [&](const MessageBox& box) {
        if (box.text.contains(QStringLiteral("加工帳データを [ "))) {
            tree.writeFile(QStringLiteral("a:\\krmback\\GENBA002\\kojfile.dat"), *encodeProjectRecord(other));
            changed = true;
        }
    };
    acting.script.expectContaining(QStringLiteral("の伏図データを [ 004.MDB ]"), MsgAnswer::No)
        .expectContaining(QStringLiteral("の木造データを [ 004.MDB ]"), MsgAnswer::No)
        .expectContaining(QStringLiteral("のひろいデータを [ Hiroi004.MDB ]"), MsgAnswer::Yes)
        .expect(QStringLiteral("1番目を入れてください"))
        .expectContaining(QStringLiteral("加工帳データを [ GENBA004.MDB ]"), MsgAnswer::Yes)
        .expect(QStringLiteral("1番目を入れてください"))
        .expectContaining(QStringLiteral("手書き加工帳形状データを [ GENBA004.MDB ]"), MsgAnswer::No)
        .expect(
            QStringLiteral("リストアできなかったデータがあります。\r伏図データ\r木造データ\r手書き加工帳形状データ"));
    SourceList list;
    ASSERT_TRUE(list.append(2, QStringLiteral("東町")));
    RestoreRun run(state, testing::testServices(acting, launcher), pump, view);
    const RestoreRun::Outcome outcome
        = run.run(RestoreRequest { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("a:") }, list);
    EXPECT_TRUE(changed);
    EXPECT_EQ(RestoreRun::End::Completed, outcome.end);
    EXPECT_EQ(1, outcome.refills);
    EXPECT_TRUE(acting.script.allUsed());
    // Refilled from project 2's record, never from project 3's.
    const db::QueryResult after = projectRow(state.registry(), 4);
    EXPECT_NE(db::Value(QStringLiteral("別の工事")), after.at(0, QStringLiteral("工事名")));
    EXPECT_NE(before.at(0, QStringLiteral("工事名")), after.at(0, QStringLiteral("工事名")));
    const db::QueryResult stamps = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA004.MDB")))
                                       .query(QStringLiteral("SELECT DISTINCT 受信工事番号 FROM 加工テーブル"));
    ASSERT_EQ(1, stamps.rowCount());
    EXPECT_EQ(db::Value(2), stamps.at(0, 0));
}

// A restore stopped among its placings leaves project 4 marked: the next start names it, and the next restore of
// it takes the mark away; the mark of another project stays until that one is restored. A mark that cannot be
// written places nothing.
TEST_F(RestoreRunTest, AStoppedRestoreIsNamedAtTheNextStartUntilARestoreOfItCompletes)
{
    backUp(2);
    // As a killed run leaves them: projects 4 and 5 marked.
    ASSERT_TRUE(markUnfinished({ 4, QStringLiteral("GENBA004.MDB"), QStringLiteral("d:\\krmback\\GENBA002\\") }).ok());
    ASSERT_TRUE(markUnfinished({ 5, QStringLiteral("GENBA005.MDB"), QStringLiteral("d:\\krmback\\GENBA002\\") }).ok());
    ASSERT_TRUE(markUnfinished({ 4, QStringLiteral("GENBA004.MDB"), QStringLiteral("d:\\krmback\\GENBA002\\") }).ok());
    EXPECT_EQ(2u, unfinishedRestores().size());
    {
        ScriptedMessageBoxes startBoxes;
        startBoxes.expect(QStringLiteral("前回のリストアは途中で止まりました。\r"
                                         "次の工事のデータは、一部だけがリストアされたままです。\r"
                                         "  工事番号 005（GENBA005.MDB）  リストア元 d:\\krmback\\GENBA002\\\r"
                                         "  工事番号 004（GENBA004.MDB）  リストア元 d:\\krmback\\GENBA002\\\r"
                                         "もう一度リストアして下さい。"));
        RestoreWindow window(testing::testServices(startBoxes, launcher));
        ASSERT_TRUE(window.startUp());
        EXPECT_TRUE(startBoxes.allUsed());
    }

    boxes.expectContaining(QStringLiteral("このコンピュータの[ 004番 ]にリストアしました。"));
    EXPECT_EQ(RestoreRun::End::Completed, restore(QStringLiteral("2"), QStringLiteral("4")).end);
    const std::vector<UnfinishedRestore> left = unfinishedRestores();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(5, left.front().number);

    // A kind cancelled or failed leaves the project part old, part restored: the mark of the earlier run that
    // stopped stays (project 5), and so does the run's own (project 4).
    const QString handDrawnInformation = QStringLiteral("d:\\krmback\\GENBA002\\KBbackup.inf");
    const QByteArray information = file(handDrawnInformation);
    tree.writeFile(handDrawnInformation, QByteArray(backupset::MaxInformationFileBytes + 1, 'x'));
    boxes.expectContaining(QStringLiteral("が見つかりません。強行しますか？"), MsgAnswer::No)
        .expect(QStringLiteral("リストアできなかったデータがあります。\r手書き加工帳形状データ"));
    const RestoreRun::Outcome cancelled = restore(QStringLiteral("2"), QStringLiteral("5"));
    ASSERT_EQ(5u, cancelled.kinds.size());
    EXPECT_EQ(RestoreOutcome::State::Cancelled, cancelled.kinds.back().second.state);
    tree.writeFile(handDrawnInformation, information);
    const QString processingVolume = QStringLiteral("d:\\krmback\\GENBA002\\kbackup.001");
    const QByteArray volume = file(processingVolume);
    tree.writeFile(processingVolume, QByteArray(volume.size(), 'X'));
    boxes.expectContaining(QStringLiteral("加工帳データはリストアされていません"))
        .expect(QStringLiteral("リストアできなかったデータがあります。\r加工帳データ"));
    const RestoreRun::Outcome failed = restore(QStringLiteral("2"), QStringLiteral("4"));
    ASSERT_EQ(5u, failed.kinds.size());
    EXPECT_EQ(RestoreOutcome::State::Failed, failed.kinds.at(3).second.state);
    EXPECT_EQ(RestoreOutcome::State::Placed, failed.kinds.at(0).second.state);
    tree.writeFile(processingVolume, volume);
    std::vector<qint64> marked;
    for (const UnfinishedRestore& mark : unfinishedRestores())
        marked.push_back(mark.number);
    EXPECT_EQ((std::vector<qint64> { 5, 4 }), marked);
    ASSERT_TRUE(clearUnfinished(4).ok());

    // The mark's place is taken by a folder: the run stops before anything of project 4 is replaced.
    ASSERT_TRUE(clearUnfinished(5).ok());
    EXPECT_FALSE(tree.exists(QStringLiteral("c:\\KRM\\DATA\\QVRESTOR.UNF")));
    tree.makeFolder(QStringLiteral("c:\\KRM\\DATA\\QVRESTOR.UNF"));
    const auto before = testing::snapshot(tree);
    boxes.expectContaining(QStringLiteral("リストアを中止します。\r"))
        .expectContaining(QStringLiteral("リストアできなかったデータがあります。"));
    const RestoreRun::Outcome refused = restore(QStringLiteral("2"), QStringLiteral("4"));
    ASSERT_FALSE(refused.kinds.empty());
    for (const auto& [kind, result] : refused.kinds)
        EXPECT_EQ(RestoreOutcome::State::Failed, result.state) << restoreKindName(kind).toStdString();
    const auto after = testing::snapshot(tree);
    for (const auto& [path, digest] : after) {
        if (path.contains(QStringLiteral("004"))) {
            EXPECT_EQ(before.contains(path) ? before.at(path) : std::string(), digest) << path.toStdString();
        }
    }
    EXPECT_TRUE(boxes.allUsed());
}

// A floppy backup of project 2, the medium changed at every medium prompt: each of its five kinds on a medium
// of its own. Whichever medium is in the drive when the restore begins, each kind's prompt asks for its
// medium before the kind is looked for: every kind is restored, or the final message names each kind that was
// not.
TEST_F(RestoreRunTest, AFloppySetRestoresEveryKindWhicheverMediumIsInTheDrive)
{
    const QString name = projectRow(state.registry(), 2).at(0, QStringLiteral("工事名")).text();
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);
    {
        testing::ActingMessageBoxes backupBoxes;
        testing::FloppyMedia media(tree);
        backupBoxes.beforeAnswer = [&media](const MessageBox& box) { media.onBox(box); };
        const QString medium = QStringLiteral("1個中1番目のメディアを入れて下さい");
        backupBoxes.script.expectContaining(QStringLiteral("伏図データ [ 002.MDB ]"), MsgAnswer::Yes)
            .expectContaining(medium)
            .expect(QStringLiteral("伏図データのバックアップできました。"))
            .expectContaining(QStringLiteral("木造データ [ 002.MDB ]"), MsgAnswer::Yes)
            .expectContaining(medium)
            .expectContaining(QStringLiteral("ひろいデータ [ Hiroi002.MDB ]"), MsgAnswer::Yes)
            .expectContaining(medium)
            .expect(QStringLiteral("ひろいデータのバックアップできました。"))
            .expectContaining(QStringLiteral("加工帳データ [ GENBA002.MDB ]"), MsgAnswer::Yes)
            .expectContaining(medium)
            .expect(QStringLiteral("加工帳のバックアップできました。"))
            .expectContaining(QStringLiteral("手書き加工帳データ [ GENBA002.MDB ]"), MsgAnswer::Yes)
            .expectContaining(medium)
            .expect(QStringLiteral("手書き加工帳のバックアップできました。"))
            .expect(QStringLiteral("バックアップ完了"));
        testing::SilentBackupView backupView;
        backup::BackupRun backup(state, testing::testServices(backupBoxes, launcher), pump, backupView);
        ASSERT_EQ(backup::BackupRun::End::Completed, backup.run(QStringLiteral("2"), QStringLiteral("a:")).end);
        ASSERT_TRUE(backupBoxes.script.allUsed());
        ASSERT_EQ(5, media.inserted());
        for (int n = 1; n <= 5; ++n)
            ASSERT_TRUE(QDir().rename(media.medium(n), testing::FloppyShelf(tree).place(n)));
    }
    // The media in the order the restore asks for them.
    const std::pair<QString, int> kindMedia[] = {
        { QStringLiteral("の伏図データを [ "), 1 },
        { QStringLiteral("の木造データを [ "), 2 },
        { QStringLiteral("のひろいデータを [ "), 3 },
        { QStringLiteral("加工帳データを [ "), 4 },
        { QStringLiteral("手書き加工帳形状データを [ "), 5 },
    };
    struct Case {
        const char* name;
        int first; // the medium in the drive when the run begins
        BackupKind declined; // the user answers No at this kind's prompt (Processing: none declined)
        // This kind's prompt is answered Yes first with the floor-plan medium in the drive (Processing: none).
        BackupKind floorPlanMediumFor;
        QString finalText; // empty: the success text
    };
    const QString none;
    std::vector<Case> cases;
    for (int first = 1; first <= 5; ++first)
        cases.push_back(
            { "every kind, begun with another medium", first, BackupKind::Processing, BackupKind::Processing, none });
    cases.push_back({ "the wooden medium said not to be there", 1, BackupKind::Wooden, BackupKind::Processing,
        QStringLiteral("リストアできなかったデータがあります。\r木造データ") });
    cases.push_back(
        { "the floor-plan medium left in for the wooden data", 1, BackupKind::Processing, BackupKind::Wooden, none });
    // The floor-plan set counts for the takeoff data on a hard disk only.
    cases.push_back(
        { "the floor-plan medium put in for the takeoff data", 1, BackupKind::Processing, BackupKind::Takeoff, none });
    testing::FloppyShelf shelf(tree);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.first));
        shelf.insert(c.first);
        testing::ActingMessageBoxes acting;
        acting.beforeAnswer = [&](const MessageBox& box) {
            const QString wrongFor = backupKindInfo(c.floorPlanMediumFor).restoreLeadIn;
            for (const auto& [leadIn, medium] : kindMedia) {
                if (!box.text.contains(leadIn))
                    continue;
                const bool wrongFirst = c.floorPlanMediumFor != BackupKind::Processing && leadIn == wrongFor
                    && !box.text.contains(QStringLiteral("ありません"));
                shelf.insert(wrongFirst ? 1 : medium);
            }
        };
        for (const auto& [leadIn, medium] : kindMedia) {
            const bool declined
                = leadIn == backupKindInfo(c.declined).restoreLeadIn && c.declined != BackupKind::Processing;
            if (c.floorPlanMediumFor != BackupKind::Processing
                && leadIn == backupKindInfo(c.floorPlanMediumFor).restoreLeadIn) {
                acting.script.expectContaining(leadIn, MsgAnswer::Yes)
                    .expectContaining(QStringLiteral("a: ドライブのメディアに%1がありません。\r")
                                          .arg(restoreKindName(c.floorPlanMediumFor))
                            + name + leadIn,
                        MsgAnswer::Yes);
            } else {
                acting.script.expectContaining(leadIn, declined ? MsgAnswer::No : MsgAnswer::Yes);
            }
            if (!declined)
                acting.script.expect(QStringLiteral("1番目を入れてください"));
        }
        if (c.finalText.isEmpty())
            acting.script.expect(restoreSuccessText(name, QStringLiteral("004")));
        else
            acting.script.expect(c.finalText);
        SourceList list;
        ASSERT_TRUE(list.append(2, name));
        RestoreRun run(state, testing::testServices(acting, launcher), pump, view);
        const RestoreRun::Outcome outcome
            = run.run(RestoreRequest { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("a:") }, list);
        EXPECT_EQ(RestoreRun::End::Completed, outcome.end);
        EXPECT_TRUE(acting.script.allUsed());
        for (const auto& [kind, result] : outcome.kinds)
            EXPECT_EQ(RestoreOutcome::State::Placed, result.state) << result.reason.toStdString();
        if (c.finalText.isEmpty()) {
            EXPECT_EQ(5u, outcome.kinds.size());
            testing::expectRestoredAs(tree, source, 4);
        }
    }
}

// A floppy run that the user tells the processing data is not there ends without a stamp, and names every
// kind that was not restored.
TEST_F(RestoreRunTest, AFloppyRunWithoutItsProcessingMediumNamesWhatWasNotRestored)
{
    backUp(2);
    QDir().rename(tree.host(QStringLiteral("d:\\krmback")), tree.driveRoot('a') + QStringLiteral("/krmback"));
    testing::ActingMessageBoxes acting;
    acting.script.expectContaining(QStringLiteral("の伏図データを [ 004.MDB ]"), MsgAnswer::Yes)
        .expect(QStringLiteral("1番目を入れてください"))
        .expectContaining(QStringLiteral("の木造データを [ 004.MDB ]"), MsgAnswer::No)
        .expectContaining(QStringLiteral("のひろいデータを [ Hiroi004.MDB ]"), MsgAnswer::No)
        .expectContaining(QStringLiteral("加工帳データを [ GENBA004.MDB ]"), MsgAnswer::No)
        .expect(QStringLiteral("リストアできなかったデータがあります。\r木造データ\rひろいデータ\r加工帳データ\r"
                               "手書き加工帳形状データ"));
    SourceList list;
    ASSERT_TRUE(list.append(2, QStringLiteral("東町")));
    RestoreRun run(state, testing::testServices(acting, launcher), pump, view);
    const RestoreRun::Outcome outcome
        = run.run(RestoreRequest { QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("a:") }, list);
    EXPECT_EQ(RestoreRun::End::NoProcessingData, outcome.end);
    EXPECT_TRUE(acting.script.allUsed());
    EXPECT_FALSE(outcome.processingStamped);
    EXPECT_TRUE(tree.exists(QStringLiteral("\\HEIMEN\\DATA\\HEIMEN3D004.MDB")));
}

} // namespace
} // namespace krm::restore
