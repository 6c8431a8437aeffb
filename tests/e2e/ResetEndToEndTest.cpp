// QVgoasan as a user runs it: started in an X server on the sample office, two projects marked by number and
// Enter, then Esc; a whole reset of two projects by keys, whose sets QVRESTOR then restores into other numbers;
// a second reset of a project, which keeps the first set beside the new one, both listed by QVRESTOR; a second
// reset killed right after the first set took its kept name; the set on the medium before the first deletion;
// another program's write while the run waits after the backup; a reset refused because another program is
// writing the site database, or reading the site or takeoff database; a registry row edited while the reset
// waits; the resets after one killed part-way and of an emptied project, which leave the set with the
// project's data current; and a backup to c: over a reset's set, which keeps it aside.

#include "db/Database.h"
#include "platform/Cp932.h"
#include "platform/SettingsStore.h"
#include "platform/WinFs.h"
#include "platform/WorkNames.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2e/WindowChecks.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/DatabaseWriter.h"
#include "tests/support/ScopedEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <map>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("データごわさん");
// The run's boxes: questions and notices without a title, the hand-drawn folder's two and the program's own.
const QString RunBox = QStringLiteral("^(QVgoasan| |削除確認|削除完了)$");

class ResetEndToEndTest : public EndToEndTest {
protected:
    std::vector<qint64> flagged() const
    {
        db::Database registry = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
        const db::QueryResult rows
            = registry.query(QStringLiteral("SELECT 番号 FROM 工事テーブル WHERE 予備 = 1 ORDER BY 番号"));
        std::vector<qint64> numbers;
        for (const auto& row : rows.rows())
            numbers.push_back(row.at(0).integer());
        return numbers;
    }

    QString nameOf(int number) const
    {
        db::Database registry = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
        return registry.query(QStringLiteral("SELECT 工事名 FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) })
            .at(0, 0)
            .text();
    }

    // 工事名, 長い工事名 and 取引先コード of the project's row, joined by "|".
    QString rowOf(int number) const
    {
        db::Database registry = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
        return registry
            .query(QStringLiteral(
                       "SELECT 工事名 || '|' || 長い工事名 || '|' || 取引先コード FROM 工事テーブル WHERE 番号 = ?"),
                { db::Value(number) })
            .at(0, 0)
            .text();
    }

    bool exists(const QString& winPath) const { return QFile::exists(tree.host(winPath)); }

    // In the main window: the projects marked by number and Enter, then F1.
    void markAndRun(const QString& window, const QStringList& numbers)
    {
        x.keys(window, { "BackSpace", "BackSpace", "BackSpace" });
        for (int i = 0; i < numbers.size(); ++i) {
            if (i > 0)
                x.keys(window, { "shift+Tab" });
            x.type(window, numbers[i]);
            x.keys(window, { "Return" });
        }
        x.keys(window, { "F1" });
    }

    // The files of a set folder in c:\krmback by their names, with their digests.
    std::map<QString, QByteArray> setFiles(const QString& folder) const
    {
        const QString prefix = QStringLiteral("krmback/") + folder + QLatin1Char('/');
        std::map<QString, QByteArray> files;
        for (const auto& [path, digest] : driveContents(tree, QLatin1Char('c'))) {
            if (path.startsWith(prefix))
                files[path.mid(prefix.size())] = digest;
        }
        return files;
    }

    // What the boxes of a run said, and how many projects it reported done.
    struct RunBoxes {
        QStringList texts;
        int done = 0;
        bool summary = false;
    };

    // Answers each box of the run by what it says: Yes to every question but the wooden one, whose answer
    // is given per project; any key to the notices. Ends after the done notice of the last project, or
    // with the summary of failures. atBox runs while a box waits, before it is answered.
    RunBoxes answerRun(
        qint64 pid, const std::map<int, bool>& deleteWooden, const std::function<void(const QString& text)>& atBox = {})
    {
        RunBoxes run;
        int project = 0;
        for (int i = 0; i < 30 && run.done < static_cast<int>(deleteWooden.size()) && !run.summary; ++i) {
            const QString box = x.waitForWindow(pid, RunBox);
            if (box.isEmpty())
                break;
            const QString text = x.boxText(box);
            run.texts << text;
            if (atBox)
                atBox(text);
            QStringList answer = { QStringLiteral("Return") };
            for (const auto& [number, wooden] : deleteWooden) {
                if (text.contains(QStringLiteral("( %1 ) ").arg(number)))
                    project = number;
            }
            if (text.contains(QStringLiteral("木造データを消しますか？")))
                answer = { deleteWooden.at(project) ? QStringLiteral("y") : QStringLiteral("n") };
            else if (text.contains(QStringLiteral("よろしいですか？")) || text.contains(QStringLiteral("消しますか？")))
                answer = { QStringLiteral("y") };
            else if (text.contains(QStringLiteral(" をごわさんしました！")))
                ++run.done;
            else if (text.contains(QStringLiteral("件　取りやめ "))) // the summary's counts
                run.summary = true;
            x.answer(box, answer);
        }
        return run;
    }

    // The summary a run shows after its last project, read and answered.
    QString answerSummary(qint64 pid)
    {
        const QString box = x.waitForWindow(pid, RunBox);
        EXPECT_FALSE(box.isEmpty());
        if (box.isEmpty())
            return QString();
        const QString text = x.boxText(box);
        x.answer(box, { QStringLiteral("Return") });
        return text;
    }

    // Restores the set of a row of QVRESTOR's list, reached from the first by Down, into the target.
    QString restoreListedRow(int downs, int target)
    {
        QString window;
        auto program = start(QStringLiteral("QVRESTOR"), QStringLiteral("データバックアップ"), window);
        EXPECT_FALSE(window.isEmpty());
        // The drive list starts on c:; its Enter goes on to the source box, which asks for the medium.
        x.keys(window, { "Return" });
        x.answerBox(program->pid(), QStringLiteral("^ $"), { "y" });
        for (int i = 0; i < downs; ++i)
            x.keys(window, { "Down" });
        x.keys(window, { "Return" });
        x.type(window, QString::number(target));
        x.keys(window, { "Return", "Return" });
        return endRestore(*program, window, target);
    }

    // Project 1's files outside the sets and the work folders, with their digests.
    std::map<QString, QByteArray> projectOne() const
    {
        auto files = driveContents(tree, QLatin1Char('c'));
        std::erase_if(files, [](const auto& entry) {
            const QString path = entry.first.toLower();
            return !path.contains(u"001") || path.startsWith(u"krmback/") || path.startsWith(u"krmlha/");
        });
        return files;
    }
};

TEST_F(ResetEndToEndTest, TwoProjectsAreMarkedByNumberAndEscEndsTheProgram)
{
    QString window;
    auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(QString(), QStringLiteral("e2e-QVgoasan-%1").arg(toString(server.windowManager())));
    expectFrameInsideScreen(x, window);
    // The number box holds the selected project 1. A number and Enter mark it and go to 実行(F1); Shift+Tab
    // comes back to the number box.
    x.keys(window, { "BackSpace", "BackSpace", "BackSpace" });
    x.type(window, QStringLiteral("2"));
    x.keys(window, { "Return", "shift+Tab" });
    x.type(window, QStringLiteral("4"));
    x.keys(window, { "Return" });
    x.screenshot(window, QStringLiteral("e2e-QVgoasan-marked"));
    endWithEsc(*program, window);
    EXPECT_EQ((std::vector<qint64> { 2, 4 }), flagged());
    // The start-up took no hand-over and left the file ready for the next one.
    EXPECT_EQ(*cp932::encode(QStringLiteral("[データ]\r\nKOJNO=0\r\nひろい・加工スイッチ=hiroi\r\n")),
        tree.readFile(QStringLiteral("c:\\KRM\\DATA\\NEXTPRG.INI")));
}

// Projects 1 and 2 marked by keys and reset with F1, every box answered by keys: the wooden data of project 1
// deleted, that of project 2 kept. Each project is backed up to c:\krmback and wiped; each set then restores
// into another number as the project was.
TEST_F(ResetEndToEndTest, TwoProjectsAreResetByKeysAndTheirSetsRestoreIntoOtherNumbers)
{
    // The floor-plan data go with the rest.
    ASSERT_TRUE(IniSettingsStore().save(
        QStringLiteral("Voviz"), QStringLiteral("平面"), QStringLiteral("平面"), QStringLiteral("1")));
    const testing::BackedUpProject first = testing::backedUpProject(tree, 1, nameOf(1));
    const testing::BackedUpProject second = testing::backedUpProject(tree, 2, nameOf(2));
    const QString firstRow = rowOf(1);
    const QString secondRow = rowOf(2);
    const QByteArray siteTemplate = tree.readFile(QStringLiteral("c:\\KRM\\DATA\\genbaORG.mdb"));

    QString window;
    auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    markAndRun(window, { QStringLiteral("1"), QStringLiteral("2") });
    const RunBoxes run = answerRun(program->pid(), { { 1, true }, { 2, false } });
    const std::string said = run.texts.join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(run.summary) << said;
    EXPECT_EQ(2, run.done) << said;
    for (const QString& expected : { QStringLiteral("( 1 ) %1 をごわさんします").arg(first.name),
             QStringLiteral("( 2 ) %1 をごわさんします").arg(second.name), QStringLiteral("木造データを消しますか？"),
             QStringLiteral("削除が完了しました。"), QStringLiteral("の工事名を") })
        EXPECT_TRUE(said.find(expected.toStdString()) != std::string::npos) << expected.toStdString() << "\n" << said;
    x.screenshot(window, QStringLiteral("e2e-QVgoasan-reset"));
    endWithEsc(*program, window);

    EXPECT_TRUE(flagged().empty());
    for (int number : { 1, 2 }) {
        SCOPED_TRACE(number);
        const QString n = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
        // The row is free for a new project, the site database is the template again, the takeoff and
        // floor-plan data are gone.
        EXPECT_EQ(QStringLiteral("| |0"), rowOf(number));
        EXPECT_EQ(siteTemplate, tree.readFile(QStringLiteral("c:\\KRM\\DATA\\GENBA%1.MDB").arg(n)));
        EXPECT_FALSE(exists(QStringLiteral("c:\\KRM\\DATA\\Hiroi%1.mdb").arg(n)));
        EXPECT_FALSE(exists(QStringLiteral("c:\\HEIMEN\\DATA\\HEIMEN3D%1.MDB").arg(n)));
        for (const auto& [floor, bytes] : first.floorFiles)
            EXPECT_FALSE(exists(QStringLiteral("c:\\HEIMEN\\DATA\\HEIMEN2DataFile") + n + floor))
                << floor.toStdString();
        // The hand-drawn folder holds only the copy of the fixed settings.
        EXPECT_EQ(QStringList { QStringLiteral("STEEL.INI") },
            *winfs::list(QStringLiteral("c:\\KRM\\DATA\\GENBA%1\\*.*").arg(n)));
        EXPECT_EQ(number == 2, exists(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoKoji%1.mdb").arg(n)));
        EXPECT_EQ(number == 2, exists(QStringLiteral("c:\\KRM\\Mokuzo\\MokuzoData%1.mdb").arg(n)));
        // The set holds every kind.
        for (const char* stem : { "Heibackup", "Hbackup", "kbackup", "KBbackup", "Mokbackup" }) {
            const auto volumes
                = winfs::list(QStringLiteral("c:\\krmback\\GENBA%1\\%2.*").arg(n, QString::fromLatin1(stem)));
            EXPECT_TRUE(volumes && !volumes->isEmpty()) << stem;
        }
    }

    restoreAndExpectDone(1, 4, QLatin1Char('c'));
    // The sets carry the projects' records as they were before their rows were blanked.
    testing::expectRestoredAs(tree, first, 4);
    EXPECT_EQ(firstRow, rowOf(4));
    restoreAndExpectDone(2, 5, QLatin1Char('c'));
    testing::expectRestoredAs(tree, second, 5);
    EXPECT_EQ(secondRow, rowOf(5));
}

// A project reset a second time, now without takeoff or wooden data but with a new drawing: the floor-plan question and
// the last question come, and the first set is kept beside the new one as it was. QVRESTOR lists both, the kept one
// after the current one: the kept set restores into another number as the project was before its first reset, and the
// number typed takes the current set.
TEST_F(ResetEndToEndTest, AProjectResetAgainKeepsItsEarlierSetBesideTheNewOne)
{
    ASSERT_TRUE(IniSettingsStore().save(
        QStringLiteral("Voviz"), QStringLiteral("平面"), QStringLiteral("平面"), QStringLiteral("1")));
    const testing::BackedUpProject first = testing::backedUpProject(tree, 1, nameOf(1));
    std::map<QString, QByteArray> earlier;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        const RunBoxes run = answerRun(program->pid(), { { 1, true } });
        const std::string said = run.texts.join(QStringLiteral("\n")).toStdString();
        EXPECT_FALSE(run.summary) << said;
        EXPECT_EQ(1, run.done) << said;
        if (pass == 1) {
            for (const QString& expected :
                { QStringLiteral("伏図のデータを消しますか？"), QStringLiteral("本当に　よろしいですか？") })
                EXPECT_TRUE(said.find(expected.toStdString()) != std::string::npos) << expected.toStdString() << "\n"
                                                                                    << said;
        }
        endWithEsc(*program, window);
        if (pass == 0) {
            earlier = setFiles(QStringLiteral("GENBA001"));
            ASSERT_FALSE(earlier.empty());
            // The emptied project holds something new when it is reset again.
            tree.writeFile(QStringLiteral("c:\\KRM\\DATA\\GENBA001\\0042.bmp"), "a new drawing");
        }
    }
    QStringList sets = QDir(tree.host(QStringLiteral("c:\\krmback"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(2, sets.size()) << sets.join(u' ').toStdString();
    sets.removeAll(QStringLiteral("GENBA001"));
    ASSERT_EQ(1, sets.size());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^GENBA001\\.\\d{8}-\\d{6}$")).match(sets.first()).hasMatch())
        << sets.first().toStdString();
    expectSameFiles(earlier, setFiles(sets.first()));
    EXPECT_FALSE(setFiles(QStringLiteral("GENBA001")).empty());

    // The list: project 1's current set, then its kept one, named with the time it was kept.
    const QString kept = restoreListedRow(1, 4);
    EXPECT_TRUE(kept.contains(QStringLiteral("〔")) && kept.contains(first.name)) << kept.toStdString();
    testing::expectRestoredAs(tree, first, 4);
    const QString current = restoreAndExpectDone(1, 5, QLatin1Char('c'));
    EXPECT_FALSE(current.contains(QStringLiteral("〔"))) << current.toStdString();
}

// The second reset of project 1 killed (the program ends itself at that point, as a power cut would end it)
// right after the first set took its kept name and before the new set took the set's: the first set stays on
// the drive byte for byte, the project is not wiped, and the next reset keeps the first set where it is.
TEST_F(ResetEndToEndTest, AResetKilledAfterKeepingTheEarlierSetLosesNoSet)
{
    std::map<QString, QByteArray> earlier;
    const testing::BackedUpProject whole = testing::backedUpProject(tree, 1, nameOf(1));
    const auto resetOnce = [&](bool killed) {
        testing::ScopedEnvironment environment;
        if (killed) {
            environment.set(
                "LD_PRELOAD", qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/libkrm_rename_stop.so"));
            environment.set("KRM_STOP_AFTER_RENAME_TO", QStringLiteral("GENBA001.2*"));
            // The stop is loaded before the sanitizers' runtime.
            environment.set("ASAN_OPTIONS", QStringLiteral("verify_asan_link_order=0"));
        }
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        environment.restore();
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        if (!killed) {
            const RunBoxes run = answerRun(program->pid(), { { 1, true } });
            EXPECT_EQ(1, run.done) << run.texts.join(QStringLiteral("\n")).toStdString();
            endWithEsc(*program, window);
            return;
        }
        // Every box answered Yes or OK until the program is gone.
        QElapsedTimer timer;
        timer.start();
        while (program->isRunning() && timer.elapsed() < 120000) {
            const QStringList boxes = x.windows(program->pid(), RunBox);
            if (boxes.isEmpty()) {
                QTest::qWait(100); // the program's end is seen through the event loop
                continue;
            }
            const QString text = x.boxText(boxes.first());
            x.answer(boxes.first(),
                { text.contains(QStringLiteral("か？")) ? QStringLiteral("y") : QStringLiteral("Return") });
        }
        ASSERT_TRUE(program->waitForExit());
        EXPECT_TRUE(program->crashed());
    };

    resetOnce(false);
    earlier = setFiles(QStringLiteral("GENBA001"));
    ASSERT_FALSE(earlier.empty());
    // The emptied project holds something new when it is reset again.
    tree.writeFile(QStringLiteral("c:\\KRM\\DATA\\GENBA001\\0042.bmp"), "a new drawing");
    const auto before = projectOne();

    resetOnce(true);
    const QStringList kept = QDir(tree.host(QStringLiteral("c:\\krmback")))
                                 .entryList({ QStringLiteral("GENBA001.*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(1, kept.size());
    expectSameFiles(earlier, setFiles(kept.first()));
    EXPECT_TRUE(setFiles(QStringLiteral("GENBA001")).empty());
    expectSameFiles(before, projectOne());

    resetOnce(false);
    QStringList sets = QDir(tree.host(QStringLiteral("c:\\krmback"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(QStringList({ QStringLiteral("GENBA001"), kept.first() }), sets);
    expectSameFiles(earlier, setFiles(kept.first()));
    // The kept set holds the project as it was before its first reset: QVRESTOR lists it after the current one
    // (the wiped project's) and restores it.
    restoreListedRow(1, 4);
    testing::expectRestoredAs(tree, whole, 4);
}

// The set is on the medium before anything of the project goes: each of its files and its folder are synced
// before it takes the set's name, and the drive's set folder after it, all before the first removal or
// replacement of the project's data. The calls that change c: are logged in the order the run makes them
// (KillPoint.cpp).
TEST_F(ResetEndToEndTest, TheSetIsOnTheMediumBeforeTheFirstDeletion)
{
    // As the kill point sees it: the descriptors' paths are canonical.
    const QString c = QFileInfo(tree.driveRoot(QLatin1Char('c'))).canonicalFilePath();
    const QString logPath = tree.root() + QStringLiteral("/kill-point.log");
    {
        testing::ScopedEnvironment environment;
        environment.set(
            "LD_PRELOAD", qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/libkrm_kill_point.so"));
        // The kill point is loaded before the sanitizers' runtime.
        environment.set("ASAN_OPTIONS", QStringLiteral("verify_asan_link_order=0"));
        environment.set("KRM_KILL_POINT_UNDER", c);
        environment.set("KRM_KILL_POINT_LOG", logPath);
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        environment.restore();
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        const RunBoxes run = answerRun(program->pid(), { { 1, true } });
        EXPECT_EQ(1, run.done) << run.texts.join(QStringLiteral("\n")).toStdString();
        endWithEsc(*program, window);
    }
    QFile logFile(logPath);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList log = QString::fromUtf8(logFile.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const std::string shown = log.join(u'\n').toStdString();

    // A file of project 1 outside the sets and the archiver's folder, not a work file or a journal.
    const auto ofTheProject = [&c](const QString& path) {
        if (!path.startsWith(c + u'/'))
            return false;
        const QString relative = path.mid(c.size() + 1).toLower();
        const QString name = QFileInfo(path).fileName();
        return relative.contains(u"001") && !relative.startsWith(u"krmback/") && !relative.startsWith(u"krmlha/")
            && !worknames::isWorkName(name) && !name.endsWith(QStringLiteral("-journal"));
    };
    qsizetype firstDeletion = -1;
    for (qsizetype i = 0; i < log.size() && firstDeletion < 0; ++i) {
        const QStringList call = log[i].split(u' ');
        const bool removal = call[0] == u"unlink" || call[0] == u"rmdir";
        if ((removal && ofTheProject(call.value(1)))
            || (call[0] == u"rename" && (ofTheProject(call.value(1)) || ofTheProject(call.value(2)))))
            firstDeletion = i;
    }
    ASSERT_GE(firstDeletion, 0) << shown;

    const QString sets = c + QStringLiteral("/krmback");
    qsizetype named = -1;
    QString work;
    for (qsizetype i = 0; i < log.size() && named < 0; ++i) {
        const QStringList call = log[i].split(u' ');
        if (call[0] == u"rename" && call.value(2) == sets + QStringLiteral("/GENBA001")) {
            named = i;
            work = call.value(1);
        }
    }
    ASSERT_GE(named, 0) << shown;
    EXPECT_LT(named, firstDeletion) << shown;
    EXPECT_TRUE(worknames::isWorkName(QFileInfo(work).fileName(), QStringLiteral("new"))) << work.toStdString();
    const auto callAt = [&log](const QString& line) { return log.indexOf(line); };
    QStringList files = QDir(tree.host(QStringLiteral("c:\\krmback\\GENBA001"))).entryList(QDir::Files);
    // The reset's mark comes into the set once it has its name, before the first deletion.
    ASSERT_EQ(1, files.removeAll(QStringLiteral("goasan.mrk")));
    qsizetype marked = -1;
    for (qsizetype i = named; i < log.size() && marked < 0; ++i) {
        const QStringList call = log[i].split(u' ');
        if (call[0] == u"rename" && call.value(2) == sets + QStringLiteral("/GENBA001/goasan.mrk"))
            marked = i;
    }
    EXPECT_TRUE(marked > named && marked < firstDeletion) << shown;
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const qsizetype synced = callAt(QStringLiteral("fsync %1/%2").arg(work, file));
        EXPECT_TRUE(synced >= 0 && synced < named) << file.toStdString() << "\n" << shown;
    }
    const qsizetype folderSynced = callAt(QStringLiteral("fsync ") + work);
    EXPECT_TRUE(folderSynced >= 0 && folderSynced < named) << shown;
    const qsizetype setsSynced = log.indexOf(QStringLiteral("fsync ") + sets, named);
    EXPECT_TRUE(setsSynced > named && setsSynced < firstDeletion) << shown;
}

// While QVgoasan waits at its hand-drawn notice, after the set is written, another program tries to commit a row
// into the project's site database: the write is refused, and the reset ends done with the set holding the
// database as it was.
TEST_F(ResetEndToEndTest, AnotherProgramsWriteWhileTheRunWaitsAfterTheBackupIsRefused)
{
    const QString site = tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB"));
    const auto before = driveContents(tree, QLatin1Char('c'));
    QString window;
    auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    markAndRun(window, { QStringLiteral("1") });
    std::vector<testing::OtherWrite> writes;
    const RunBoxes run = answerRun(program->pid(), { { 1, true } }, [&](const QString& text) {
        if (text.contains(QStringLiteral("手書き読み取りのデータを消します。")))
            writes.push_back(testing::writeFromAnotherProgram(
                site, QStringLiteral("INSERT INTO 加工テーブル (行NO) VALUES (9999)"), 500));
    });
    EXPECT_EQ(1, run.done) << run.texts.join(QStringLiteral("\n")).toStdString();
    endWithEsc(*program, window);
    EXPECT_EQ(std::vector<testing::OtherWrite> { testing::OtherWrite::Locked }, writes);
    EXPECT_EQ(
        before.at(QStringLiteral("KRM/DATA/GENBA001.MDB")), setFiles(QStringLiteral("GENBA001")).at("kbackup.001"));
    EXPECT_EQ(tree.readFile(QStringLiteral("c:\\KRM\\DATA\\genbaORG.mdb")),
        tree.readFile(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB")));
}

// Another program in the middle of a write into the site database: the reset refuses the project, says why in
// its summary, and deletes nothing of it; no set is written.
TEST_F(ResetEndToEndTest, AResetRefusedBecauseTheSiteDatabaseIsLockedDeletesNothing)
{
    const auto before = projectOne();
    {
        testing::WriteInProgress other;
        ASSERT_TRUE(other.start(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB")),
            QStringLiteral("SELECT count(*) FROM 加工テーブル")));
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        const RunBoxes run = answerRun(program->pid(), { { 1, true } });
        const QString said = run.texts.join(QStringLiteral("\n"));
        EXPECT_TRUE(run.summary) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("データベースの確保で中止しました。"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("は使用中です。"))) << said.toStdString();
        endWithEsc(*program, window);
    }
    expectSameFiles(before, projectOne());
    EXPECT_FALSE(QFile::exists(tree.host(QStringLiteral("c:\\krmback\\GENBA001"))));
}

// Another program edits project 1's registry row while QVgoasan waits at a box. At the first question the edit
// is what the set records, and the row is blanked; at the row's question the set is written already, so the row
// keeps the edit and the summary says why.
TEST_F(ResetEndToEndTest, ARowEditedWhileTheResetWaitsIsRecordedOrKept)
{
    const QString registry = tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB"));
    struct Case {
        const char* editAt;
        bool blanked;
    };
    for (const Case c : { Case { "をごわさんします　よろしいですか？", true }, Case { "の工事名を", false } }) {
        SCOPED_TRACE(c.editAt);
        db::Database::open(registry).execute(
            QStringLiteral("UPDATE 工事テーブル SET 工事名='元の名前', 取引先コード=3 WHERE 番号=1"));
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        std::vector<testing::OtherWrite> edits;
        const RunBoxes run = answerRun(program->pid(), { { 1, true } }, [&](const QString& text) {
            if (text.contains(QString::fromUtf8(c.editAt)))
                edits.push_back(testing::writeFromAnotherProgram(registry,
                    QStringLiteral("UPDATE 工事テーブル SET 工事名='改名後', 取引先コード=77 WHERE 番号=1"), 5000));
        });
        const QString said = run.texts.join(QStringLiteral("\n"));
        endWithEsc(*program, window);
        EXPECT_EQ(std::vector<testing::OtherWrite> { testing::OtherWrite::Committed }, edits);
        const QString record = *cp932::decode(tree.readFile(QStringLiteral("c:\\krmback\\GENBA001\\kojfile.dat")));
        if (c.blanked) {
            EXPECT_EQ(1, run.done) << said.toStdString();
            EXPECT_TRUE(record.startsWith(QStringLiteral("1,\"改名後\",\"GENBA001.MDB\",\"77\",")))
                << record.toStdString();
            EXPECT_EQ(QStringLiteral("| |0"), rowOf(1));
        } else {
            EXPECT_TRUE(run.summary) << said.toStdString();
            EXPECT_TRUE(
                said.contains(QStringLiteral("( 1 ) 元の名前：データを消しました。工事名の消去はしませんでした。")))
                << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("その変更はバックアップにないため、工事名を消去しませんでした。")))
                << said.toStdString();
            EXPECT_TRUE(record.startsWith(QStringLiteral("1,\"元の名前\",\"GENBA001.MDB\",\"3\",")))
                << record.toStdString();
            EXPECT_TRUE(rowOf(1).startsWith(QStringLiteral("改名後|"))) << rowOf(1).toStdString();
            EXPECT_TRUE(rowOf(1).endsWith(QStringLiteral("|77"))) << rowOf(1).toStdString();
        }
    }
}

// Another program reading project 1's takeoff database, or its site database, from before QVgoasan starts and
// all through the reset: the reset refuses the project before its first deletion and says why; nothing of the
// project is deleted.
TEST_F(ResetEndToEndTest, AReaderOfTheTakeoffOrSiteDatabaseStopsTheResetBeforeAnythingIsDeleted)
{
    for (const char* database : { "Hiroi001.mdb", "GENBA001.MDB" }) {
        SCOPED_TRACE(database);
        const auto before = projectOne();
        testing::ReadInProgress reader;
        ASSERT_TRUE(reader.start(tree.host(QStringLiteral("c:\\KRM\\DATA\\") + QString::fromLatin1(database)),
            QStringLiteral("SELECT count(*) FROM sqlite_schema")));
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        const RunBoxes run = answerRun(program->pid(), { { 1, true } });
        const QString said = run.texts.join(QStringLiteral("\n"));
        endWithEsc(*program, window);
        EXPECT_TRUE(run.summary) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("削除の準備で中止しました。"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromLatin1(database) + QStringLiteral(" は他のプログラムが読んでいます。")))
            << said.toStdString();
        expectSameFiles(before, projectOne());
    }
}

// A reset of project 1 killed while its row's question waits (its images, floor-plan, takeoff and wooden data
// gone, its set complete), then a second reset: the second says that the first stopped part-way and leaves the
// complete set current, so that QVRESTOR's number and Enter restore the whole project, file for file.
TEST_F(ResetEndToEndTest, AResetAfterOneKilledAtTheRowQuestionLeavesTheCompleteSetCurrent)
{
    const testing::BackedUpProject whole = testing::backedUpProject(tree, 1, nameOf(1));
    {
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        bool killed = false;
        for (int i = 0; i < 30 && !killed; ++i) {
            const QString box = x.waitForWindow(program->pid(), RunBox);
            ASSERT_FALSE(box.isEmpty());
            const QString text = x.boxText(box);
            if (text.contains(QStringLiteral("の工事名を"))) {
                program->kill();
                killed = true;
            } else {
                x.answer(
                    box, { text.contains(QStringLiteral("か？")) ? QStringLiteral("y") : QStringLiteral("Return") });
            }
        }
        ASSERT_TRUE(killed);
    }
    EXPECT_FALSE(exists(QStringLiteral("c:\\KRM\\DATA\\Hiroi001.mdb")));
    const auto complete = setFiles(QStringLiteral("GENBA001"));

    QString window;
    auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    markAndRun(window, { QStringLiteral("1") });
    const RunBoxes run = answerRun(program->pid(), { { 1, true } });
    EXPECT_EQ(1, run.done) << run.texts.join(QStringLiteral("\n")).toStdString();
    const QString summary = answerSummary(program->pid());
    EXPECT_TRUE(summary.contains(QStringLiteral("前のごわさんが途中で止まったため、消す前の全部のデータがある "
                                                "c:\\krmback\\GENBA001 をそのまま残しました。")))
        << summary.toStdString();
    endWithEsc(*program, window);
    // The complete set is where it was, only its mark now says the wipe has ended.
    auto current = setFiles(QStringLiteral("GENBA001"));
    auto before = complete;
    current.erase(QStringLiteral("goasan.mrk"));
    before.erase(QStringLiteral("goasan.mrk"));
    expectSameFiles(before, current);

    restoreAndExpectDone(1, 4, QLatin1Char('c'));
    testing::expectRestoredAs(tree, whole, 4);
}

// Three resets of project 1 in a row: the second and third find nothing new in the emptied project, say so and
// write their sets under kept names; the set with the project's data stays where QVRESTOR's number and Enter
// find it, and restores the whole project.
TEST_F(ResetEndToEndTest, ThreeResetsInARowLeaveTheSetWithTheDataCurrent)
{
    const testing::BackedUpProject whole = testing::backedUpProject(tree, 1, nameOf(1));
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        const RunBoxes run = answerRun(program->pid(), { { 1, true } });
        EXPECT_EQ(1, run.done) << run.texts.join(QStringLiteral("\n")).toStdString();
        if (pass > 0) {
            const QString summary = answerSummary(program->pid());
            EXPECT_TRUE(summary.contains(QStringLiteral("前のごわさんの後に新しいデータがないため")))
                << summary.toStdString();
        }
        endWithEsc(*program, window);
    }
    const QStringList sets
        = QDir(tree.host(QStringLiteral("c:\\krmback"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(3, sets.size()) << sets.join(u' ').toStdString();
    restoreAndExpectDone(1, 4, QLatin1Char('c'));
    testing::expectRestoredAs(tree, whole, 4);
}

// QVBACKUP writes project 1 to c: after QVgoasan reset it: the reset's set, the only copy of the project's
// data, is kept aside under a kept name as it was, the backup says where, and QVRESTOR lists it after the
// current set and restores the whole project from it.
TEST_F(ResetEndToEndTest, ABackupToCAfterAResetKeepsTheResetsSetAside)
{
    const testing::BackedUpProject whole = testing::backedUpProject(tree, 1, nameOf(1));
    {
        QString window;
        auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        markAndRun(window, { QStringLiteral("1") });
        const RunBoxes run = answerRun(program->pid(), { { 1, true } });
        EXPECT_EQ(1, run.done) << run.texts.join(QStringLiteral("\n")).toStdString();
        endWithEsc(*program, window);
    }
    const auto resetSet = setFiles(QStringLiteral("GENBA001"));
    ASSERT_FALSE(resetSet.empty());

    QString window;
    auto program = start(QStringLiteral("QVBACKUP"), QStringLiteral("データバックアップ"), window);
    ASSERT_FALSE(window.isEmpty());
    // The number box holds project 1, the drive list starts on c:; "C: は特別な場所です" answered Yes.
    x.keys(window, { "F1" });
    x.answerBox(program->pid(), QStringLiteral("^ $"), { "y" });
    const QString box = x.waitForWindow(program->pid(), QStringLiteral("^QVBACKUP$"));
    ASSERT_FALSE(box.isEmpty());
    const QString done = x.boxText(box);
    x.answer(box, { QStringLiteral("Return") });
    endWithEsc(*program, window);
    const QStringList kept = QDir(tree.host(QStringLiteral("c:\\krmback")))
                                 .entryList({ QStringLiteral("GENBA001.*") }, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(1, kept.size());
    EXPECT_TRUE(
        done.contains(QStringLiteral("ごわさんのバックアップは c:\\krmback\\%1 に残しました。").arg(kept.first())))
        << done.toStdString();
    expectSameFiles(resetSet, setFiles(kept.first()));
    EXPECT_FALSE(setFiles(QStringLiteral("GENBA001")).empty());

    restoreListedRow(1, 4);
    testing::expectRestoredAs(tree, whole, 4);
}

// Triggers planted in the registry, one that empties T_SD and one that never ends, do not run when the reset
// blanks the project's row: the run ends with its notices and T_SD is as it was.
TEST_F(ResetEndToEndTest, TriggersPlantedInTheRegistryNeverRunWhenARowIsBlanked)
{
    const auto grades = testing::plantRegistryTriggers(tree);
    ASSERT_FALSE(grades.empty());

    QString window;
    auto program = start(QStringLiteral("QVgoasan"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    markAndRun(window, { QStringLiteral("2") });
    const RunBoxes run = answerRun(program->pid(), { { 2, true } });
    EXPECT_EQ(1, run.done) << run.texts.join(QStringLiteral("\n")).toStdString();
    endWithEsc(*program, window);
    EXPECT_EQ(QStringLiteral("| |0"), rowOf(2));
    EXPECT_EQ(grades, testing::steelGrades(tree));
}

} // namespace
} // namespace krm::e2e
