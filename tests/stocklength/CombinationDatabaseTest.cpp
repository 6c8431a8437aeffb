/*
 * Tests the stock-length combination database helpers against a scratch drive tree. They cover
 * creating and opening the file, finding a table by name, and making the table with its sample
 * rows. They also cover reporting failures in message boxes, turning texts into bound values, and
 * reading field values back as text or numbers. The fixture supplies the tree, paths and scripted
 * boxes, and Open_CombinationDatabase fills the optional connection, which stays empty after a
 * failed open.
 */
#include "stocklength/CombinationDatabase.h"
#include "db/DbError.h"
#include "fixtures/CombinationDatabaseBuilder.h"
#include "platform/EventPump.h"
#include "tests/stocklength/StockLengthTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace krm::stocklength {
namespace {

using test::StoredTuple;

const QString SampleMessage = QStringLiteral("サンプルの取合せデータを生成します。　　\r\r"
                                             "表示された「太さ」の選択や切寸法・定尺を上書きして、\r\r"
                                             "本データにして下さい。\r\r\r"
                                             "(サンプルは、１グループに登録されます。)");

class CombinationDatabaseTest : public test::StockLengthTest {
protected:
    NullEventPump pump;
    // Stays empty after a failed open.
    std::optional<db::Database> connection;
};

// Creating the file makes no table. Making the table shows the sample message and writes 140 rows:
// the sample rows once for each of four diameters, in diameter order, all with material 1 and
// group "1".
TEST_F(CombinationDatabaseTest, FirstStartMakesFileTableAndTheSampleRows)
{
    ASSERT_TRUE(Create_CombinationDatabase(combinationDbPath(), boxes, pump));
    ASSERT_TRUE(Open_CombinationDatabase(connection, combinationDbPath(), boxes, pump));
    EXPECT_FALSE(Check_TableExists(CombinationTableName, *connection));
    boxes.expect(SampleMessage);
    ASSERT_TRUE(Create_CombinationTable(CombinationTableName, *connection, boxes, pump));
    EXPECT_EQ(MsgIcon::Information, boxes.shown().at(0).icon);
    EXPECT_EQ(QStringLiteral("取合せ･サンプルを生成"), boxes.shown().at(0).title);
    EXPECT_TRUE(Check_TableExists(CombinationTableName, *connection));

    const std::vector<StoredTuple> rows = storedRows();
    ASSERT_EQ(140u, rows.size());
    for (int d = 0; d < 4; ++d) {
        for (int k = 0; k < SampleRowCount; ++k) {
            const SampleRow& sample = SampleRows[k];
            EXPECT_EQ(StoredTuple(1, QStringLiteral("1"), SampleDiameters[d], sample.from, sample.to, sample.stock),
                rows.at(d * SampleRowCount + k));
        }
    }
    EXPECT_EQ(StoredTuple(1, "1", 10, 1, 300, 4500), rows.front());
    EXPECT_EQ(StoredTuple(1, "1", 19, 4001, 4250, 4500), rows.back());

    // The layout other programs may read: Long columns, texts of 20 and 50, the key of three columns.
    QStringList declared;
    QStringList key;
    // Each column's declared type is collected, and its name too when the column belongs to the
    // primary key.
    for (const db::ColumnInfo& info : connection->columns(CombinationTableName)) {
        declared << info.name + QLatin1Char(' ') + info.declaredType;
        if (info.primaryKey)
            key << info.name;
    }
    EXPECT_EQ(QStringList({ "材質 INTEGER", "グループ VARCHAR(20)", "太さ INTEGER", "開始切り寸 INTEGER",
                  "終了切り寸 INTEGER", "定尺 INTEGER", "備考 VARCHAR(50)" }),
        declared);
    EXPECT_EQ(QStringList({ "材質", "太さ", "開始切り寸" }), key);
}

// A table counts as present even when empty, but its name must match exactly, letter case
// included.
TEST_F(CombinationDatabaseTest, TableIsFoundOnlyUnderItsExactName)
{
    fixtures::buildCombinationDatabase(dbHost());
    ASSERT_TRUE(Open_CombinationDatabase(connection, combinationDbPath(), boxes, pump));
    EXPECT_TRUE(Check_TableExists(CombinationTableName, *connection)); // empty, yet there
    connection->execute(QStringLiteral("CREATE TABLE Teijyaku (a INTEGER)"));
    EXPECT_TRUE(Check_TableExists(QStringLiteral("Teijyaku"), *connection));
    EXPECT_FALSE(Check_TableExists(QStringLiteral("TEIJYAKU"), *connection));
    EXPECT_FALSE(Check_TableExists(QStringLiteral("固定定尺"), *connection));
}

// A view already holding the table's name makes creation fail. The box shows the statement, then a
// blank line and the error, with no icon or title, and no table is left behind.
TEST_F(CombinationDatabaseTest, TableThatCannotBeMadeShowsItsStatementAndLeavesNothing)
{
    fixtures::buildCombinationDatabase(dbHost(), { .withTable = false });
    {
        db::Database database = db::Database::open(dbHost());
        // Something else of that name stands in the way.
        database.execute(QStringLiteral("CREATE VIEW 固定定尺テーブル AS SELECT 1 AS a"));
    }
    ASSERT_TRUE(Open_CombinationDatabase(connection, combinationDbPath(), boxes, pump));
    EXPECT_FALSE(Check_TableExists(CombinationTableName, *connection));
    boxes.expectContaining(QStringLiteral("CREATE TABLE \"固定定尺テーブル\" (\"材質\" INTEGER"));
    EXPECT_FALSE(Create_CombinationTable(CombinationTableName, *connection, boxes, pump));
    const MessageBox& box = boxes.shown().at(0);
    EXPECT_TRUE(box.text.contains(QStringLiteral("))\r\r"))) << box.text.toStdString(); // statement, then the error
    EXPECT_EQ(MsgIcon::None, box.icon);
    EXPECT_FALSE(box.title.has_value());
    EXPECT_TRUE(connection->tables().isEmpty());
}

// Creating reports a missing folder together with the path, and opening a missing file fails
// without any box. A file that is not a database gets the format error with its data source. Every
// box shown uses the critical icon and the database-error title.
TEST_F(CombinationDatabaseTest, FileThatCannotBeMadeOrOpenedIsReported)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool create;
        const char* message; // "" : none
    };
    const Case cases[] = {
        { "no data folder", [&] { QDir(tree.host(QStringLiteral("\\KRM\\DATA"))).removeRecursively(); }, true,
            "データベースの生成エラー：パスが正しくありません。\r\r(\\KRM\\DATA\\ZRTeijyaku.mdb)" },
        { "no file to open", [] {}, false, "" },
        { "not a database",
            [&] { tree.writeFile(QStringLiteral("\\KRM\\DATA\\ZRTeijyaku.mdb"), QByteArray(4096, 'x')); }, false,
            "データベースのオープンエラー：データベースの形式を認識できません。\r\r"
            "(Data Source=\\KRM\\DATA\\ZRTeijyaku.mdb)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round restores the folder and removes the file, so earlier rounds leave nothing
        // behind.
        tree.makeFolder(QStringLiteral("\\KRM\\DATA"));
        QFile::remove(dbHost());
        testing::ScriptedMessageBoxes caseBoxes;
        c.prepare();
        // An empty message means the case expects no box.
        if (*c.message)
            caseBoxes.expect(QString::fromUtf8(c.message));
        if (c.create)
            EXPECT_FALSE(Create_CombinationDatabase(combinationDbPath(), caseBoxes, pump));
        else
            EXPECT_FALSE(Open_CombinationDatabase(connection, combinationDbPath(), caseBoxes, pump));
        EXPECT_FALSE(connection.has_value());
        for (const MessageBox& box : caseBoxes.shown()) {
            EXPECT_EQ(QStringLiteral("データベース・エラー"), box.title);
            EXPECT_EQ(MsgIcon::Critical, box.icon);
        }
    }
}

// Blank or null text becomes a null value, and any other text is kept as it is. Numbers are read
// from leading digits only, so "12組" gives 12 and "組12" gives zero.
TEST(CombinationFields, SqlTextAndFieldReaders)
{
    EXPECT_TRUE(Make_SqlText(QString()).isNull());
    EXPECT_TRUE(Make_SqlText(QStringLiteral("   ")).isNull());
    EXPECT_EQ(db::Value(QStringLiteral("3")), Make_SqlText(QStringLiteral("3")));
    EXPECT_EQ(db::Value(QStringLiteral(" 3 ")), Make_SqlText(QStringLiteral(" 3 "))); // untrimmed
    EXPECT_EQ(db::Value(QStringLiteral("it's")), Make_SqlText(QStringLiteral("it's"))); // bound, never quoted

    EXPECT_EQ(QString(), Get_FieldText(db::Value()));
    EXPECT_EQ(QStringLiteral("4500"), Get_FieldText(db::Value(4500)));
    EXPECT_TRUE(Get_FieldNumber(db::Value()).isZero());
    EXPECT_EQ(DecimalNumber::fromInteger(4500), Get_FieldNumber(db::Value(4500)));
    EXPECT_EQ(DecimalNumber::fromInteger(12), Get_FieldNumber(db::Value(QStringLiteral("12組"))));
    EXPECT_TRUE(Get_FieldNumber(db::Value(QStringLiteral("組12"))).isZero());
}

} // namespace
} // namespace krm::stocklength
