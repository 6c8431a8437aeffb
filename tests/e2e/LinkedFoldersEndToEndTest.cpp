// The programs on an office that keeps its data on another disk through a symbolic link: \KRM\DATA a link to a
// folder elsewhere, and Vintra's Bak too. Each program does its job as on plain folders, started in an X server
// and driven by keys, and leaves every link a link. (The backup media's folders are no such place: a link there
// is refused by name.)

#include "db/Database.h"
#include "platform/WinFs.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/restore/RestoreTestSupport.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace krm::e2e {
namespace {

const QString FamilyCaption = QStringLiteral("データバックアップ");
const QString ResetCaption = QStringLiteral("データごわさん");
const QString DataFolder = QStringLiteral("c:\\KRM\\DATA");

class LinkedFoldersEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        linkElsewhere(DataFolder);
    }

    // Moves the folder (made when missing) to a folder of the tree outside every drive and leaves a symbolic link
    // to it under its name.
    void linkElsewhere(const QString& winPath)
    {
        const QString host = tree.host(winPath);
        const QString elsewhere = tree.root() + QStringLiteral("/other-disk/") + QString::number(++m_links);
        ASSERT_TRUE(QDir().mkpath(tree.root() + QStringLiteral("/other-disk")));
        if (!QFileInfo::exists(host)) {
            ASSERT_TRUE(QDir().mkpath(host));
        }
        ASSERT_TRUE(QDir().rename(host, elsewhere));
        ASSERT_TRUE(QFile::link(elsewhere, host));
    }

    void expectStillALink(const QString& winPath) const
    {
        EXPECT_TRUE(QFileInfo(tree.host(winPath)).isSymLink()) << winPath.toStdString();
    }

    // QVBACKUP backs the current project 1 up to d: by keys.
    void backUpByKeys()
    {
        QString window;
        auto program = start(QStringLiteral("QVBACKUP"), FamilyCaption, window);
        ASSERT_FALSE(window.isEmpty());
        x.keys(window, { "Left", "Down", "Return", "Return", "Return" });
        const QString text = x.readAndAnswerBox(program->pid(), QStringLiteral("^QVBACKUP$"), { "Return" });
        EXPECT_TRUE(text.contains(QStringLiteral("バックアップ完了"))) << text.toStdString();
        endWithEsc(*program, window);
    }

    // Vintra started and left to end by itself, without a box.
    void convert()
    {
        QString window;
        auto program = start(QStringLiteral("Vintra"), QStringLiteral("データコンバート"), window);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(program->waitForExit());
        EXPECT_FALSE(program->crashed()) << program->output().toStdString();
        EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    }

    void expectConverted(const QByteArray& oldTemplate) const
    {
        EXPECT_FALSE(tree.exists(testing::NewTemplatePath));
        EXPECT_EQ(oldTemplate, tree.readFile(testing::BackupPath));
        EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(tree.host(testing::TemplatePath)));
        EXPECT_EQ(fixtures::numberedRow(20, 1), testing::firstRow(tree.host(testing::TemplatePath), "基礎共通仕様"));
    }

private:
    int m_links = 0;
};

TEST_F(LinkedFoldersEndToEndTest, VintraConvertsTheTemplateInALinkedDataFolder)
{
    const QByteArray oldTemplate = tree.readFile(testing::TemplatePath);
    convert();
    expectConverted(oldTemplate);
    expectStillALink(DataFolder);
}

TEST_F(LinkedFoldersEndToEndTest, VintraKeepsTheOldTemplateInALinkedBak)
{
    tree.writeFile(testing::BackupPath, "the copy of an earlier conversion");
    linkElsewhere(QStringLiteral("c:\\KRM\\Data\\Bak"));
    const QByteArray oldTemplate = tree.readFile(testing::TemplatePath);
    convert();
    expectConverted(oldTemplate);
    expectStillALink(QStringLiteral("c:\\KRM\\Data\\Bak"));
}

TEST_F(LinkedFoldersEndToEndTest, SevrinMakesTheTakeoffDatabaseInALinkedDataFolder)
{
    const QString takeoff = QStringLiteral("c:\\KRM\\DATA\\Hiroi001.mdb");
    ASSERT_TRUE(QFile::remove(tree.host(takeoff)));
    QString window;
    auto program = start(QStringLiteral("Sevrin"), QStringLiteral("現場別標準仕様書の選択"), window);
    ASSERT_FALSE(window.isEmpty()) << program->output().toStdString();
    x.keys(window, { "Tab", "Return" });
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(0, program->exitCode()) << program->output().toStdString();
    EXPECT_EQ(QStringLiteral("ok"), testing::integrityOf(tree.host(takeoff)));
    EXPECT_EQ(std::vector<db::Value>({ 1 }), testing::firstRow(tree.host(takeoff), "Sevrin№"));
    expectStillALink(DataFolder);
}

TEST_F(LinkedFoldersEndToEndTest, QvbackupBacksUpAProjectOfALinkedDataFolder)
{
    backUpByKeys();
    const QString set = QStringLiteral("d:\\krmback\\GENBA001");
    EXPECT_EQ(tree.readFile(DataFolder + "\\GENBA001.MDB"), tree.readFile(set + "\\kbackup.001"));
    EXPECT_EQ(tree.readFile(DataFolder + "\\Hiroi001.mdb"), tree.readFile(set + "\\Hbackup.001"));
    expectStillALink(DataFolder);
}

// The project arrives in the linked data folder as it was backed up.
TEST_F(LinkedFoldersEndToEndTest, QvrestorRestoresIntoALinkedDataFolder)
{
    db::Database registry = db::Database::open(tree.host(DataFolder + "\\BEXLIN.MDB"));
    const QString name = registry.query("SELECT 工事名 FROM 工事テーブル WHERE 番号 = 1").at(0, 0).text();
    const testing::BackedUpProject source = testing::backedUpProject(tree, 1, name);
    backUpByKeys();
    restoreAndExpectDone(1, 4);
    testing::expectRestoredAs(tree, source, 4);
    expectStillALink(DataFolder);
}

// QVgoasan backs project 2 up into c:\krmback and wipes it in the linked data folder.
TEST_F(LinkedFoldersEndToEndTest, QvgoasanResetsAProjectOfALinkedDataFolder)
{
    QString window;
    auto program = start(QStringLiteral("QVgoasan"), ResetCaption, window);
    ASSERT_FALSE(window.isEmpty());
    x.keys(window, { "BackSpace", "BackSpace", "BackSpace" });
    x.type(window, QStringLiteral("2"));
    x.keys(window, { "Return", "F1" });
    QStringList said;
    bool done = false;
    for (int i = 0; i < 20 && !done; ++i) {
        const QString box = x.waitForWindow(program->pid(), QStringLiteral("^(QVgoasan| |削除確認|削除完了)$"));
        if (box.isEmpty())
            break;
        const QString text = x.boxText(box);
        said << text;
        const bool question
            = text.contains(QStringLiteral("よろしいですか？")) || text.contains(QStringLiteral("消しますか？"));
        done = text.contains(QStringLiteral(" をごわさんしました！"))
            || text.contains(QStringLiteral("ごわさんできなかった工事があります。"));
        x.answer(box, { question ? QStringLiteral("y") : QStringLiteral("Return") });
    }
    EXPECT_TRUE(said.join('\n').contains(QStringLiteral(" をごわさんしました！"))) << said.join('\n').toStdString();
    endWithEsc(*program, window);
    EXPECT_FALSE(tree.exists(DataFolder + "\\Hiroi002.mdb"));
    const auto volumes = winfs::list(QStringLiteral("c:\\krmback\\GENBA002\\kbackup.*"));
    EXPECT_TRUE(volumes && !volumes->isEmpty());
    expectStillALink(DataFolder);
}

} // namespace
} // namespace krm::e2e
