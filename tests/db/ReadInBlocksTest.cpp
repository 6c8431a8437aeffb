// A connection that reads its file in blocks: it sees every change committed between its reads, by another
// connection or by itself, however the file grew or shrank, and the engine's check through it finds what the
// check page by page finds.

#include "DbTestSupport.h"

#include <QFile>

namespace krm::db {
namespace {

class ReadInBlocksTest : public dbtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("CREATE TABLE 図面 (番号 INTEGER PRIMARY KEY, データ BLOB)");
        // Blobs of several pages each, so that the file is read in runs and between them.
        for (int i = 0; i < 120; ++i)
            db().execute("INSERT INTO 図面 VALUES (?, randomblob(9000 + ?))", { i, i * 37 });
    }

    static Database openInBlocks(const QString& path)
    {
        OpenOptions options;
        options.readsInBlocks = true;
        return Database::open(path, options);
    }

    static std::vector<QueryResult::Row> contentsOf(Database& database)
    {
        return database.query("SELECT 番号, データ FROM 図面 ORDER BY 番号").rows();
    }
};

TEST_F(ReadInBlocksTest, EveryCommittedChangeIsSeenByTheNextRead)
{
    Database inBlocks = openInBlocks(pathOf("test.mdb"));
    ASSERT_EQ(contentsOf(db()), contentsOf(inBlocks));
    struct Case {
        const char* what;
        const char* sql;
        bool byItself;
        const char* afterwards = nullptr;
    };
    const Case cases[] = {
        { "blobs rewritten in place", "UPDATE 図面 SET データ = randomblob(length(データ)) WHERE 番号 % 3 = 0", false },
        { "the file grown", "INSERT INTO 図面 SELECT 番号 + 1000, randomblob(20000) FROM 図面 WHERE 番号 < 40", false },
        { "the file shrunk", "DELETE FROM 図面 WHERE 番号 >= 60", false, "VACUUM" },
        { "written by the connection itself", "UPDATE 図面 SET データ = randomblob(5000) WHERE 番号 < 30", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (c.byItself ? inBlocks : db()).execute(QString::fromUtf8(c.sql));
        if (c.afterwards)
            db().execute(QString::fromUtf8(c.afterwards));
        EXPECT_EQ(contentsOf(db()), contentsOf(inBlocks));
        EXPECT_EQ(Value("ok"), inBlocks.query("PRAGMA quick_check").at(0, 0));
    }
}

TEST_F(ReadInBlocksTest, TheChecksVerdictOnADamagedFileIsTheSame)
{
    const QString path = pathOf("test.mdb");
    const qint64 pageSize = db().query("PRAGMA page_size").at(0, 0).integer();
    db().close();
    {
        // Pages in the middle of the blobs' chains overwritten.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(file.size() / 2 / pageSize * pageSize));
        file.write(QByteArray(static_cast<int>(3 * pageSize), '\x5a'));
    }
    Database byPages = Database::open(path);
    Database inBlocks = openInBlocks(path);
    // What the check lists, or the error it stops with.
    const auto verdictOf = [](Database& database) {
        try {
            QStringList lines;
            for (const QueryResult::Row& row : database.query("PRAGMA quick_check").rows())
                lines << row.at(0).toText();
            return lines.join(u'\n');
        } catch (const DbError& error) {
            return QStringLiteral("error %1").arg(error.number());
        }
    };
    const QString expected = verdictOf(byPages);
    ASSERT_NE(QStringLiteral("ok"), expected);
    EXPECT_EQ(expected, verdictOf(inBlocks));
}

} // namespace
} // namespace krm::db
