// QVBACKUP as a user runs it: started in an X server on the sample office and driven only by keys.

#include "db/Database.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/LhaListing.h"

#include <QDir>
#include <QFile>

namespace krm::e2e {
namespace {

const QString kMainCaption = QStringLiteral("データバックアップ");
// Boxes with a title of their own that is empty, and boxes with the program's title.
const QString kUntitledBox = QStringLiteral("^ $");
const QString kProgramBox = QStringLiteral("^QVBACKUP$");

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
    auto program = start(QStringLiteral("QVBACKUP"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.screenshot(window, QStringLiteral("e2e-QVBACKUP"));
    // The number box holds the selected project 1; Left goes to the drive list, Down from c: to d:, Enter
    // back to the number box, Enter to 実行(F1), Enter on the button runs the backup.
    x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
    x.answerBox(program->pid(), kProgramBox, { "Return" }, QStringLiteral("e2e-QVBACKUP-done"));
    endWithEsc(*program, window);
    expectSetOfProjectOne(QStringLiteral("d:"));
}

TEST_F(BackupEndToEndTest, CDriveWarningAnsweredNoWritesNothingAndYesWritesTheSet)
{
    const auto cBefore = driveContents(tree, QLatin1Char('c'));
    const auto dBefore = driveContents(tree, QLatin1Char('d'));
    QString window;
    auto program = start(QStringLiteral("QVBACKUP"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    // The drive list starts on c:.
    x.keys(window, { "F1" });
    x.answerBox(program->pid(), kUntitledBox, { "n" }, QStringLiteral("e2e-QVBACKUP-c-warning"));
    x.keys(window, { "F1" });
    // Nothing of the first run reached a drive; the second run starts with the same warning.
    x.answerBox(program->pid(), kUntitledBox, { "y" });
    x.answerBox(program->pid(), kProgramBox, { "Return" });
    endWithEsc(*program, window);
    expectSameFiles(dBefore, driveContents(tree, QLatin1Char('d')));
    expectSetOfProjectOne(QStringLiteral("c:"));
    // Apart from the set, the record file and the work files of the collectors, c: is as it was.
    auto cAfter = driveContents(tree, QLatin1Char('c'));
    std::erase_if(cAfter, [](const auto& entry) {
        const QString path = entry.first.toLower();
        return path.startsWith(u"krmback/") || path.startsWith(u"krmlha/") || path == u"krm/data/kojfile.dat"
            || path == u"krm/data/genbabmp.lzh" || path == u"krm/data/nextprg.ini";
    });
    expectSameFiles(cBefore, cAfter);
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
    auto program = start(QStringLiteral("QVBACKUP"), kMainCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "BackSpace", "BackSpace", "BackSpace" });
    x.type(window, QStringLiteral("3"));
    // Left to the drive list, Up from c: to a:, Enter back to the number box, F1.
    x.keys(window, { "Left", "Up", "Return", "F1" });
    const qint64 pid = program->pid();
    x.answerBox(pid, kUntitledBox, { "n" }); // ひろいデータ [ Hiroi003.MDB ]をバックアップします。
    x.answerBox(pid, kUntitledBox, { "y" }); // 加工帳データ [ GENBA003.MDB ]をバックアップします。
    x.answerBox(pid, kProgramBox, { "Return" }, QStringLiteral("e2e-QVBACKUP-medium")); // 3個中1番目のメディア
    for (int k = 1; k <= 2; ++k) {
        // The prompt for the next medium is up once volume k is written; the user takes the full medium out
        // (its volume goes to the shelf) and puts in an empty one.
        const QString prompt = x.waitForWindow(pid, kProgramBox); // 3個中(k + 1)番目のメディア
        const QString volume = tree.host(set + QStringLiteral("\\kbackup.00%1").arg(k));
        ASSERT_TRUE(QFile::exists(volume));
        ASSERT_TRUE(QFile::rename(volume, shelf + QStringLiteral("/kbackup.00%1").arg(k)));
        x.answer(prompt, { "Return" });
    }
    x.answerBox(pid, kProgramBox, { "Return" }); // 加工帳のバックアップできました。
    x.answerBox(pid, kProgramBox, { "Return" }); // バックアップ完了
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

} // namespace
} // namespace krm::e2e
