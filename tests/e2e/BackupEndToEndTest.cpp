// QVBACKUP as a user runs it: started in an X server on the sample office and driven only by keys.

#include "db/Database.h"
#include "fixtures/CrashedWriter.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2e/WindowChecks.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/support/LhaListing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>
#include <functional>

namespace krm::e2e {
namespace {

const QString MainCaption = QStringLiteral("データバックアップ");
// Boxes with a title of their own that is empty, and boxes with the program's title.
const QString UntitledBox = QStringLiteral("^ $");
const QString ProgramBox = QStringLiteral("^QVBACKUP$");
const QString AnyBox = QStringLiteral("^(QVBACKUP| )$");

class BackupEndToEndTest : public EndToEndTest {
protected:
    QByteArray file(const QString& winPath) const { return tree.readFile(winPath); }

    // The volumes of a kind joined in name order.
    QByteArray joined(const QString& setFolder, const QString& stem, int count) const
    {
        QByteArray bytes;
        for (int k = 1; k <= count; ++k)
            bytes += file(setFolder + QStringLiteral("\\%1.%2").arg(stem).arg(k, 3, 10, QLatin1Char('0')));
        return bytes;
    }

    // Drive c: apart from what every backup writes there: the record file, the transmission keys and the
    // collectors' work.
    std::map<QString, QByteArray> driveCOutsideTheBackup() const
    {
        auto files = driveContents(tree, QLatin1Char('c'));
        std::erase_if(files, [](const auto& entry) {
            const QString path = entry.first.toLower();
            return path.startsWith(u"krmback/") || path.startsWith(u"krmlha/") || path == u"krm/data/kojfile.dat"
                || path == u"krm/data/genbabmp.lzh" || path == u"krm/data/nextprg.ini";
        });
        return files;
    }

    // Project 1 of the sample office, as its set on the drive must hold it.
    void expectSetOfProjectOne(const QString& drive)
    {
        const QString set = drive + QStringLiteral("\\krmback\\GENBA001");
        EXPECT_EQ(file(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB")), joined(set, QStringLiteral("kbackup"), 1));
        EXPECT_EQ(file(QStringLiteral("c:\\KRM\\DATA\\Hiroi001.mdb")), joined(set, QStringLiteral("Hbackup"), 1));
        EXPECT_EQ(file(QStringLiteral("c:\\KRM\\DATA\\KOJFILE.DAT")), file(set + QStringLiteral("\\kojfile.dat")));
        EXPECT_EQ((QStringList { "HEIMEN2DataFile-1", "HEIMEN2DataFile00", "HEIMEN2DataFile01", "HEIMEN2DataFile01.dat",
                      "HEIMEN2DataFile02", "HEIMEN3D" }),
            testing::lhaMembers(tree.host(set + QStringLiteral("\\Heibackup.001"))));
        EXPECT_EQ((QStringList { "MokuzoData", "MokuzoKoji" }),
            testing::lhaMembers(tree.host(set + QStringLiteral("\\Mokbackup.001"))));
        EXPECT_EQ((QStringList { "0001.bmp", "0002.bmp", "0003.bmp" }),
            testing::lhaMembers(tree.host(set + QStringLiteral("\\KBbackup.001"))));
    }
};

TEST_F(BackupEndToEndTest, ProjectIsBackedUpToDriveDAndEscEndsTheProgram)
{
    QString window;
    auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(QString(), QStringLiteral("e2e-QVBACKUP-%1").arg(toString(server.windowManager())));
    expectFrameInsideScreen(x, window);
    // The number box holds the selected project 1; Left goes to the drive list, Down from c: to d:, Enter
    // back to the number box, Enter to 実行(F1), Enter on the button runs the backup.
    x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
    x.answerBox(program->pid(), ProgramBox, { "Return" }, QStringLiteral("e2e-QVBACKUP-done"));
    endWithEsc(*program, window);
    expectSetOfProjectOne(QStringLiteral("d:"));
}

// The backup waits for the transmission program without a look at the window system: the wait window is
// drawn before, and offers nothing to close or minimise it.
TEST_F(BackupEndToEndTest, TheWaitWindowIsDrawnWhileTheTransmissionProgramRuns)
{
    const QString mayEnd = tree.root() + QStringLiteral("/transmission-may-end");
    tree.writeFile(QStringLiteral("c:\\krm\\QVSENDBF"),
        "#!/bin/sh\n# Runs until the test lets it end, a minute at most.\ni=0\nwhile [ ! -e '" + mayEnd.toUtf8()
            + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done\n");
    QFile::setPermissions(
        tree.host(QStringLiteral("c:\\krm\\QVSENDBF")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString window;
    auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
    const QString wait = x.waitForWindow(program->pid(), QStringLiteral("^お待ち下さい$"));
    expectWaitWindowDrawn(x, wait, QStringLiteral("e2e-QVBACKUP-wait-%1").arg(toString(server.windowManager())));
    QFile released(mayEnd);
    ASSERT_TRUE(released.open(QIODevice::WriteOnly));
    x.answerBox(program->pid(), ProgramBox, { "Return" });
    endWithEsc(*program, window);
    expectSetOfProjectOne(QStringLiteral("d:"));
}

TEST_F(BackupEndToEndTest, CDriveWarningAnsweredNoWritesNothingAndYesWritesTheSet)
{
    const auto cBefore = driveCOutsideTheBackup();
    const auto dBefore = driveContents(tree, QLatin1Char('d'));
    QString window;
    auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    // The drive list starts on c:.
    x.keys(window, { "F1" });
    x.answerBox(program->pid(), UntitledBox, { "n" }, QStringLiteral("e2e-QVBACKUP-c-warning"));
    x.keys(window, { "F1" });
    // Nothing of the first run reached a drive; the second run starts with the same warning.
    x.answerBox(program->pid(), UntitledBox, { "y" });
    x.answerBox(program->pid(), ProgramBox, { "Return" });
    endWithEsc(*program, window);
    expectSameFiles(dBefore, driveContents(tree, QLatin1Char('d')));
    expectSetOfProjectOne(QStringLiteral("c:"));
    // Apart from the set, the record file and the work files of the collectors, c: is as it was.
    expectSameFiles(cBefore, driveCOutsideTheBackup());
}

TEST_F(BackupEndToEndTest, FloppyBackupOverThreeMediaAsTheUserChangesThem)
{
    // Project 3 gets a site database that takes three floppies of 1,200,000 bytes.
    fixtures::buildSiteDatabase(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA003.MDB")), {});
    {
        db::Database site = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA003.MDB")));
        site.execute(QStringLiteral("CREATE TABLE 図面データ (データ BLOB)"));
        site.execute(QStringLiteral("INSERT INTO 図面データ VALUES (randomblob(2900000))"));
    }
    const QByteArray source = file(QStringLiteral("c:\\KRM\\DATA\\GENBA003.MDB"));
    ASSERT_GT(source.size(), 2 * 1'200'000);
    ASSERT_LE(source.size(), 3 * 1'200'000);
    const QString set = QStringLiteral("a:\\krmback\\GENBA003");
    const QString shelf = tree.root() + QStringLiteral("/shelf");
    QDir().mkpath(shelf);

    QString window;
    auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "BackSpace", "BackSpace", "BackSpace" });
    x.type(window, QStringLiteral("3"));
    // Left to the drive list, Up from c: to a:, Enter back to the number box, F1.
    x.keys(window, { "Left", "Up", "Return", "F1" });
    const qint64 pid = program->pid();
    x.answerBox(pid, UntitledBox, { "n" }); // ひろいデータ [ Hiroi003.MDB ]をバックアップします。
    x.answerBox(pid, UntitledBox, { "y" }); // 加工帳データ [ GENBA003.MDB ]をバックアップします。
    x.answerBox(pid, ProgramBox, { "Return" }, QStringLiteral("e2e-QVBACKUP-medium")); // 3個中1番目のメディア
    for (int k = 1; k <= 2; ++k) {
        // The prompt for the next medium is up once volume k is written; the user takes the full medium out
        // (its volume goes to the shelf) and puts in an empty one.
        const QString prompt = x.waitForWindow(pid, ProgramBox); // 3個中(k + 1)番目のメディア
        const QString volume = tree.host(set + QStringLiteral("\\kbackup.00%1").arg(k));
        ASSERT_TRUE(QFile::exists(volume));
        ASSERT_TRUE(QFile::rename(volume, shelf + QStringLiteral("/kbackup.00%1").arg(k)));
        x.answer(prompt, { "Return" });
    }
    x.answerBox(pid, ProgramBox, { "Return" }); // 加工帳のバックアップできました。
    x.answerBox(pid, ProgramBox, { "Return" }); // バックアップ完了
    endWithEsc(*program, window);

    QByteArray volumes;
    for (int k = 1; k <= 2; ++k) {
        QFile shelved(shelf + QStringLiteral("/kbackup.00%1").arg(k));
        ASSERT_TRUE(shelved.open(QIODevice::ReadOnly));
        volumes += shelved.readAll();
    }
    volumes += file(set + QStringLiteral("\\kbackup.003"));
    EXPECT_EQ(source, volumes);
}

// Links planted on d: lead nowhere on c:: a set folder that is a link is refused by name, and links under the
// names of the work files a backup once used are neither followed nor kept.
TEST_F(BackupEndToEndTest, LinksPlantedOnTheMediumReachNothingOnDriveC)
{
    const QString set = QStringLiteral("d:\\krmback\\GENBA001");
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* named; // part of the box text
        bool written; // the set is written all the same
    };
    const Case cases[] = {
        { "the set folder is a link to c:'s data folder",
            [&] {
                ASSERT_TRUE(QDir().mkpath(tree.host(QStringLiteral("d:\\krmback"))));
                ASSERT_TRUE(QFile::link(tree.host(QStringLiteral("c:\\KRM\\DATA")), tree.host(set)));
            },
            "GENBA001", false },
        { "links to the registry and another project's database under work-file names",
            [&] {
                ASSERT_TRUE(QDir().mkpath(tree.host(set)));
                ASSERT_TRUE(QFile::link(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")),
                    tree.host(set) + QStringLiteral("/.kojfile.dat.part")));
                ASSERT_TRUE(QFile::link(tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA002.MDB")),
                    tree.host(set) + QStringLiteral("/.kbackup.001.part")));
            },
            "バックアップ完了", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(tree.host(QStringLiteral("d:\\krmback"))).removeRecursively();
        c.plant();
        const auto cBefore = driveCOutsideTheBackup();
        QString window;
        auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
        const QString shown = x.readAndAnswerBox(program->pid(), AnyBox, { "Return" });
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.named))) << shown.toStdString();
        endWithEsc(*program, window);
        expectSameFiles(cBefore, driveCOutsideTheBackup());
        if (c.written)
            expectSetOfProjectOne(QStringLiteral("d:"));
        else
            EXPECT_TRUE(QFileInfo(tree.host(set)).isSymLink());
    }
}

// A site database that a crashed writer left with a hot journal is backed up as it was committed: the
// volume is a sound database without the unfinished rows.
TEST_F(BackupEndToEndTest, ADatabaseWithAHotJournalIsBackedUpAsCommitted)
{
    const QString site = tree.host(QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB"));
    const auto rows = [](const QString& path) {
        return db::Database::open(path)
            .query(QStringLiteral("SELECT COUNT(*) FROM 加工テーブル"))
            .at(0, 0)
            .toInteger()
            .value_or(-1);
    };
    const QString committedCopy = tree.root() + QStringLiteral("/committed.mdb");
    ASSERT_TRUE(QFile::copy(site, committedCopy));
    const qint64 committed = rows(committedCopy);
    fixtures::leaveCrashedWriter(site,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                       "INSERT INTO 加工テーブル (行NO) SELECT i FROM n"));
    ASSERT_TRUE(QFile::exists(site + QStringLiteral("-journal")));

    QString window;
    auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
    const QString shown = x.readAndAnswerBox(program->pid(), ProgramBox, { "Return" });
    EXPECT_TRUE(shown.contains(QStringLiteral("バックアップ完了"))) << shown.toStdString();
    endWithEsc(*program, window);

    const QString volume = tree.host(QStringLiteral("d:\\krmback\\GENBA001\\kbackup.001"));
    EXPECT_EQ(QStringLiteral("ok"),
        db::Database::open(volume).query(QStringLiteral("PRAGMA integrity_check")).at(0, 0).toText());
    EXPECT_EQ(committed, rows(volume));
}

// A view in place of a table the program reads, one whose query never ends: the program neither reads it nor
// waits on it. Its box says so as soon as it starts, and the program ends when it is answered.
TEST_F(BackupEndToEndTest, AnEndlessViewInPlaceOfTheProjectTableIsRefusedAtOnce)
{
    const QString registryPath = tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB"));
    {
        db::Database registry = db::Database::open(registryPath);
        registry.execute(QStringLiteral("ALTER TABLE 工事テーブル RENAME TO 元の工事テーブル"));
        registry.execute(QStringLiteral("CREATE VIEW 工事テーブル AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                        "SELECT i + 1 FROM n) SELECT count(*) AS 番号 FROM n"));
    }
    const QByteArray registryBefore = file(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB"));
    const auto dBefore = driveContents(tree, QLatin1Char('d'));

    auto program = std::make_unique<ProgramUnderTest>(QStringLiteral("QVBACKUP"), server.display(), tree.root());
    // Within the wait for a window, shorter than the time bound of one statement.
    const QString box = x.waitForWindow(program->pid(), AnyBox);
    ASSERT_FALSE(box.isEmpty());
    x.screenshot(box, QStringLiteral("e2e-QVBACKUP-view-refused"));
    const QString shown = x.boxText(box);
    EXPECT_TRUE(shown.contains(QStringLiteral("データベースを開けません。")));
    EXPECT_TRUE(shown.contains(QStringLiteral("事務所のデータベースにはないビュー「工事テーブル」があります。")))
        << shown.toStdString();
    x.answer(box, { "Return" });
    ASSERT_TRUE(program->waitForExit());
    EXPECT_FALSE(program->crashed());
    EXPECT_EQ(registryBefore, file(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
    expectSameFiles(dBefore, driveContents(tree, QLatin1Char('d')));
}

// A site database that is empty, no database, or one of another schema is no backup of the project: the run
// says so, the set of the backup before stays as it was on d:, and that set still restores the project.
TEST_F(BackupEndToEndTest, ASiteDatabaseThatIsNoneNeverReplacesTheGoodSet)
{
    const auto backUpByKeys = [&](const QString& said) {
        QString window;
        auto program = start(QStringLiteral("QVBACKUP"), MainCaption, window);
        ASSERT_FALSE(window.isEmpty());
        x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
        // The kind's failure, if any, then the run's last box.
        QString shown;
        for (int i = 0; i < 2 && !shown.contains(said); ++i)
            shown += x.readAndAnswerBox(program->pid(), AnyBox, { "Return" });
        EXPECT_TRUE(shown.contains(said)) << shown.toStdString();
        endWithEsc(*program, window);
    };
    backUpByKeys(QStringLiteral("バックアップ完了"));
    db::Database registry = db::Database::open(tree.host(QStringLiteral("c:\\KRM\\DATA\\BEXLIN.MDB")));
    const QString projectName
        = registry.query(QStringLiteral("SELECT 工事名 FROM 工事テーブル WHERE 番号 = 1")).at(0, 0).text();
    registry.close();
    const testing::BackedUpProject good = testing::backedUpProject(tree, 1, projectName);
    const auto goodSet = driveContents(tree, QLatin1Char('d'));
    const QString site = QStringLiteral("c:\\KRM\\DATA\\GENBA001.MDB");
    const QByteArray sound = file(site);

    // Drawn from a seed printed here, so that a failing run can be replayed with it.
    const quint32 seed = qEnvironmentVariableIsSet("KRM_BYTES_SEED") ? qEnvironmentVariable("KRM_BYTES_SEED").toUInt()
                                                                     : QRandomGenerator::system()->generate();
    std::printf("random bytes drawn with KRM_BYTES_SEED=%u\n", seed);
    std::fflush(stdout);
    QRandomGenerator generator(seed);
    QByteArray random(50'000, Qt::Uninitialized);
    for (char& byte : random)
        byte = static_cast<char>(generator.bounded(256));
    struct Case {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        { "0 bytes", [&] { tree.writeFile(site, QByteArray()); } },
        { "random bytes", [&] { tree.writeFile(site, random); } },
        { "a database of another schema",
            [&] {
                QFile::remove(tree.host(site));
                db::Database::create(tree.host(site)).execute(QStringLiteral("CREATE TABLE 住所録 (名前 TEXT)"));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        backUpByKeys(QStringLiteral("新しいバックアップは作らず、前回のバックアップをそのまま残しました。"));
        expectSameFiles(goodSet, driveContents(tree, QLatin1Char('d')));
    }

    // The set still brings the project back, into project 4.
    tree.writeFile(site, sound);
    restoreAndExpectDone(1, 4);
    testing::expectRestoredAs(tree, good, 4);
}

} // namespace
} // namespace krm::e2e
