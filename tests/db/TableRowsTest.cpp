// Row access by position and by name: the first row of a table edited or added, field i set, each
// assignment converted and refused on its own.

#include "DbTestSupport.h"

#include "db/TableRows.h"

namespace krm::db {
namespace {

using dbtest::errorNumberOf;

class TableRowsTest : public dbtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().createTable("梁共通仕様",
            { { "a", ColumnType::integer() }, { "b", ColumnType::text(4) }, { "c", ColumnType::longInteger() },
                { "d", ColumnType::doubleReal() } });
        db().execute("CREATE TABLE 既定値 (a SMALLINT DEFAULT 7, b VARCHAR(4) DEFAULT 'x')");
    }
    QueryResult all(const char* table) { return db().query(QString("SELECT * FROM %1 ORDER BY rowid").arg(table)); }
};

TEST_F(TableRowsTest, AnEmptyTableGetsANewRowWithItsDefaults)
{
    TableRows rows = TableRows::read(db(), "既定値");
    ASSERT_TRUE(rows.isEmpty());
    EXPECT_EQ(2, rows.fieldCount());
    RowEditor editor = rows.addNew();
    editor.set(1, "y");
    editor.update();
    const QueryResult stored = all("既定値");
    ASSERT_EQ(1, stored.rowCount());
    EXPECT_EQ(Value(7), stored.at(0, "a"));
    EXPECT_EQ(Value("y"), stored.at(0, "b"));
}

TEST_F(TableRowsTest, OnlyTheFirstRowIsEditedAndOnlyItsAssignedFields)
{
    db().execute("INSERT INTO 梁共通仕様 VALUES (1, 'one', 10, 1.5)");
    db().execute("INSERT INTO 梁共通仕様 VALUES (2, 'two', 20, 2.5)");
    TableRows rows = TableRows::read(db(), "梁共通仕様");
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(Value("one"), rows.value(0, 1));
    EXPECT_EQ(Value(1.5), rows.value(0, "D"));

    RowEditor editor = rows.edit(0);
    editor.set(0, "40"); // a numeric field receives the number
    editor.set("C", 100);
    editor.update();

    const QueryResult stored = all("梁共通仕様");
    EXPECT_EQ(QueryResult::Row({ Value(40), Value("one"), Value(100), Value(1.5) }), stored.rows()[0]);
    EXPECT_EQ(QueryResult::Row({ Value(2), Value("two"), Value(20), Value(2.5) }), stored.rows()[1]);
    // The rows read stay as they were read.
    EXPECT_EQ(Value(1), rows.value(0, 0));
}

TEST_F(TableRowsTest, ARefusedAssignmentIsSkippedAndTheOthersAreWritten)
{
    db().execute("INSERT INTO 梁共通仕様 VALUES (1, 'one', 10, 1.5)");
    TableRows rows = TableRows::read(db(), "梁共通仕様");
    RowEditor editor = rows.edit(0);
    struct Case {
        int position;
        Value value;
        int number;
    };
    const Case cases[] = {
        { 0, Value(""), jet::ConversionError },
        { 0, Value(40000), jet::Overflow },
        { 1, Value("12345"), jet::FieldTooSmall },
        { 2, Value("abc"), jet::ConversionError },
        { 4, Value(1), jet::ItemNotFound },
        { -1, Value(1), jet::ItemNotFound },
        { 3, Value("8"), 0 },
        { 1, Value("四文字だ"), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(c.number, errorNumberOf([&] { editor.set(c.position, c.value); }));
    }
    EXPECT_EQ(jet::ItemNotFound, errorNumberOf([&] { editor.set("E", 1); }));
    editor.update();
    EXPECT_EQ(QueryResult::Row({ Value(1), Value("四文字だ"), Value(10), Value(8.0) }), all("梁共通仕様").rows()[0]);
}

TEST_F(TableRowsTest, RowsAreChosenByConditionAndOrder)
{
    for (int i = 1; i <= 4; ++i)
        db().execute("INSERT INTO 梁共通仕様 (a, b, c) VALUES (?, ?, ?)", { i, i % 2 ? "odd" : "even", 10 - i });
    const TableRows rows = TableRows::read(db(), "梁共通仕様", "b = ?", { "ODD" }, "c");
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(Value(3), rows.value(0, "a"));
    EXPECT_EQ(Value(1), rows.value(1, "a"));
    EXPECT_EQ(jet::ItemNotFound, errorNumberOf([&] { rows.value(2, 0); }));
    EXPECT_EQ(jet::ItemNotFound, errorNumberOf([&] { rows.value(0, "登録AN"); }));
    EXPECT_EQ(-1, rows.fieldIndex("登録AN"));
    EXPECT_EQ(jet::TableNotFound, errorNumberOf([&] { TableRows::read(db(), "壁スリット"); }));
}

TEST_F(TableRowsTest, TheFirstRowReturnedIsDeletedAndOnlyIt)
{
    db().execute("INSERT INTO 梁共通仕様 (a) VALUES (3)");
    db().execute("INSERT INTO 梁共通仕様 (a) VALUES (3)");
    TableRows rows = TableRows::read(db(), "梁共通仕様", "a = ?", { 3 });
    rows.remove(0);
    EXPECT_EQ(1, all("梁共通仕様").rowCount());
    EXPECT_EQ(jet::RecordDeleted, errorNumberOf([&] { rows.remove(0); }));
    RowEditor gone = rows.edit(0);
    gone.set(0, 1);
    EXPECT_EQ(jet::RecordDeleted, errorNumberOf([&] { gone.update(); }));
}

TEST_F(TableRowsTest, ANewRowKeepsBeingTheEditedRowAfterItsUpdate)
{
    RowEditor editor = RowEditor::forNewRow(db(), "梁共通仕様");
    editor.set("a", 1);
    const qint64 rowId = editor.update();
    editor.set("b", "x");
    EXPECT_EQ(rowId, editor.update());
    const QueryResult stored = all("梁共通仕様");
    ASSERT_EQ(1, stored.rowCount());
    EXPECT_EQ(Value("x"), stored.at(0, "b"));
    EXPECT_EQ(Value(1), stored.at(0, "a"));
}

TEST_F(TableRowsTest, AFailedUpdateLeavesTheRowAsItWas)
{
    db().execute("CREATE TABLE 圧接名称 (作成日 VARCHAR(8), 作成時間 VARCHAR(6), PRIMARY KEY (作成日, 作成時間))");
    db().execute("INSERT INTO 圧接名称 VALUES ('20240507', '120000')");
    RowEditor editor = RowEditor::forNewRow(db(), "圧接名称");
    editor.set(0, "20240507");
    editor.set(1, "120000");
    EXPECT_EQ(jet::DuplicateKey, errorNumberOf([&] { editor.update(); }));
    EXPECT_EQ(1, all("圧接名称").rowCount());
}

} // namespace
} // namespace krm::db
