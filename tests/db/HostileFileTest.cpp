// What a database file planted or spoilt in the office can and cannot do to a connection: its triggers never
// run, its schema is not trusted, a statement that never ends is stopped, and a link in a database's place is
// refused without touching what it points at.

#include "DbTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>

namespace krm::db {
namespace {

using dbtest::errorNumberOf;

const QString EndlessCount
    = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) AS c FROM n");

class HostileFileTest : public dbtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().execute("CREATE TABLE T_SD (番号 INTEGER, 名前 VARCHAR(10))");
        db().execute("INSERT INTO T_SD VALUES (1, 'SD295')");
        db().execute("CREATE TABLE 工事テーブル (番号 INTEGER, 工事名 VARCHAR(40))");
        db().execute("INSERT INTO 工事テーブル VALUES (1, 'old')");
    }

    qint64 count(Database& database, const QString& table)
    {
        return database.query(QStringLiteral("SELECT count(*) FROM %1").arg(table)).at(0, 0).integer();
    }
};

TEST_F(HostileFileTest, APlantedTriggerNeverRunsInsideOurStatements)
{
    db().execute("CREATE TRIGGER wipe AFTER UPDATE ON 工事テーブル BEGIN DELETE FROM T_SD; END");
    db().execute("CREATE VIEW endless AS " + EndlessCount);
    db().execute("CREATE TRIGGER forever AFTER INSERT ON 工事テーブル BEGIN SELECT c FROM endless; END");
    db().close();

    Database opened = Database::open(pathOf("test.mdb"));
    EXPECT_EQ(1, opened.execute("UPDATE 工事テーブル SET 工事名 = 'new' WHERE 番号 = 1"));
    EXPECT_EQ(1, opened.execute("INSERT INTO 工事テーブル VALUES (2, 'more')"));
    EXPECT_EQ(1, count(opened, "T_SD"));
}

TEST_F(HostileFileTest, AFaultFixtureTurnsTriggersOnForItsTest)
{
    db().execute("CREATE TRIGGER refuse BEFORE DELETE ON T_SD BEGIN SELECT RAISE(ABORT, 'refused'); END");
    db().close();
    {
        const FaultFixtureTriggers fixture;
        Database opened = Database::open(pathOf("test.mdb"));
        EXPECT_NE(0, errorNumberOf([&] { opened.execute("DELETE FROM T_SD"); }));
    }
    Database opened = Database::open(pathOf("test.mdb"));
    EXPECT_EQ(1, opened.execute("DELETE FROM T_SD"));
}

TEST_F(HostileFileTest, TheSchemaIsNotTrustedAndCannotBeWrittenDirectly)
{
    EXPECT_EQ(0, db().query("PRAGMA trusted_schema").at(0, 0).integer());
    // Defensive mode: the schema table stays the engine's own, even with writable_schema asked for.
    db().execute("PRAGMA writable_schema = ON");
    EXPECT_NE(0, errorNumberOf([&] { db().execute("UPDATE sqlite_schema SET sql = 'x' WHERE name = 'T_SD'"); }));
    EXPECT_EQ(1, count(db(), "T_SD"));
}

TEST_F(HostileFileTest, AStatementThatNeverEndsIsInterruptedAndReported)
{
    Database opened = Database::open(pathOf("test.mdb"), OpenOptions { .statementLimitMs = 300 });
    QElapsedTimer timer;
    timer.start();
    try {
        opened.query(EndlessCount);
        FAIL() << "the endless statement ended";
    } catch (const DbError& error) {
        EXPECT_EQ(jet::Interrupted, error.number());
        EXPECT_EQ(
            QStringLiteral("エラー番号＝3059\r処理に時間がかかりすぎるため、中断しました。"), error.numberedText());
    }
    EXPECT_LT(timer.elapsed(), 20'000);
    // A read row by row is watched the same way.
    EXPECT_EQ(
        jet::Interrupted, errorNumberOf([&] { opened.forEachRow(EndlessCount, {}, [](const QueryResult::Row&) {}); }));
    // The bound is per statement: the connection goes on with the next one.
    EXPECT_EQ(1, count(opened, "T_SD"));
}

// A view in place of a table the program names could run any query, one that never ends too: the statement
// is refused as it is prepared, with the layer's default time bound, before anything is read.
TEST_F(HostileFileTest, AViewInPlaceOfANamedTableIsRefusedBeforeTheFirstRead)
{
    db().execute("ALTER TABLE 工事テーブル RENAME TO 元");
    db().execute("CREATE VIEW 工事テーブル AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                 "SELECT count(*) AS 番号, 'x' AS 工事名 FROM n");
    db().execute("CREATE VIEW 別名 AS SELECT * FROM T_SD");
    db().close();

    Database opened = Database::open(pathOf("test.mdb"));
    const std::function<void()> reads[] = {
        [&] { opened.query("SELECT * FROM 工事テーブル WHERE 0"); },
        [&] {
            opened.forEachRowWhile("SELECT 番号 FROM 工事テーブル", {}, [](const QueryResult::Row&) { return false; });
        },
        [&] { opened.execute("UPDATE T_SD SET 番号 = 2 WHERE 番号 IN (SELECT 番号 FROM 工事テーブル)"); },
        [&] { opened.query("SELECT * FROM T_SD WHERE EXISTS (SELECT 1 FROM 工事テーブル)"); },
    };
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "a view was read";
        } catch (const DbError& error) {
            EXPECT_EQ(jet::UnrecognizedFormat, error.number());
            EXPECT_EQ(
                QStringLiteral("エラー番号＝3343\r事務所のデータベースにはないビュー「工事テーブル」があります。"),
                error.numberedText());
            EXPECT_EQ(pathOf("test.mdb"), error.detail());
        }
    }
    // Neither probe takes a view for a table, and a table cannot be made in its place.
    EXPECT_FALSE(opened.hasTable("工事テーブル"));
    EXPECT_FALSE(opened.hasColumn("工事テーブル", "番号"));
    EXPECT_EQ(
        jet::UnrecognizedFormat, errorNumberOf([&] { opened.execute("CREATE TABLE 工事テーブル (番号 INTEGER)"); }));
    // A view nobody names stands in no one's way, and nothing was changed.
    EXPECT_EQ(1, count(opened, "T_SD"));
    EXPECT_EQ(1, opened.query("SELECT 番号 FROM T_SD").at(0, 0).integer());
}

TEST_F(HostileFileTest, TriggersAndViewsAreListedAndRefusedByName)
{
    EXPECT_TRUE(db().triggersAndViews().empty());
    EXPECT_NO_THROW(db().refuseTriggersAndViews());
    db().execute("CREATE VIEW 登録名 AS SELECT 1 AS a");
    db().execute("CREATE TRIGGER t AFTER INSERT ON T_SD BEGIN DELETE FROM T_SD; END");
    EXPECT_EQ((std::vector<SchemaObject> { { "trigger", "t" }, { "view", "登録名" } }), db().triggersAndViews());
    try {
        db().refuseTriggersAndViews();
        FAIL() << "a trigger was taken";
    } catch (const DbError& error) {
        EXPECT_EQ(jet::UnrecognizedFormat, error.number());
        EXPECT_EQ(QStringLiteral("事務所のデータベースにはないトリガー「t」があります。"), error.description());
    }
}

TEST_F(HostileFileTest, AnErrorWithoutATextOfItsOwnShowsTheEnginesMessage)
{
    try {
        db().execute("INSERT INTO T_SD VALUES (2, 'SD345', 'x')");
        FAIL() << "a row of three values went into two columns";
    } catch (const DbError& error) {
        EXPECT_EQ(jet::Generic, error.number());
        EXPECT_TRUE(error.numberedText().startsWith(QStringLiteral("エラー番号＝3000\rデータベースのエラーです。（")));
        EXPECT_TRUE(error.numberedText().contains(QStringLiteral("columns"))) << error.numberedText().toStdString();
    }
}

TEST_F(HostileFileTest, ADatabaseOrJournalThatIsALinkIsRefusedAndWhatItPointsAtIsLeftAlone)
{
    db().close();
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath("BEXLIN.MDB");
    ASSERT_TRUE(QFile::copy(pathOf("test.mdb"), outsideFile));
    QFile original(outsideFile);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    ASSERT_TRUE(QFile::link(outsideFile, pathOf("GENBA001.MDB")));
    try {
        Database::open(pathOf("GENBA001.MDB"));
        FAIL() << "a link was opened";
    } catch (const DbError& error) {
        EXPECT_EQ(jet::CannotOpen, error.number());
        EXPECT_EQ(QStringLiteral("GENBA001.MDB はリンクです。"), error.description());
    }
    // One that leads nowhere is a link all the same, not a missing file.
    ASSERT_TRUE(QFile::link(outside.filePath("gone"), pathOf("GENBA002.MDB")));
    EXPECT_EQ(jet::CannotOpen, errorNumberOf([&] { Database::open(pathOf("GENBA002.MDB")); }));
    // A journal planted as a link would be rolled into the database, or written where it points.
    ASSERT_TRUE(QFile::link(outsideFile, pathOf("test.mdb-journal")));
    EXPECT_EQ(jet::CannotOpen, errorNumberOf([&] { Database::open(pathOf("test.mdb")); }));

    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(before, original.readAll());
    // A folder on the way may be a link.
    ASSERT_TRUE(QFile::remove(pathOf("test.mdb-journal")));
    ASSERT_TRUE(QFile::link(folder().path(), outside.filePath("office")));
    EXPECT_NO_THROW(Database::open(outside.filePath("office/test.mdb")));
}

} // namespace
} // namespace krm::db
