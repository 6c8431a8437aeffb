// The database builders that other tests and the sample office rely on: schema levels, column order, defaults
// and left-out tables.

#include "DbTestSupport.h"

#include "db/TableRows.h"
#include "fixtures/FloorPlanDatabaseBuilder.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "fixtures/WoodenDatabaseBuilder.h"

namespace krm::fixtures {
namespace {

using db::Database;
using db::Value;

class FixturesTest : public dbtest::TempFolderTest {
protected:
    QStringList columnNames(Database& database, const QString& table)
    {
        QStringList names;
        for (const db::ColumnInfo& column : database.columns(table))
            names << column.name;
        return names;
    }
};

TEST_F(FixturesTest, RegistryLevelsAreTheOnesTheProbesFind)
{
    struct Case {
        int level;
        bool split;
    };
    const Case cases[] = { { 0, false }, { 0, true }, { 1, false }, { 1, true }, { 2, false }, { 2, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " split " << c.split);
        const QString path = pathOf(QString("BEXLIN%1%2.MDB").arg(c.level).arg(c.split));
        buildRegistry(
            path, { .schemaLevel = c.level, .nameSplitColumn = c.split, .projects = { project(1, "本町ビル") } });
        Database database = Database::open(path);
        EXPECT_EQ(c.level == 2, database.prepares("SELECT [UMK16] FROM 工事テーブル "));
        EXPECT_EQ(c.level >= 1, database.prepares("SELECT [長い工事名] FROM 工事テーブル "));
        EXPECT_EQ(c.split, database.hasColumn("工事テーブル", "工事名区切り文字数"));
        EXPECT_EQ(c.level >= 1, database.hasColumn("工事テーブル", "メーカーNo"));
        EXPECT_EQ(c.level == 2, database.hasColumn("工事テーブル", "転送先工事No"));
        EXPECT_TRUE(database.hasColumn("工事テーブル", "予備"));
        for (const char* table : { "T_SD", "T_取引先", "部位名テーブル", "部位名２テーブル" })
            EXPECT_TRUE(database.hasTable(table)) << table;
    }
}

TEST_F(FixturesTest, TheFullRegistryStartsWithTheRecordColumnsInRecordOrder)
{
    buildRegistry(pathOf("BEXLIN.MDB"), {});
    Database database = Database::open(pathOf("BEXLIN.MDB"));
    const QStringList names = columnNames(database, "工事テーブル");
    const QStringList record = { "番号", "工事名", "データパス", "取引先コード", "SD10", "SD13", "SD16", "SD19", "SD22",
        "SD25", "SD29", "SD32", "SD35", "SD38", "SD41", "SD51", "支給形態", "長い工事名", "MK10", "MK13", "MK16",
        "MK19", "MK22", "MK25", "MK29", "MK32", "MK35", "MK38", "MK41", "MK51", "USD6", "USD7", "USD9", "USD11",
        "USD12", "USD16", "UMK6", "UMK7", "UMK9", "UMK11", "UMK12", "UMK16", "工事名区切り文字数", "メーカーNo" };
    ASSERT_EQ(44, record.size());
    EXPECT_EQ(record, names.mid(0, 44));
    EXPECT_EQ(QStringList({ "Efu色右", "Efu色左", "職長番号", "現場番号", "転送先工事No", "予備" }), names.mid(44));
}

TEST_F(FixturesTest, ProjectRowsGetDefaultsAndGivenValues)
{
    buildRegistry(pathOf("BEXLIN.MDB"),
        { .schemaLevel = 1,
            .nameSplitColumn = false,
            .projects = { project(1, "本町ビル"),
                project(7, "東町ビル", { { "取引先コード", 12 }, { "SD10", -1 }, { "長い工事名", Value() } }),
                project(8) },
            .sdCodes = { 1, 3 } });
    Database database = Database::open(pathOf("BEXLIN.MDB"));
    const db::TableRows rows = db::TableRows::read(database, "工事テーブル", {}, {}, "番号");
    ASSERT_EQ(3, rows.rowCount());
    EXPECT_EQ(Value("GENBA001.MDB"), rows.value(0, "データパス"));
    EXPECT_EQ(Value(0), rows.value(0, "取引先コード"));
    EXPECT_EQ(Value(""), rows.value(0, "長い工事名"));
    EXPECT_TRUE(rows.value(0, "Efu色右").isNull());
    EXPECT_EQ(Value(12), rows.value(1, "取引先コード"));
    EXPECT_EQ(Value(-1), rows.value(1, "SD10"));
    EXPECT_TRUE(rows.value(1, "長い工事名").isNull());
    EXPECT_EQ(Value(""), rows.value(2, "工事名"));
    EXPECT_EQ(Value("GENBA008.MDB"), rows.value(2, "データパス"));
    EXPECT_EQ(2, database.query("SELECT * FROM T_SD").rowCount());

    // A column the level lacks is a fixture mistake, not a silent no-op.
    EXPECT_EQ(db::jet::ItemNotFound, dbtest::errorNumberOf([&] {
        buildRegistry(pathOf("L0.MDB"), { .schemaLevel = 0, .projects = { project(1, "x", { { "MK10", 1 } }) } });
    }));
}

TEST_F(FixturesTest, TakeoffLayoutsLeaveOutTheNewerTables)
{
    buildTakeoffDatabase(pathOf("Hiroi001.mdb"),
        { .transferColumns = false,
            .omitTables = { "壁３", "壁スリット" },
            .registrations = { { .part = 2, .an = 5 } },
            .rows = { { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } } } });
    Database database = Database::open(pathOf("Hiroi001.mdb"));
    QStringList expected = takeoffTableNames();
    expected.removeAll("壁３");
    expected.removeAll("壁スリット");
    EXPECT_EQ(expected, database.tables());
    EXPECT_EQ(29, takeoffTableNames().size());
    EXPECT_FALSE(database.hasColumn("登録名", "送信日"));
    EXPECT_EQ(QStringList({ "登録AN", "データ30" }), columnNames(database, "柱"));
    EXPECT_EQ(Value("自動"), database.query("SELECT データ30 FROM 柱 WHERE 登録AN = 5").at(0, 0));
}

TEST_F(FixturesTest, SiteFloorPlanAndWoodenDatabases)
{
    buildSiteDatabase(pathOf("GENBA001.MDB"),
        { .rows = { { .floor = 1, .part = 2, .diameter = 19, .joints = 4 },
              { .floor = 1, .part = 2, .diameter = 19, .joints = 2, .otherDiameter = 22 } } });
    buildSiteDatabase(pathOf("old.MDB"), { .transferColumns = false });
    buildSiteTemplate(pathOf("genbaORG.mdb"));
    buildFloorPlanDatabase(pathOf("HEIMEN3D001.MDB"), { .omitTables = { "平面管理ＮＯ１" } });
    buildWoodenDatabase(pathOf("MokuzoKoji003.mdb"), { .projectNumbers = { 3, 12 } });

    Database site = Database::open(pathOf("GENBA001.MDB"));
    const db::QueryResult rows = site.query("SELECT 行NO, 圧接太さ FROM 加工テーブル ORDER BY 行NO");
    ASSERT_EQ(2, rows.rowCount());
    EXPECT_EQ(Value(2), rows.at(1, 0));
    EXPECT_TRUE(rows.at(0, 1).isNull());
    EXPECT_EQ(Value(22), rows.at(1, 1));
    EXPECT_TRUE(site.hasColumn("加工テーブル", "送信No"));
    EXPECT_FALSE(Database::open(pathOf("old.MDB")).hasColumn("加工テーブル", "送信No"));
    EXPECT_TRUE(Database::open(pathOf("genbaORG.mdb")).hasTable("加工帳日付テーブル"));

    Database floorPlan = Database::open(pathOf("HEIMEN3D001.MDB"));
    EXPECT_EQ(12, floorPlan.tables().size());
    EXPECT_FALSE(floorPlan.hasTable("平面管理ＮＯ１"));
    EXPECT_TRUE(floorPlan.hasColumn("平面管理ＮＯ３", "スラブ計算"));

    Database wooden = Database::open(pathOf("MokuzoKoji003.mdb"));
    EXPECT_EQ(2, wooden.query("SELECT * FROM 木造基本").rowCount());
}

} // namespace
} // namespace krm::fixtures
