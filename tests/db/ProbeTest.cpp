// Presence probes of tables and columns, and the table and column lists.

#include "DbTestSupport.h"

namespace krm::db {
namespace {

using dbtest::errorNumberOf;

class ProbeTest : public dbtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().createTable("工事テーブル",
            { { "番号", ColumnType::integer() }, { "工事名", ColumnType::text(40) },
                { "長い工事名", ColumnType::text(100) }, { "取引先コード", ColumnType::longInteger() },
                { "備考", ColumnType::memo() } });
        db().createTable("T_SD", { { "SDコード", ColumnType::integer() }, { "SD名", ColumnType::text(20) } });
    }
};

TEST_F(ProbeTest, AProbeOfAMissingColumnFailsHoweverItIsQuoted)
{
    struct Case {
        const char* sql;
        bool prepares;
    };
    // With double-quoted string literals on, "UMK16" would read as a text and the probe would pass.
    const Case cases[] = {
        { "SELECT [UMK16] FROM 工事テーブル ", false },
        { "SELECT \"UMK16\" FROM 工事テーブル", false },
        { "SELECT UMK16 FROM 工事テーブル", false },
        { "SELECT [長い工事名] FROM 工事テーブル ", true },
        { "SELECT \"長い工事名\" FROM 工事テーブル", true },
        { "SELECT * FROM 工事テーブル WHERE 工事名 = \"x\"", false },
        { "SELECT * FROM 工事テーブル WHERE 工事名 = 'x'", true },
        { "SELECT * FROM 部位名テーブル", false },
        { "SELECT [送信日] FROM 登録名 ", false },
        { "this is no SQL", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(c.prepares, db().prepares(QString::fromUtf8(c.sql)));
    }
    EXPECT_EQ(jet::UnknownName, errorNumberOf([&] { db().query("SELECT \"UMK16\" FROM 工事テーブル"); }));
}

TEST_F(ProbeTest, TablesAndColumnsAreFoundWithoutRegardToCase)
{
    EXPECT_TRUE(db().hasTable("工事テーブル"));
    EXPECT_TRUE(db().hasTable("t_sd"));
    EXPECT_FALSE(db().hasTable("T_取引先"));
    EXPECT_TRUE(db().hasColumn("工事テーブル", "長い工事名"));
    EXPECT_TRUE(db().hasColumn("T_SD", "sdコード"));
    EXPECT_FALSE(db().hasColumn("工事テーブル", "UMK16"));
    EXPECT_FALSE(db().hasColumn("部位名テーブル", "番号"));
    // A name with a quote in it is a name, not a way out of the statement.
    EXPECT_FALSE(db().hasColumn("工事テーブル", "番号\" FROM T_SD --"));
    EXPECT_FALSE(db().hasTable("T_SD\"; DROP TABLE \"T_SD"));
    EXPECT_TRUE(db().hasTable("T_SD"));
}

TEST_F(ProbeTest, TablesAreListedInTheOrderTheyWereMade)
{
    db().execute("CREATE INDEX 工事名索引 ON 工事テーブル (工事名)");
    db().execute("CREATE TABLE Aテーブル (a INTEGER PRIMARY KEY AUTOINCREMENT)");
    EXPECT_EQ(QStringList({ "工事テーブル", "T_SD", "Aテーブル" }), db().tables());
}

TEST_F(ProbeTest, ColumnsCarryTheirDeclaredAndJetTypes)
{
    const std::vector<ColumnInfo> columns = db().columns("工事テーブル");
    ASSERT_EQ(5u, columns.size());
    EXPECT_EQ(QString("番号"), columns[0].name);
    EXPECT_EQ(QString("SMALLINT"), columns[0].declaredType);
    EXPECT_EQ(ColumnType::integer(), columns[0].type);
    EXPECT_EQ(QString("VARCHAR(40)"), columns[1].declaredType);
    EXPECT_EQ(ColumnType::text(40), columns[1].type);
    EXPECT_EQ(ColumnType::longInteger(), columns[3].type);
    EXPECT_EQ(ColumnType::memo(), columns[4].type);

    EXPECT_EQ(jet::TableNotFound, errorNumberOf([&] { db().columns("部位名テーブル"); }));
}

TEST_F(ProbeTest, AddingAColumnTwiceIsRefused)
{
    db().addColumn("工事テーブル", { "工事名区切り文字数", ColumnType::longInteger() });
    EXPECT_TRUE(db().hasColumn("工事テーブル", "工事名区切り文字数"));
    EXPECT_EQ(jet::FieldExists, errorNumberOf([&] {
        db().addColumn("工事テーブル", { "工事名区切り文字数", ColumnType::longInteger() });
    }));
    EXPECT_EQ(jet::TableExists, errorNumberOf([&] { db().createTable("T_SD", { { "a", ColumnType::integer() } }); }));
}

} // namespace
} // namespace krm::db
