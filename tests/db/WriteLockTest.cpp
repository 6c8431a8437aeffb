// A database held against other programs' writes, taken by path or on an open connection: another process can
// read it but not commit; what this process reads or syncs of the file through the layer leaves the hold in
// place, where closing a handle of its own would not; the holder's own writes become lasting only by its
// commit; a held file can be deleted without leaving a journal behind.

#include "DbTestSupport.h"

#include "db/WriteLock.h"
#include "tests/support/DatabaseWriter.h"
#include "tests/support/ReadOnlyFile.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace krm::db {
namespace {

using testing::OtherWrite;
using testing::writeFromAnotherProgram;

const QString Insert = QStringLiteral("INSERT INTO 加工テーブル VALUES (99)");

class WriteLockTest : public dbtest::TempFolderTest {
protected:
    void SetUp() override
    {
        Database site = Database::create(path);
        site.execute(QStringLiteral("CREATE TABLE 加工テーブル (番号 INTEGER)"));
        site.execute(QStringLiteral("INSERT INTO 加工テーブル VALUES (1)"));
    }

    qint64 rows() const
    {
        return Database::open(path).query(QStringLiteral("SELECT count(*) FROM 加工テーブル")).at(0, 0).integer();
    }

    const QString path = pathOf(QStringLiteral("GENBA001.MDB"));
};

// Closing a held file to readers waits for the readers there are: one that stays refuses it, and the hold goes
// on; once the readers are gone no other program can read the file either until the hold ends, and the
// holder's commit goes through.
TEST_F(WriteLockTest, ClosingAHeldFileToReadersWaitsForTheReadersThereAre)
{
    WriteLock lock = WriteLock::take(path);
    {
        testing::ReadInProgress reader;
        ASSERT_TRUE(reader.start(path, QStringLiteral("SELECT count(*) FROM 加工テーブル")));
        try {
            lock.excludeReaders(200);
            ADD_FAILURE() << "a reader did not refuse it";
        } catch (const DbError& error) {
            EXPECT_EQ(jet::Locked, error.number());
        }
        EXPECT_TRUE(lock.holds());
        EXPECT_EQ(OtherWrite::Locked, writeFromAnotherProgram(path, Insert, 300));
    }
    lock.excludeReaders(200);
    EXPECT_EQ(
        OtherWrite::Locked, writeFromAnotherProgram(path, QStringLiteral("SELECT count(*) FROM 加工テーブル"), 300));
    lock.database().execute(QStringLiteral("DELETE FROM 加工テーブル"));
    lock.commit();
    EXPECT_EQ(0, rows());
}

TEST_F(WriteLockTest, AnotherProgramCanReadButNotWriteUntilTheHoldEnds)
{
    for (const bool committed : { true, false }) {
        SCOPED_TRACE(committed ? "committed" : "released");
        WriteLock lock = WriteLock::take(path);
        lock.database().execute(QStringLiteral("DELETE FROM 加工テーブル"));
        EXPECT_EQ(OtherWrite::Locked, writeFromAnotherProgram(path, Insert, 300));
        // Readers see the file as it was before the holder's write.
        EXPECT_EQ(1, rows());
        if (committed)
            lock.commit();
        else
            lock.release();
        EXPECT_FALSE(lock.holds());
        EXPECT_EQ(committed ? 0 : 1, rows());
        EXPECT_EQ(OtherWrite::Committed, writeFromAnotherProgram(path, Insert));
        Database::open(path).execute(QStringLiteral("DELETE FROM 加工テーブル WHERE 番号 = 99"));
        if (committed)
            Database::open(path).execute(QStringLiteral("INSERT INTO 加工テーブル VALUES (1)"));
    }
}

// Closing any other handle of the file would give up the hold: every read of the layer goes through the engine.
TEST_F(WriteLockTest, TheLayersOwnReadsOfTheFileKeepTheHold)
{
    WriteLock lock = WriteLock::take(path);
    {
        Database reader = Database::open(path);
        reader.execute(QStringLiteral("BEGIN"));
        EXPECT_EQ(1, reader.query(QStringLiteral("SELECT count(*) FROM 加工テーブル")).at(0, 0).integer());
        std::vector<char> bytes(static_cast<size_t>(reader.fileSize()));
        EXPECT_EQ(QFileInfo(path).size(), reader.readFile(0, bytes.data(), reader.fileSize()));
        EXPECT_EQ(0, std::memcmp(bytes.data(), "SQLite format 3", 16));
        reader.execute(QStringLiteral("COMMIT"));
    }
    EXPECT_TRUE(Database::beginsAsDatabase(path));
    EXPECT_EQ(OtherWrite::Locked, writeFromAnotherProgram(path, Insert, 300));
    lock.database().syncFile();
    EXPECT_EQ(OtherWrite::Locked, writeFromAnotherProgram(path, Insert, 300));
    // What the layer guards against: a handle of our own, once closed, has given the hold up.
    {
        QFile plain(path);
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    }
    EXPECT_EQ(OtherWrite::Committed, writeFromAnotherProgram(path, Insert, 300));
}

// A connection that is open already, its own transaction over, is held as a taken one is; one that can only
// read is refused.
TEST_F(WriteLockTest, AnOpenConnectionIsHeldWhereItCanWrite)
{
    {
        Database connection = Database::open(path, OpenOptions { .busyTimeoutMs = 100 });
        EXPECT_EQ(1, connection.query(QStringLiteral("SELECT count(*) FROM 加工テーブル")).at(0, 0).integer());
        WriteLock lock = WriteLock::hold(std::move(connection));
        EXPECT_EQ(path, lock.path());
        EXPECT_EQ(OtherWrite::Locked, writeFromAnotherProgram(path, Insert, 300));
        EXPECT_EQ(jet::Locked,
            dbtest::errorNumberOf([&] { WriteLock::hold(Database::open(path, { .busyTimeoutMs = 100 })); }));
    }
    EXPECT_EQ(OtherWrite::Committed, writeFromAnotherProgram(path, Insert));

    const testing::ReadOnlyFile readOnly(path);
    if (!readOnly.effective())
        GTEST_SKIP() << "the file cannot be made read-only here";
    EXPECT_EQ(jet::ReadOnly, dbtest::errorNumberOf([&] { WriteLock::hold(Database::open(path)); }));
}

TEST_F(WriteLockTest, AFileThatIsHeldOrCannotBeWrittenIsNotTaken)
{
    {
        const WriteLock first = WriteLock::take(path);
        EXPECT_EQ(jet::Locked, dbtest::errorNumberOf([&] { WriteLock::take(path, 100); }));
    }
    QFile notADatabase(pathOf(QStringLiteral("Hiroi001.mdb")));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("Standard Jet DB");
    notADatabase.close();
    EXPECT_EQ(jet::UnrecognizedFormat, dbtest::errorNumberOf([&] { WriteLock::take(notADatabase.fileName()); }));
    EXPECT_EQ(jet::FileNotFound, dbtest::errorNumberOf([&] { WriteLock::take(pathOf(QStringLiteral("none.mdb"))); }));
}

TEST_F(WriteLockTest, AHeldFileIsDeletedWithWhatWasWrittenIntoItAndNoJournalIsLeft)
{
    WriteLock lock = WriteLock::take(path);
    lock.database().execute(QStringLiteral("DELETE FROM 加工テーブル"));
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal")));
    lock.remove();
    EXPECT_FALSE(lock.holds());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
}

} // namespace
} // namespace krm::db
