// DoClearShori and HeimenMkc on real takeoff and floor-plan databases.

#include "db/DbError.h"
#include "fixtures/FloorPlanDatabaseBuilder.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "reset/FloorPlanMarkReset.h"
#include "reset/TakeoffTableEmptying.h"
#include "tests/reset/RecordingWipeView.h"
#include "tests/support/DatabaseContents.h"
#include "tests/support/TempDriveTree.h"

#include <gtest/gtest.h>

#include <numeric>

namespace krm::reset {
namespace {

// The takeoff database the first two tests build and empty.
const QString Takeoff = QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb");
// The floor-plan database the third test builds.
const QString FloorPlan = QStringLiteral("\\HEIMEN\\DATA\\HEIMEN3D001.MDB");

class TakeoffAndFloorPlanTest : public ::testing::Test {
protected:
    // A takeoff database with one row in every table of its layout and a settings table with a row.
    void takeoff(const QStringList& omitTables = {})
    {
        // 登録名 gets its row from registrations, so it is left out of the plain one-row list.
        fixtures::TakeoffSpec described;
        described.omitTables = omitTables;
        described.registrations = { { .part = 2, .an = 5 } };
        for (const QString& table : fixtures::takeoffTableNames()) {
            if (table != QStringLiteral("登録名") && !omitTables.contains(table))
                described.rows.push_back({ table, {} });
        }
        // A settings table with one two-field row, which the emptying must leave alone.
        described.settingsTables = { { .name = "柱共通仕様", .fieldCount = 2, .rows = { { 1.5, 2.5 } } } };
        fixtures::buildTakeoffDatabase(tree.host(Takeoff), described);
    }

    std::vector<int> steps(int count)
    {
        // steps(3) gives {1, 2, 3}: the values the progress bar is expected to pass through.
        std::vector<int> all(static_cast<size_t>(count));
        std::iota(all.begin(), all.end(), 1);
        return all;
    }

    // The where text is put in the query as it stands, while the table name is quoted. The default
    // "1" counts every row. Each call opens the file anew, so it sees what was committed.
    int rowsOf(const QString& winPath, const QString& table, const QString& where = QStringLiteral("1"))
    {
        return static_cast<int>(
            db::Database::open(tree.host(winPath))
                .query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(db::quoteIdentifier(table), where))
                .at(0, 0)
                .integer());
    }

    testing::TempDriveTree tree;
    testing::RecordingWipeView view;
};

TEST_F(TakeoffAndFloorPlanTest, DoClearShoriEmptiesItsTablesAndPutsTheBarBack)
{
    struct Case {
        const char* what;
        QStringList omit;
    };
    // The older layout lacks five tables; the emptying must skip them without failing.
    const Case cases[] = {
        { "newest layout", {} },
        { "older layout", { "壁２", "壁３", "変形スラブ", "変形スラブ２", "壁スリット" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(tree.host(Takeoff));
        takeoff(c.omit);
        // A maximum of 999 and a value of 7 that must both be back once the emptying ends.
        view = {};
        view.maximum = 999;
        view.value = 7;
        // The database stays open across the call, as the window holds it.
        db::Database held = db::Database::open(tree.host(Takeoff));
        DoClearShori(held, view);

        for (const QString& table : takeoffTablesEmptied()) {
            if (!c.omit.contains(table)) {
                EXPECT_EQ(0, rowsOf(Takeoff, table)) << table.toStdString();
            }
        }
        // Not one of the 28, and the settings: untouched.
        if (!c.omit.contains("変形スラブ２")) {
            EXPECT_EQ(1, rowsOf(Takeoff, "変形スラブ２"));
        }
        EXPECT_EQ(1, rowsOf(Takeoff, "柱共通仕様"));
        // Every run records the steps 1 to 28, even when five tables are missing. The last
        // recorded value is left out, as the bar is then put back to 7 (checked next).
        EXPECT_EQ(steps(28), std::vector<int>(view.values.begin(), view.values.end() - 1));
        EXPECT_EQ(999, view.maximum);
        EXPECT_EQ(7, view.value);
        // A depth of 0 means each busy pointer set was put back.
        EXPECT_EQ(0, view.busyDepth);
    }
}

TEST_F(TakeoffAndFloorPlanTest, DoClearShoriReportsWhatIsNotAMissingTable)
{
    const db::FaultFixtureTriggers faults;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int emptiedBefore; // how many of the 28 are empty afterwards
    };
    const Case cases[] = {
        { "a table that refuses the deletion",
            [&] {
                takeoff();
                db::Database::open(tree.host(Takeoff))
                    .execute("CREATE TRIGGER keep BEFORE DELETE ON 柱 BEGIN SELECT RAISE(ABORT, 'kept'); END");
            },
            5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(tree.host(Takeoff));
        c.arrange();
        view = {};
        view.maximum = 50;
        // Stays 0 when nothing is thrown, so a run that ignored the failure fails the check.
        int number = 0;
        try {
            db::Database held = db::Database::open(tree.host(Takeoff));
            DoClearShori(held, view);
        } catch (const db::DbError& error) {
            number = error.number();
        }
        EXPECT_NE(0, number);
        int emptied = 0;
        for (const QString& table : takeoffTablesEmptied())
            emptied += rowsOf(Takeoff, table) == 0 ? 1 : 0;
        EXPECT_EQ(c.emptiedBefore, emptied);
        EXPECT_EQ(1, rowsOf(Takeoff, "柱"));
        // The maximum is back to 50 even though the run failed.
        EXPECT_EQ(50, view.maximum);
        EXPECT_EQ(0, view.busyDepth);
    }
}

TEST_F(TakeoffAndFloorPlanTest, HeimenMkcCancelsTheMarksAndStopsAtAMissingManagementTable)
{
    struct Case {
        const char* what;
        QStringList omit;
        bool fails;
        QStringList clearedManagement;
    };
    // A missing 3D table is passed over. A missing 平面管理ＮＯ１ ends the run with TableNotFound after
    // only 平面管理 is cleared.
    const Case cases[] = {
        { "all 13 tables", {}, false, fixtures::floorPlanManagementTables() },
        { "without 平面管理ＮＯ１", { "平面管理ＮＯ１" }, true, { "平面管理" } },
        { "without a 3D table", { "梁３ＤデータＮＯ２" }, false, fixtures::floorPlanManagementTables() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(tree.host(FloorPlan));
        // Mark tables get 参照番号 12 and management tables get 1 in each of the four computed
        // columns, so both resets show.
        fixtures::FloorPlanSpec described { .omitTables = c.omit };
        for (const QString& table : fixtures::floorPlanMarkTables())
            if (!c.omit.contains(table))
                described.rows.push_back({ table, { { "階", 1 }, { "参照番号", 12 } } });
        for (const QString& table : fixtures::floorPlanManagementTables())
            if (!c.omit.contains(table))
                described.rows.push_back(
                    { table, { { "階", 1 }, { "柱計算", 1 }, { "梁計算", 1 }, { "壁計算", 1 }, { "スラブ計算", 1 } } });
        fixtures::buildFloorPlanDatabase(tree.host(FloorPlan), described);
        view = {};

        bool failed = false;
        try {
            db::Database held = db::Database::open(tree.host(FloorPlan));
            HeimenMkc(held, view);
        } catch (const db::DbError& error) {
            failed = true;
            // Only a missing table may be the failure.
            EXPECT_EQ(db::jet::TableNotFound, error.number());
        }
        EXPECT_EQ(c.fails, failed);
        for (const QString& table : fixtures::floorPlanMarkTables()) {
            if (!c.omit.contains(table)) {
                // Marks are cancelled in every present mark table even in the failing case, so
                // they are all done before the management tables.
                EXPECT_EQ(0, rowsOf(FloorPlan, table, "参照番号 <> 0")) << table.toStdString();
            }
        }
        for (const QString& table : fixtures::floorPlanManagementTables()) {
            if (c.omit.contains(table))
                continue;
            // A management row counts as cleared when all four computed columns are null.
            const int cleared = rowsOf(
                FloorPlan, table, "柱計算 IS NULL AND 梁計算 IS NULL AND 壁計算 IS NULL AND スラブ計算 IS NULL");
            EXPECT_EQ(c.clearedManagement.contains(table) ? 1 : 0, cleared) << table.toStdString();
        }
        EXPECT_EQ(13, view.maximum);
        // Thirteen steps in all. The failing case stops with the bar at 10.
        EXPECT_EQ(c.fails ? 10 : 13, view.value);
        // The pointer is put back whatever ends it.
        EXPECT_EQ(0, view.busyDepth);
    }
}

} // namespace
} // namespace krm::reset
