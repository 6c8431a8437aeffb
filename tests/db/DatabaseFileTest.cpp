// Opening and creating database files: what open refuses, that it never creates, and that a file copied byte
// for byte after a committed write holds the write.

#include "DbTestSupport.h"

#include "db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace krm::db {
namespace {

using dbtest::errorNumberOf;

class DatabaseFileTest : public dbtest::TempFolderTest {
protected:
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(pathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(DatabaseFileTest, OpeningAMissingFileFailsAndCreatesNothing)
{
    const QString path = pathOf("GENBA001.MDB");
    try {
        Database::open(path);
        FAIL() << "open of a missing file succeeded";
    } catch (const DbError& error) {
        EXPECT_EQ(jet::FileNotFound, error.number());
        EXPECT_EQ(path, error.detail());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(folder().path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(DatabaseFileTest, FilesThatAreNoDatabaseAreRefusedAndLeftAlone)
{
    // An empty file would pass for an empty SQLite database and be written into.
    struct Case {
        const char* name;
        QByteArray content;
        int number;
    };
    const Case cases[] = {
        { "empty.mdb", QByteArray(), jet::UnrecognizedFormat },
        { "text.mdb", QByteArray("Standard Jet DB\0\0\0\0", 19), jet::UnrecognizedFormat },
        { "short.mdb", QByteArray("SQLite", 6), jet::UnrecognizedFormat },
        // Header of a database, then garbage: a damaged file.
        { "damaged.mdb", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xA5'), jet::CorruptDatabase },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.name, c.content);
        const int number = errorNumberOf([&] { Database::open(pathOf(c.name)); });
        // SQLite reads a page of garbage as either damaged or foreign, depending on which bytes it meets.
        if (c.number == jet::CorruptDatabase)
            EXPECT_TRUE(number == jet::CorruptDatabase || number == jet::UnrecognizedFormat) << number;
        else
            EXPECT_EQ(c.number, number);
        QFile file(pathOf(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(c.content, file.readAll());
    }
}

TEST_F(DatabaseFileTest, AFolderIsNoDatabase)
{
    ASSERT_TRUE(QDir(folder().path()).mkdir("GENBA001.MDB"));
    EXPECT_EQ(jet::CannotOpen, errorNumberOf([&] { Database::open(pathOf("GENBA001.MDB")); }));
}

TEST_F(DatabaseFileTest, CreateMakesAFileThatOpenRecognises)
{
    {
        Database created = Database::create(pathOf("new.mdb"));
        EXPECT_TRUE(created.tables().isEmpty());
    }
    EXPECT_GT(QFileInfo(pathOf("new.mdb")).size(), 0);
    Database opened = Database::open(pathOf("new.mdb"));
    EXPECT_TRUE(opened.tables().isEmpty());
    EXPECT_FALSE(opened.isReadOnly());
}

TEST_F(DatabaseFileTest, CreateRefusesAnExistingFileAndAMissingFolder)
{
    writeFile("BEXLIN.MDB", "keep me");
    EXPECT_EQ(jet::DatabaseExists, errorNumberOf([&] { Database::create(pathOf("BEXLIN.MDB")); }));
    QFile kept(pathOf("BEXLIN.MDB"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray("keep me"), kept.readAll());

    EXPECT_EQ(jet::InvalidPath, errorNumberOf([&] { Database::create(pathOf("no/such/folder/new.mdb")); }));
    EXPECT_FALSE(QFileInfo::exists(pathOf("no")));
}

TEST_F(DatabaseFileTest, JournalModeIsDeleteEvenForAFileLeftInWal)
{
    {
        Database created = Database::create(pathOf("wal.mdb"));
        EXPECT_EQ(QString("delete"), created.query("PRAGMA journal_mode").at(0, 0).text());
        created.query("PRAGMA journal_mode = WAL");
        created.execute("CREATE TABLE t (a INTEGER)");
    }
    Database opened = Database::open(pathOf("wal.mdb"));
    EXPECT_EQ(QString("delete"), opened.query("PRAGMA journal_mode").at(0, 0).text());
}

TEST_F(DatabaseFileTest, AByteCopyAfterACommittedWriteHoldsTheWrite)
{
    Database database = Database::create(pathOf("GENBA001.MDB"));
    database.createTable("加工テーブル", { { "行NO", ColumnType::longInteger() }, { "階", ColumnType::integer() } });
    {
        Transaction transaction(database);
        database.execute("INSERT INTO 加工テーブル (行NO, 階) VALUES (?, ?)", { 1, 3 });
        transaction.commit();
    }
    database.execute("INSERT INTO 加工テーブル (行NO, 階) VALUES (?, ?)", { 2, 5 });

    // The connection stays open while the file is copied, as a backup run copies a file another program uses.
    ASSERT_TRUE(QFile::copy(pathOf("GENBA001.MDB"), pathOf("copy.mdb")));
    EXPECT_FALSE(QFileInfo::exists(pathOf("GENBA001.MDB-wal")));
    EXPECT_FALSE(QFileInfo::exists(pathOf("GENBA001.MDB-journal")));

    Database copy = Database::open(pathOf("copy.mdb"));
    const QueryResult rows = copy.query("SELECT 行NO, 階 FROM 加工テーブル ORDER BY 行NO");
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(Value(3), rows.at(0, "階"));
    EXPECT_EQ(Value(5), rows.at(1, "階"));
}

TEST_F(DatabaseFileTest, AWriteLockedByAnotherConnectionFailsAfterTheTimeout)
{
    Database first = Database::create(pathOf("BEXLIN.MDB"));
    first.execute("CREATE TABLE t (a INTEGER)");
    Database second = Database::open(pathOf("BEXLIN.MDB"), OpenOptions { .busyTimeoutMs = 50 });

    Transaction holding(first);
    first.execute("INSERT INTO t VALUES (1)");
    try {
        second.execute("INSERT INTO t VALUES (2)");
        FAIL() << "write through a locked file succeeded";
    } catch (const DbError& error) {
        EXPECT_EQ(jet::Locked, error.number());
        EXPECT_EQ(QString("INSERT INTO t VALUES (2)"), error.statement());
        EXPECT_NE(0, error.sqliteCode());
    }
    holding.commit();
    EXPECT_EQ(1, second.execute("INSERT INTO t VALUES (2)"));
}

TEST_F(DatabaseFileTest, AReadOnlyFileOpensForReadingAndRefusesWrites)
{
    {
        Database created = Database::create(pathOf("ro.mdb"));
        created.execute("CREATE TABLE t (a INTEGER)");
    }
    ASSERT_TRUE(QFile::setPermissions(pathOf("ro.mdb"), QFileDevice::ReadOwner));
    if (QFileInfo(pathOf("ro.mdb")).isWritable())
        GTEST_SKIP() << "running as a user that can write any file";
    Database database = Database::open(pathOf("ro.mdb"));
    EXPECT_TRUE(database.isReadOnly());
    EXPECT_EQ(0, database.query("SELECT count(*) FROM t").at(0, 0).integer());
    EXPECT_EQ(jet::ReadOnly, errorNumberOf([&] { database.execute("INSERT INTO t VALUES (1)"); }));
}

TEST_F(DatabaseFileTest, CallsOnAClosedDatabaseThrow)
{
    Database database = Database::create(pathOf("x.mdb"));
    database.close();
    EXPECT_FALSE(database.isOpen());
    EXPECT_EQ(jet::ObjectClosed, errorNumberOf([&] { database.query("SELECT 1"); }));
    EXPECT_FALSE(database.hasTable("t"));
}

} // namespace
} // namespace krm::db
