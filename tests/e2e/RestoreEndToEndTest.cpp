// QVRESTOR as a user runs it: a set of the sample office's project 2 on d:, restored by keys in an X server.

#include "backup/BackupRun.h"
#include "db/Database.h"
#include "fixtures/CrashedWriter.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "lha/Unlha.h"
#include "office/FamilyStartUp.h"
#include "office/FamilyState.h"
#include "platform/EventPump.h"
#include "platform/WinFs.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2e/WindowChecks.h"
#include "tests/restore/ProjectBackup.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <functional>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("データバックアップ");
const QString UntitledBox = QStringLiteral("^ $");
const QString ProgramBox = QStringLiteral("^QVRESTOR$");
const QString AnyBox = QStringLiteral("^(QVRESTOR| )$");

using RestoreEndToEndTest = EndToEndTest;

TEST_F(RestoreEndToEndTest, SetOnDriveDIsRestoredIntoAnotherProject)
{
    const QString name = testing::backUpToDriveD(2);
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);

    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    expectFrameInsideScreen(x, window);
    restoreByKeys(*program, window, QStringLiteral("2"), QStringLiteral("4"));
    x.answerBox(program->pid(), UntitledBox, { "Return" }, QStringLiteral("e2e-QVRESTOR-done"));
    x.screenshot(QString(), QStringLiteral("e2e-QVRESTOR-%1").arg(toString(server.windowManager())));
    endWithEsc(*program, window);
    testing::expectRestoredAs(tree, source, 4);
}

// The wooden project database of the set has no table 木造基本: the wooden files are placed as the set
// brought them, only the renumbering is reported, and the completion box follows.
TEST_F(RestoreEndToEndTest, AWoodenSetWithoutItsProjectTableIsRestoredAndTheCompletionBoxFollows)
{
    db::Database::open(tree.host(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoKoji002.mdb")))
        .execute(QStringLiteral("DROP TABLE 木造基本"));
    testing::backUpToDriveD(2);
    const QByteArray koji = tree.readFile(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoKoji002.mdb"));
    const QByteArray data = tree.readFile(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoData002.mdb"));

    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    restoreByKeys(*program, window, QStringLiteral("2"), QStringLiteral("4"));
    const QString renumbering = x.readAndAnswerBox(program->pid(), ProgramBox, { "Return" });
    EXPECT_TRUE(renumbering.contains(QStringLiteral("木造データは戻しましたが、工事番号を書き換えられませんでした。")))
        << renumbering.toStdString();
    EXPECT_TRUE(renumbering.contains(QStringLiteral("木造基本"))) << renumbering.toStdString();
    const QString shown = x.readAndAnswerBox(program->pid(), AnyBox, { "Return" });
    EXPECT_TRUE(shown.contains(QStringLiteral("このコンピュータの[ 004番 ]にリストアしました。")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("リストアできなかったデータがあります。"))) << shown.toStdString();
    endWithEsc(*program, window);
    EXPECT_EQ(koji, tree.readFile(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoKoji004.mdb")));
    EXPECT_EQ(data, tree.readFile(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoData004.mdb")));
}

// Sets listed from d:, the numbers typed, the drive list moved to c: and F1: after the medium question the
// program lists c:'s sets, which the user has not seen, and restores nothing; the next F1 restores from c:.
TEST_F(RestoreEndToEndTest, AfterADriveChangeF1ShowsTheNewListAndOnlyTheNextF1Restores)
{
    const QString name = testing::backUpToDriveD(2);
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);
    // d: holds the set of project 2; c: that of project 1 and a copy of project 2's.
    testing::backUpToDriveD(1);
    ASSERT_TRUE(QDir().mkpath(tree.host(QStringLiteral("c:\\krmback\\GENBA002"))));
    ASSERT_TRUE(QDir().rename(
        tree.host(QStringLiteral("d:\\krmback\\GENBA001")), tree.host(QStringLiteral("c:\\krmback")) + "/GENBA001"));
    const QDir setOnD(tree.host(QStringLiteral("d:\\krmback\\GENBA002")));
    for (const QString& file : setOnD.entryList(QDir::Files))
        ASSERT_TRUE(
            QFile::copy(setOnD.filePath(file), tree.host(QStringLiteral("c:\\krmback\\GENBA002")) + "/" + file));
    const auto before = driveContents(tree, QLatin1Char('c'));

    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    const qint64 pid = program->pid();
    // The drive list from c: to d:, Enter to the source box and the medium question; the numbers typed.
    x.keys(window, { "Down", "Return" });
    x.answerBox(pid, UntitledBox, { "y" });
    x.type(window, QStringLiteral("2"));
    x.keys(window, { "Return" });
    x.type(window, QStringLiteral("4"));
    // Left to the source box, Left to the drive list, Up from d: to c:, F1.
    x.keys(window, { "Left", "Left", "Up", "F1" });
    const QString question = x.readAndAnswerBox(pid, AnyBox, { "y" });
    EXPECT_TRUE(question.contains(QStringLiteral("[ c: ]からリストアします。"))) << question.toStdString();
    // No box follows: the run stopped on the list of c:.
    QThread::msleep(2000);
    EXPECT_TRUE(x.windows(pid, AnyBox).isEmpty());
    x.screenshot(window, QStringLiteral("e2e-QVRESTOR-new-list"));
    expectSameFiles(before, driveContents(tree, QLatin1Char('c')));

    x.keys(window, { "F1" });
    const QString shown = x.readAndAnswerBox(pid, UntitledBox, { "Return" });
    EXPECT_TRUE(shown.contains(QStringLiteral("このコンピュータの[ 004番 ]にリストアしました。")))
        << shown.toStdString();
    endWithEsc(*program, window);
    testing::expectRestoredAs(tree, source, 4);
}

TEST_F(RestoreEndToEndTest, DamagedVolumeIsReportedAndLeavesDriveCAsItWas)
{
    testing::backUpToDriveD(2);
    // Only the processing data stays in the set, and its volume is no database any more.
    for (const char* stem : { "Heibackup", "Mokbackup", "Hbackup", "KBbackup" })
        ASSERT_TRUE(
            winfs::removeMatching(QStringLiteral("d:\\krmback\\GENBA002\\%1.*").arg(QString::fromLatin1(stem))).ok());
    QByteArray volume = tree.readFile(QStringLiteral("d:\\krmback\\GENBA002\\kbackup.001"));
    volume.replace(0, 16, QByteArray(16, 'X'));
    tree.writeFile(QStringLiteral("d:\\krmback\\GENBA002\\kbackup.001"), volume);
    const auto before = driveContents(tree, QLatin1Char('c'));

    QString window;
    auto program = start(QStringLiteral("QVRESTOR"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    restoreByKeys(*program, window, QStringLiteral("2"), QStringLiteral("4"));
    // The kind's failure, then the final message naming it.
    x.answerBox(program->pid(), ProgramBox, { "Return" }, QStringLiteral("e2e-QVRESTOR-failure"));
    x.answerBox(program->pid(), ProgramBox, { "Return" });
    endWithEsc(*program, window);
    expectSameFiles(before, driveContents(tree, QLatin1Char('c')));
}

// What a medium or the office may hold that must not reach the restored project: each is refused, named in
// a box, and drive c: stays as it was.
TEST_F(RestoreEndToEndTest, HostileSetsAndDataPathsAreRefusedAndLeaveDriveCAsItWas)
{
    const QString set = QStringLiteral("d:\\krmback\\GENBA002");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool siteDataOnly; // the set keeps only the processing data, the kind the case spoils
        int boxes; // the program's boxes up to the end of the run
        const char* named; // part of their text
    };
    const Case cases[] = {
        { "a site database of another schema",
            [&] {
                const QString foreign = tree.host(set + QStringLiteral("\\kbackup.001"));
                QFile::remove(foreign);
                db::Database database = db::Database::create(foreign);
                database.execute(QStringLiteral("CREATE TABLE 住所録 (名前 TEXT)"));
                database.execute(QStringLiteral("INSERT INTO 住所録 VALUES ('x')"));
            },
            true, 2, "テーブル「" },
        { "a volume that is a link to another project's database",
            [&] {
                const QString volume = tree.host(set + QStringLiteral("\\kbackup.001"));
                QFile::remove(volume);
                ASSERT_TRUE(QFile::link(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB")), volume));
            },
            true, 2, "kbackup.001" },
        { "a target data path whose name goes on past the number",
            [&] {
                db::Database registry = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
                registry.execute(QStringLiteral("UPDATE 工事テーブル SET データパス = 'GENBA0021.MDB' WHERE 番号 = 4"));
            },
            false, 1, "データパスと工事番号が一致しません。\nGENBA0021.MDB" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::backUpToDriveD(2);
        if (c.siteDataOnly) {
            for (const char* stem : { "Heibackup", "Mokbackup", "Hbackup", "KBbackup" })
                ASSERT_TRUE(winfs::removeMatching(set + QStringLiteral("\\%1.*").arg(QString::fromLatin1(stem))).ok());
        }
        c.prepare();
        const auto before = driveContents(tree, QLatin1Char('c'));

        QString window;
        auto program = start(QStringLiteral("QVRESTOR"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        restoreByKeys(*program, window, QStringLiteral("2"), QStringLiteral("4"));
        QString shown;
        for (int i = 0; i < c.boxes; ++i)
            shown += x.readAndAnswerBox(program->pid(), AnyBox, { "Return" });
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.named))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("リストアしました"))) << shown.toStdString();
        endWithEsc(*program, window);
        expectSameFiles(before, driveContents(tree, QLatin1Char('c')));
        db::Database registry = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
        registry.execute(QStringLiteral("UPDATE 工事テーブル SET データパス = 'GENBA004.MDB' WHERE 番号 = 4"));
    }
}

// A journal left beside the target's place by a writer that crashed on another database is not rolled into
// the database the restore places.
TEST_F(RestoreEndToEndTest, AStaleJournalBesideTheTargetDoesNotReachTheRestoredDatabase)
{
    const QString name = testing::backUpToDriveD(2);
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);
    const QString other = tree.root() + QStringLiteral("/other.mdb");
    fixtures::buildSiteDatabase(other, {});
    fixtures::leaveCrashedWriter(other,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "INSERT INTO 加工テーブル (行NO) SELECT i FROM n"));
    const QString journal = tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA004.MDB-journal"));
    ASSERT_FALSE(QFile::exists(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA004.MDB"))));
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-journal"), journal));

    restoreAndExpectDone(2, 4);
    EXPECT_FALSE(QFile::exists(journal));
    testing::expectRestoredAs(tree, source, 4);
}

// Triggers planted in the registry, one that empties T_SD and one that never ends, do not run when the restore
// refills the target's row: the run ends with its message and T_SD is as it was.
TEST_F(RestoreEndToEndTest, TriggersPlantedInTheRegistryNeverRunInTheRefill)
{
    const QString name = testing::backUpToDriveD(2);
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);
    const auto grades = testing::plantRegistryTriggers(tree);
    ASSERT_FALSE(grades.empty());

    restoreAndExpectDone(2, 4);
    EXPECT_EQ(grades, testing::steelGrades(tree));
    testing::expectRestoredAs(tree, source, 4);
}

// A restore killed inside its stamp can leave the target's journal with its header zeroed, which the engine
// neither applies nor removes: the next restore removes it before it places the database, and stamps it.
TEST_F(RestoreEndToEndTest, AJournalAKilledStampLeftDoesNotStopTheNextStamp)
{
    const QString name = testing::backUpToDriveD(2);
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);
    const QString target = tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA004.MDB"));
    fixtures::buildSiteDatabase(target, { .rows = { { .rowNo = 1 } } });
    tree.writeFile(
        QStringLiteral("c:\\KRM\\DATA\\GENBA004.MDB-journal"), QByteArray(512, '\0') + QByteArray(4096, '\x5a'));

    restoreAndExpectDone(2, 4);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("-journal")));
    testing::expectRestoredAs(tree, source, 4);
    const db::QueryResult stamps = db::Database::open(target).query(
        QStringLiteral("SELECT count(*), count(受信工事番号), min(受信工事番号) FROM 加工テーブル"));
    ASSERT_GT(stamps.at(0, 0).integer(), 0);
    EXPECT_EQ(stamps.at(0, 0), stamps.at(0, 1));
    EXPECT_EQ(db::Value(2), stamps.at(0, 2));
}

// Project 2 backed up to floppies by QVBACKUP's keys, the medium changed at every prompt: each of its five
// kinds on a medium of its own; last week's set of it beside them. QVRESTOR is
// started with each of the five media in the drive in turn; each kind's prompt asks for its medium, which the
// user puts in before answering, and every kind is restored. In the last run the user first puts last week's
// processing medium in: the restore says it belongs to another backup and asks again.
TEST_F(RestoreEndToEndTest, AFloppySetIsRestoredWhicheverMediumIsInTheDriveAndAnotherSetsMediumIsAskedAgain)
{
    FamilyState state;
    testing::RecordingProcessLauncher launcher;
    {
        testing::ScriptedMessageBoxes quiet;
        FamilyStartUp startUp(state, quiet, launcher);
        ASSERT_TRUE(startUp.openRegistryDb());
    }
    const QString name
        = state.registry().query(QStringLiteral("SELECT 工事名 FROM 工事テーブル WHERE 番号 = 2")).at(0, 0).text();
    const QString shelf = tree.root() + QStringLiteral("/shelf%1");
    // Backs project 2 up to a: and puts the media on the shelf from `first` on.
    const auto backUpToFloppies = [&](int first) {
        testing::ActingMessageBoxes boxes;
        testing::FloppyMedia media(tree);
        boxes.beforeAnswer = [&media](const MessageBox& box) { media.onBox(box); };
        for (const char* kind :
            { "伏図データ [", "木造データ [", "ひろいデータ [", "加工帳データ [", "手書き加工帳データ [" }) {
            boxes.script.expectContaining(QString::fromUtf8(kind), MsgAnswer::Yes)
                .expectContaining(QStringLiteral("1個中1番目のメディアを入れて下さい"));
            if (QString::fromUtf8(kind) != QStringLiteral("木造データ ["))
                boxes.script.expectContaining(QStringLiteral("のバックアップできました。"));
        }
        boxes.script.expect(QStringLiteral("バックアップ完了"));
        NullEventPump pump;
        testing::SilentBackupView view;
        backup::BackupRun backup(state, testing::testServices(boxes, launcher), pump, view);
        EXPECT_EQ(backup::BackupRun::End::Completed, backup.run(QStringLiteral("2"), QStringLiteral("a:")).end);
        EXPECT_TRUE(boxes.script.allUsed());
        for (int n = 1; n <= 5; ++n)
            EXPECT_TRUE(QDir().rename(media.medium(n), shelf.arg(first + n - 1)));
    };
    // Last week's set on media 10 to 14: its processing medium is 13.
    backUpToFloppies(10);
    db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA002.MDB")))
        .execute(QStringLiteral("DELETE FROM 加工テーブル WHERE rowid % 2 = 0"));
    // This week's set on media 1 to 5, by QVBACKUP's keys: the user puts an empty medium in at every medium
    // prompt.
    {
        QString window;
        auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        const qint64 pid = program->pid();
        x.keys(window, { "BackSpace", "BackSpace", "BackSpace" });
        x.type(window, QStringLiteral("2"));
        // Left to the drive list, Up from c: to a:, Enter back to the number box, F1.
        x.keys(window, { "Left", "Up", "Return", "F1" });
        int media = 0;
        for (;;) {
            const QString box = x.waitForWindow(pid, QStringLiteral("^(QVBACKUP| )$"));
            ASSERT_FALSE(box.isEmpty());
            const QString text = x.boxText(box);
            if (text.contains(QStringLiteral("をバックアップします。"))) {
                x.answer(box, { "y" });
                continue;
            }
            if (text.contains(QStringLiteral("番目のメディアを入れて下さい"))) {
                if (media > 0) {
                    ASSERT_TRUE(QDir().rename(tree.driveRoot('a'), shelf.arg(media)));
                }
                ASSERT_TRUE(QDir().mkpath(tree.driveRoot('a')));
                ++media;
            }
            x.answer(box, { "Return" });
            if (text.contains(QStringLiteral("バックアップ完了")))
                break;
            EXPECT_FALSE(text.contains(QStringLiteral("できなかった"))) << text.toStdString();
        }
        endWithEsc(*program, window);
        ASSERT_EQ(5, media);
        ASSERT_TRUE(QDir().rename(tree.driveRoot('a'), shelf.arg(media)));
    }
    const testing::BackedUpProject source = testing::backedUpProject(tree, 2, name);

    int inserted = 0;
    const auto insert = [&](int n) {
        if (n == inserted)
            return;
        const QString drive = tree.driveRoot('a');
        if (inserted > 0) {
            ASSERT_TRUE(QDir().rename(drive, shelf.arg(inserted)));
        }
        ASSERT_TRUE(QDir().rename(shelf.arg(n), drive));
        inserted = n;
    };
    const std::pair<const char*, int> kindMedia[] = { { "の伏図データを [ ", 1 }, { "の木造データを [ ", 2 },
        { "のひろいデータを [ ", 3 }, { "手書き加工帳形状データを [ ", 5 }, { "加工帳データを [ ", 4 } };
    for (int first = 1; first <= 5; ++first) {
        SCOPED_TRACE(first);
        const bool otherSetFirst = first == 5;
        insert(first);
        QString window;
        auto program = start(QStringLiteral("QVRESTOR"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        const qint64 pid = program->pid();
        restoreByKeys(*program, window, QStringLiteral("2"), QStringLiteral("4"), QLatin1Char('a'));
        for (int kind = 0; kind < 5; ++kind) {
            // The kind's prompt: its medium goes in, then Yes.
            const QString prompt = x.waitForWindow(pid, UntitledBox);
            const QString text = x.boxText(prompt);
            int medium = 0;
            for (const auto& [leadIn, n] : kindMedia) {
                if (medium == 0 && text.contains(QString::fromUtf8(leadIn)))
                    medium = n;
            }
            ASSERT_NE(0, medium) << text.toStdString();
            insert(medium == 4 && otherSetFirst ? 13 : medium);
            x.answer(prompt, { "y" });
            // 1番目を入れてください
            x.answerBox(pid, ProgramBox, { "Return" });
            if (medium == 4 && otherSetFirst) {
                const QString box = x.waitForWindow(pid, ProgramBox);
                const QString again = x.boxText(box);
                EXPECT_TRUE(again.contains(QStringLiteral("加工帳データの1番目は別のバックアップのものです。")))
                    << again.toStdString();
                insert(4);
                x.answer(box, { "Return" });
            }
        }
        endRestore(*program, window, 4);
        testing::expectRestoredAs(tree, source, 4);
    }
}

} // namespace
} // namespace krm::e2e
