// Databases on their way into and out of a set: copied under a read transaction while others may write them,
// checked before a restore uses them, and never rolled back by a journal that is not their own.

#include "backupset/DatabaseHandOver.h"
#include "db/Database.h"
#include "fixtures/CrashedWriter.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "office/HeldDatabase.h"
#include "office/LiveDatabaseCopy.h"
#include "tests/support/TempDriveTree.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace krm {
namespace {

using testing::TempDriveTree;

const QString Site = QStringLiteral("\\KRM\\DATA\\GENBA001.MDB");
const QString Copy = QStringLiteral("\\krmlha\\heimen\\HEIMEN3D");
// An unfinished transaction that writes enough pages to reach the file.
const QString Unfinished
    = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                     "INSERT INTO 加工テーブル (行NO, 予備5) SELECT i, i FROM n");

qint64 rowsOf(const QString& hostPath)
{
    db::Database database = db::Database::open(hostPath);
    return database.query(QStringLiteral("SELECT count(*) FROM 加工テーブル")).at(0, 0).integer();
}

class DatabaseHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixtures::buildSiteDatabase(tree.host(Site), { .rows = { { .rowNo = 1 }, { .rowNo = 2 } } });
        tree.makeFolder(QStringLiteral("\\krmlha\\heimen"));
    }

    TempDriveTree tree;
};

TEST_F(DatabaseHandOverTest, AJournalACrashedWriterLeftIsRolledBackBeforeTheCopy)
{
    const QByteArray committed = tree.readFile(Site);
    fixtures::leaveCrashedWriter(tree.host(Site), Unfinished);
    // The file itself holds pages of the unfinished transaction: a byte copy would carry them.
    ASSERT_NE(committed, tree.readFile(Site));
    ASSERT_TRUE(QFileInfo::exists(journalOf(tree.host(Site))));

    ASSERT_TRUE(copyLiveDatabase(Site, Copy).ok());
    EXPECT_EQ(2, rowsOf(tree.host(Copy)));
    EXPECT_TRUE(quickCheck(tree.host(Copy), Copy).ok());
    EXPECT_FALSE(QFileInfo::exists(journalOf(tree.host(Site))));
    // The copy keeps the database's time, as a file copy does.
    EXPECT_EQ(QFileInfo(tree.host(Site)).lastModified(), QFileInfo(tree.host(Copy)).lastModified());

    // A hold reads the same bytes in place, and its check passes them.
    HeldDatabase held;
    ASSERT_TRUE(held.hold(tree.host(Site), Site).ok());
    QByteArray bytes(held.size(), Qt::Uninitialized);
    ASSERT_TRUE(held.read(0, bytes.data(), bytes.size()).ok());
    EXPECT_EQ(tree.readFile(Copy), bytes);
    EXPECT_TRUE(held.check({ QStringLiteral("加工テーブル") }, HeldDatabase::CheckTiming::Beside).ok());
    EXPECT_TRUE(held.release().ok());
}

TEST_F(DatabaseHandOverTest, ACopyThatFailsItsCheckIsRefusedAndLeavesNothing)
{
    // A page of the table's tree overwritten: the engine opens the file, its check does not pass.
    QByteArray damaged = tree.readFile(Site);
    const qsizetype pageSize = 4096;
    damaged.replace(pageSize + 8, 64, QByteArray(64, '\x7f'));
    tree.writeFile(Site, damaged);
    const Status copied = copyLiveDatabase(Site, Copy);
    EXPECT_FALSE(copied.ok());
    EXPECT_TRUE(copied.message().startsWith(Site)) << copied.message().toStdString();
    EXPECT_FALSE(tree.exists(Copy));

    // What a restore would refuse is refused here, before it can go into a set.
    tree.writeFile(Site, "not a database");
    EXPECT_TRUE(copyLiveDatabase(Site, Copy).message().contains(QStringLiteral("データベースとして開けません")));
    EXPECT_FALSE(tree.exists(Copy));
    QFile::remove(tree.host(Site));
    fixtures::buildSiteDatabase(tree.host(Site));
    EXPECT_TRUE(copyLiveDatabase(Site, Copy, { QStringLiteral("加工テーブル") }).ok());
    EXPECT_EQ(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB: テーブル「登録名」がありません。"),
        copyLiveDatabase(Site, Copy, { QStringLiteral("登録名") }).message());
    db::Database::open(tree.host(Site)).execute(QStringLiteral("CREATE VIEW v AS SELECT 1"));
    EXPECT_EQ(QStringLiteral("\\KRM\\DATA\\GENBA001.MDB: 事務所のデータベースにはないビュー「v」があります。"),
        copyLiveDatabase(Site, Copy).message());
}

TEST_F(DatabaseHandOverTest, ARestoredDatabaseMustBeWhatADatabaseOfTheOfficeIs)
{
    const QString joined = QStringLiteral("\\krm\\data\\kbackup.mdb");
    const QByteArray sound = tree.readFile(Site);
    struct Case {
        const char* name;
        std::function<void(db::Database&)> change; // on a copy of the sound database
        QByteArray appended;
        int cut = 0;
        QString refusal; // part of the message; empty: accepted
    };
    const Case cases[] = {
        { "sound", {}, {}, 0, {} },
        { "bytes after its last page", {}, QByteArray(5000, 'x'), 0,
            QStringLiteral("データベースの大きさと合いません") },
        { "a page cut off", {}, {}, 4096, QStringLiteral("データベースの大きさと合いません") },
        { "a trigger",
            [](db::Database& d) {
                d.execute(QStringLiteral("CREATE TRIGGER t AFTER UPDATE ON 加工テーブル BEGIN "
                                         "UPDATE 加工テーブル SET 予備5 = 予備5 + 1; END"));
            },
            {}, 0, QStringLiteral("トリガー「t」") },
        { "a view", [](db::Database& d) { d.execute(QStringLiteral("CREATE VIEW v AS SELECT 1")); }, {}, 0,
            QStringLiteral("ビュー「v」") },
        { "the table it needs a view",
            [](db::Database& d) {
                d.execute(QStringLiteral("ALTER TABLE 加工テーブル RENAME TO 元"));
                d.execute(QStringLiteral("CREATE VIEW 加工テーブル AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                         "SELECT i + 1 FROM n) SELECT i AS 行NO FROM n"));
            },
            {}, 0, QStringLiteral("ビュー「加工テーブル」") },
        { "another schema",
            [](db::Database& d) { d.execute(QStringLiteral("ALTER TABLE 加工テーブル RENAME TO 別表")); }, {}, 0,
            QStringLiteral("テーブル「加工テーブル」がありません。") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.writeFile(joined, sound);
        if (c.change) {
            db::Database database = db::Database::open(tree.host(joined));
            c.change(database);
        }
        QByteArray bytes = tree.readFile(joined);
        bytes.chop(c.cut);
        tree.writeFile(joined, bytes + c.appended);
        const Status checked = checkDatabaseFile(joined, { QStringLiteral("加工テーブル") });
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(checked.ok()) << checked.message().toStdString();
        } else {
            EXPECT_FALSE(checked.ok());
            EXPECT_TRUE(checked.message().contains(c.refusal)) << checked.message().toStdString();
            EXPECT_TRUE(checked.message().startsWith(joined)) << checked.message().toStdString();
        }
    }
}

TEST_F(DatabaseHandOverTest, AJournalWithoutItsDatabaseIsRemoved)
{
    // A journal left beside a name where no database is: it would roll the placed database into its content.
    const QString target = QStringLiteral("\\KRM\\DATA\\GENBA004.MDB");
    fixtures::leaveCrashedWriter(tree.host(Site), Unfinished);
    ASSERT_TRUE(
        QFile::rename(journalOf(tree.host(Site)), tree.host(QStringLiteral("\\KRM\\DATA")) + "/GENBA004.MDB-journal"));
    TargetDatabaseLock lock;
    ASSERT_TRUE(lock.acquire(target).ok());
    EXPECT_FALSE(lock.holds());
    ASSERT_TRUE(lock.removeStrayJournal(target).ok());
    EXPECT_FALSE(QFileInfo::exists(tree.host(QStringLiteral("\\KRM\\DATA")) + "/GENBA004.MDB-journal"));
}

TEST_F(DatabaseHandOverTest, AJournalThatIsNotHotIsRemovedOnceTheTargetIsHeld)
{
    // A write killed as its journal was being finished leaves the journal's header zeroed: the engine neither
    // applies it nor removes it, and every later stamp of the placed database would refuse it.
    const QByteArray before = tree.readFile(Site);
    tree.writeFile(Site + QStringLiteral("-journal"), QByteArray(512, '\0') + QByteArray(4096, '\x42'));
    TargetDatabaseLock lock;
    ASSERT_TRUE(lock.acquire(Site).ok());
    ASSERT_TRUE(lock.holds());
    ASSERT_TRUE(QFileInfo::exists(journalOf(tree.host(Site))));
    ASSERT_TRUE(lock.removeStrayJournal(Site).ok());
    EXPECT_FALSE(QFileInfo::exists(journalOf(tree.host(Site))));
    lock.release();
    EXPECT_EQ(before, tree.readFile(Site));
}

} // namespace
} // namespace krm
