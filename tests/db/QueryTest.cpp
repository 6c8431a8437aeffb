// Statements with bound parameters, results read whole or row by row, text compared without regard to case, and the
// errors SQLite reports turned into Jet numbers.

#include "DbTestSupport.h"

namespace krm::db {
namespace {

using dbtest::errorNumberOf;

class QueryTest : public dbtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().createTable("工事テーブル",
            { { "番号", ColumnType::integer() }, { "工事名", ColumnType::text(40) },
                { "データパス", ColumnType::text(50) }, { "長い工事名", ColumnType::memo() } },
            { "番号" });
        db().execute(
            "INSERT INTO 工事テーブル (番号, 工事名, データパス) VALUES (?, ?, ?)", { 1, "本町ビル", "GENBA001.MDB" });
        db().execute(
            "INSERT INTO 工事テーブル (番号, 工事名, データパス) VALUES (?, ?, ?)", { 7, "東町ビル", "GENBA007.MDB" });
    }
};

TEST_F(QueryTest, TextIsComparedWithoutRegardToCase)
{
    const QueryResult found = db().query("SELECT 番号 FROM 工事テーブル WHERE データパス = 'genba001.mdb'");
    ASSERT_EQ(1, found.rowCount());
    EXPECT_EQ(Value(1), found.at(0, 0));

    const QueryResult bound = db().query("SELECT 番号 FROM 工事テーブル WHERE データパス = ?", { "Genba007.Mdb" });
    ASSERT_EQ(1, bound.rowCount());
    EXPECT_EQ(Value(7), bound.at(0, "番号"));
}

TEST_F(QueryTest, ParametersStayValuesWhateverTheyHold)
{
    const QString hostile = "x' OR '1'='1";
    EXPECT_EQ(0, db().query("SELECT * FROM 工事テーブル WHERE データパス = ?", { hostile }).rowCount());
    EXPECT_EQ(0, db().execute("DELETE FROM 工事テーブル WHERE 工事名 = ?", { hostile }));
    EXPECT_EQ(2, db().query("SELECT * FROM 工事テーブル").rowCount());
}

TEST_F(QueryTest, EveryKindOfValueComesBackAsItWentIn)
{
    db().execute("CREATE TABLE 値 (v)");
    const Value values[] = { Value(), Value(-32768), Value(qint64(1) << 40), Value(4.5), Value(""),
        Value("東町ビル　Ⅱ"), Value::blob(QByteArray()), Value::blob(QByteArray("\0\x01\xff", 3)) };
    for (const Value& value : values)
        db().execute("INSERT INTO 値 (v) VALUES (?)", { value });
    const QueryResult rows = db().query("SELECT v FROM 値 ORDER BY rowid");
    ASSERT_EQ(static_cast<int>(std::size(values)), rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i)
        EXPECT_EQ(values[i], rows.at(i, 0)) << "row " << i;
}

TEST_F(QueryTest, AFunctionOfTheProgramWorksInsideOneStatement)
{
    // Every kind of value reaches the function as it is, and comes back as the function gives it.
    db().defineFunction("echo", 1, [](const std::vector<Value>& arguments) { return arguments.at(0); });
    const QueryResult echoed = db().query("SELECT echo(NULL), echo(7), echo(2.5), echo('東町'), echo(x'00ff')");
    EXPECT_EQ(Value(), echoed.at(0, 0));
    EXPECT_EQ(Value(7), echoed.at(0, 1));
    EXPECT_EQ(Value(2.5), echoed.at(0, 2));
    EXPECT_EQ(Value("東町"), echoed.at(0, 3));
    EXPECT_EQ(Value::blob(QByteArray("\x00\xff", 2)), echoed.at(0, 4));

    db().defineFunction("renamed", 1, [](const std::vector<Value>& arguments) {
        if (arguments.at(0).integer() == 7)
            throw DbError(jet::Generic, QStringLiteral("no seven"));
        return Value(arguments.at(0).toText() + QStringLiteral("号"));
    });
    EXPECT_EQ(1, db().execute("UPDATE 工事テーブル SET 工事名 = renamed(番号) WHERE 番号 = 1"));
    EXPECT_EQ(Value("1号"), db().query("SELECT 工事名 FROM 工事テーブル WHERE 番号 = 1").at(0, 0));
    // A function that throws fails its statement, which changes nothing.
    EXPECT_THROW(db().execute("UPDATE 工事テーブル SET 工事名 = renamed(番号)"), DbError);
    EXPECT_EQ(Value("1号"), db().query("SELECT 工事名 FROM 工事テーブル WHERE 番号 = 1").at(0, 0));
}

TEST_F(QueryTest, AFunctionThatSeesEveryCallIsCalledForEveryRowUntilItIsRemoved)
{
    // Same arguments on every row: a pure function's result may be reused, this one's never is.
    int calls = 0;
    db().defineFunction(
        "tally", 1,
        [&calls](const std::vector<Value>& arguments) {
            ++calls;
            return arguments.at(0);
        },
        Database::FunctionUse::SeesEveryCall);
    EXPECT_EQ(2, db().query("SELECT tally(1) FROM 工事テーブル").rowCount());
    EXPECT_EQ(2, calls);

    db().removeFunction("tally", 1);
    EXPECT_THROW(db().query("SELECT tally(1) FROM 工事テーブル"), DbError);
    EXPECT_EQ(2, calls);
}

TEST_F(QueryTest, ResultsAreReadWholeWithTheirColumnNames)
{
    const QueryResult rows = db().query("SELECT 番号, 工事名 AS 名前, 長い工事名 FROM 工事テーブル ORDER BY 番号 DESC");
    EXPECT_EQ(QStringList({ "番号", "名前", "長い工事名" }), rows.columnNames());
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(Value("東町ビル"), rows.at(0, "名前"));
    EXPECT_TRUE(rows.at(1, "長い工事名").isNull());
    EXPECT_EQ(jet::ItemNotFound, errorNumberOf([&] { rows.at(0, "データパス"); }));
    EXPECT_EQ(jet::ItemNotFound, errorNumberOf([&] { rows.at(2, 0); }));

    // Nothing of the query stays open: the table can be dropped at once.
    db().execute("DROP TABLE 工事テーブル");
}

TEST_F(QueryTest, RowsAreHandedOneAtATimeInTheirOrderWithTheirValues)
{
    db().execute("UPDATE 工事テーブル SET 長い工事名 = ? WHERE 番号 = 7", { "東町ビル新築工事" });
    std::vector<QueryResult::Row> seen;
    db().forEachRow("SELECT 番号, 工事名, 長い工事名 FROM 工事テーブル WHERE 番号 >= ? ORDER BY 番号 DESC", { 0 },
        [&seen](const QueryResult::Row& row) { seen.push_back(row); });
    const std::vector<QueryResult::Row> expected = {
        { Value(7), Value("東町ビル"), Value("東町ビル新築工事") },
        { Value(1), Value("本町ビル"), Value() },
    };
    EXPECT_EQ(expected, seen);

    int calls = 0;
    db().forEachRow("SELECT 番号 FROM 工事テーブル WHERE データパス = ?", { "x' OR '1'='1" },
        [&calls](const QueryResult::Row&) { ++calls; });
    EXPECT_EQ(0, calls);
}

TEST_F(QueryTest, AStreamedReadEndsWhenTheCallerHasSeenEnough)
{
    std::vector<Value> seen;
    db().forEachRowWhile("SELECT 番号 FROM 工事テーブル ORDER BY 番号", {}, [&seen](const QueryResult::Row& row) {
        seen.push_back(row.at(0));
        return false;
    });
    EXPECT_EQ(std::vector<Value>({ Value(1) }), seen);
    // The statement ended with the read: the table can be dropped at once.
    db().execute("DROP TABLE 工事テーブル");
}

TEST_F(QueryTest, AStreamedReadFailsAsAWholeReadDoes)
{
    const auto ignore = [](const QueryResult::Row&) {};
    struct Case {
        const char* sql;
        Database::Params params;
        int number;
    };
    const Case cases[] = {
        { "SELECT * FROM 部位名テーブル", {}, jet::TableNotFound },
        { "SELECT UMK16 FROM 工事テーブル", {}, jet::UnknownName },
        { "SELECT * FROM 工事テーブル WHERE 番号 = ?", {}, jet::UnknownName },
        { "SELECT * FROM 工事テーブル; DROP TABLE 工事テーブル", {}, jet::Generic },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.number, errorNumberOf([&] { db().forEachRow(QString::fromUtf8(c.sql), c.params, ignore); }));
    }

    // An error of the caller's own ends the read; the statement is closed and the table can be dropped.
    int calls = 0;
    EXPECT_EQ(jet::Generic, errorNumberOf([&] {
        db().forEachRow("SELECT 番号 FROM 工事テーブル", {}, [&calls](const QueryResult::Row&) {
            ++calls;
            throw DbError(jet::Generic, QStringLiteral("stop"));
        });
    }));
    EXPECT_EQ(1, calls);
    db().execute("DROP TABLE 工事テーブル");
}

TEST_F(QueryTest, MisusedStatementsAreRefused)
{
    EXPECT_EQ(jet::Generic, errorNumberOf([&] { db().execute("DELETE FROM 工事テーブル; DROP TABLE 工事テーブル"); }));
    EXPECT_EQ(2, db().query("SELECT * FROM 工事テーブル").rowCount());
    // A trailing semicolon, as the programs' statements end, is one statement.
    EXPECT_EQ(0, db().execute("UPDATE 工事テーブル SET 工事名 = 工事名 WHERE 番号 = 99 ;  "));
    EXPECT_EQ(jet::UnknownName, errorNumberOf([&] { db().query("SELECT * FROM 工事テーブル WHERE 番号 = ?"); }));
    EXPECT_EQ(jet::UnknownName, errorNumberOf([&] { db().query("SELECT * FROM 工事テーブル", { 1 }); }));
}

TEST_F(QueryTest, EngineErrorsCarryTheirNumbersCodesAndStatement)
{
    struct Case {
        const char* sql;
        int number;
        const char* named; // the table or column that SQLite's message names
    };
    const Case cases[] = {
        { "INSERT INTO 工事テーブル (番号) VALUES (1)", jet::DuplicateKey, "工事テーブル.番号" },
        { "SELECT * FROM 部位名テーブル", jet::TableNotFound, "部位名テーブル" },
        { "SELECT * FROM main.部位名テーブル", jet::TableNotFound, "部位名テーブル" },
        { "UPDATE 工事テーブル SET UMK16 = 0", jet::UnknownName, "UMK16" },
        { "INSERT INTO 工事テーブル (番号, UMK16) VALUES (2, 0)", jet::Generic, "工事テーブル.UMK16" },
        { "CREATE TABLE 工事テーブル (a INTEGER)", jet::TableExists, "工事テーブル" },
        { "ALTER TABLE 工事テーブル ADD COLUMN 工事名 TEXT", jet::FieldExists, "工事名" },
        { "SELEC 1", jet::Generic, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            db().execute(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_EQ(c.number, error.number());
            EXPECT_EQ(QString::fromUtf8(c.sql), error.statement());
            EXPECT_NE(0, error.sqliteCode());
            EXPECT_FALSE(error.description().isEmpty());
            EXPECT_FALSE(error.detail().isEmpty());
            EXPECT_EQ(QString::fromUtf8(c.named), error.namedObject());
            const QString named = *c.named ? QStringLiteral("（%1）").arg(QString::fromUtf8(c.named)) : QString();
            if (c.number == jet::Generic) {
                // A number without a text of its own says what the engine said: the name, else its message.
                EXPECT_EQ(error.numberedText(), error.numberedTextNaming());
                EXPECT_TRUE(
                    error.numberedText().endsWith(*c.named ? named : QStringLiteral("（%1）").arg(error.detail())))
                    << error.numberedText().toStdString();
            } else {
                EXPECT_EQ(error.numberedText() + named, error.numberedTextNaming());
            }
        }
    }
    // The layer's own refusals name nothing beyond their detail.
    EXPECT_EQ(QString(), DbError(jet::FileNotFound, QStringLiteral("/no/such.mdb")).namedObject());
}

TEST_F(QueryTest, ADuplicateKeyReportsTheExtendedCode)
{
    try {
        db().execute("INSERT INTO 工事テーブル (番号) VALUES (?)", { 7 });
        FAIL() << "duplicate key accepted";
    } catch (const DbError& error) {
        EXPECT_EQ(jet::DuplicateKey, error.number());
        EXPECT_EQ(19, error.sqliteCode()); // SQLITE_CONSTRAINT
        EXPECT_EQ(1555, error.extendedCode()); // SQLITE_CONSTRAINT_PRIMARYKEY
        EXPECT_EQ(QString("主キーまたはインデックスの値が重複するため、変更できませんでした。"), error.description());
    }
}

} // namespace
} // namespace krm::db
