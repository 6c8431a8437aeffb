// Clear_Registrations: its dispatch table, and the walk on real takeoff databases of both layouts.

#include "reset/RegistrationClearing.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "tests/support/TempDriveTree.h"

#include <gtest/gtest.h>

namespace krm::reset {
namespace {

// Path of the takeoff database that each test builds and clears; tree.host turns it into the file
// under the test's temporary drive tree.
const QString Takeoff = QStringLiteral("\\KRM\\DATA\\Hiroi001.mdb");

// Flattens a target into text: a 基礎 entry first when the foundation rows are to be deleted, then
// one "table/markColumn" per member in order. A member without a mark column keeps its trailing
// slash, as in "壁/", so the expected lists also show which tables have no mark column.
QStringList describe(const RegistrationTarget& target)
{
    QStringList parts;
    if (target.foundation)
        parts << QStringLiteral("基礎 deleted");
    for (const MemberTable& member : target.members)
        parts << member.table + QLatin1Char('/') + member.markColumn;
    return parts;
}

// Example: part 3 with shape 0 gives 壁 with no optional tables, 壁２ when only wall2 is present, and
// 壁３/データ48 when all are. A part of 0 or NULL, an unknown kind 8, and a wall whose shape is 3 or
// NULL all give nothing.
TEST(RegistrationTargetTest, EachKindAndShapeFollowsItsMemberTable)
{
    const OptionalTakeoffTables none;
    // Aggregate initialisation fills the fields in declaration order, so these six flags mark
    // every listed optional table as present.
    const OptionalTakeoffTables all { true, true, true, true, true, true };
    OptionalTakeoffTables wall2Only;
    wall2Only.wall2 = true;
    OptionalTakeoffTables someSlabs;
    someSlabs.voidSlab = true;
    someSlabs.shapedSlab2 = true;
    // part and shape are optional so that a registration whose kind or shape is NULL can be
    // described; expected is describe()'s text for the target.
    struct Case {
        const char* what;
        std::optional<qint64> part;
        std::optional<qint64> shape;
        OptionalTakeoffTables present;
        QStringList expected;
    };
    const Case cases[] = {
        { "none", 0, 0, all, {} },
        { "kind without a part", std::nullopt, 0, all, {} },
        { "foundation", 1, 3, none, { "基礎 deleted" } },
        { "column", 2, 0, none, { "柱/データ30" } },
        { "wall, old layout", 3, 0, none, { "壁/" } },
        { "wall with 壁２", 3, 0, wall2Only, { "壁２/" } },
        { "wall with 壁２ and 壁３", 3, 0, all, { "壁３/データ48" } },
        { "wall structure", 3, 1, none, { "壁構造/データ44" } },
        { "wall structure 2", 3, 2, all, { "壁構造２/データ44" } },
        { "wall of another shape", 3, 3, all, {} },
        { "wall without a shape", 3, std::nullopt, all, {} },
        { "slab, old layout", 4, 0, none, { "スラブ/データ99" } },
        { "slab, some slab tables", 4, 7, someSlabs,
            { "スラブ/データ99", "ボイドスラブ/データ99", "変形スラブ２/データ99" } },
        { "slab, newest layout", 4, 0, all,
            { "スラブ/データ99", "ボイドスラブ/データ99", "変形スラブ/データ99", "変形スラブ２/データ99" } },
        { "beam", 5, 0, none, { "梁/入力38" } },
        { "stair", 6, 0, none, { "階段２/データ99" } },
        { "handrail", 7, 0, none, { "手摺/データ40" } },
        { "unknown kind", 8, 0, all, {} },
    };
    for (const Case& c : cases) {
        // Names the failing case in gtest's output, since every case runs inside the one test.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, describe(registrationTarget(c.part, c.shape, c.present)));
    }
}

// Each test gets its own temporary drive tree; build() writes the takeoff database there, and the
// helpers below read it back or run the clearing on it.
class RegistrationClearingTest : public ::testing::Test {
protected:
    void build(const fixtures::TakeoffSpec& described)
    {
        // Removed first so that a second build within one test starts without the earlier file.
        QFile::remove(tree.host(Takeoff));
        fixtures::buildTakeoffDatabase(tree.host(Takeoff), described);
    }

    // A table's rows as "登録AN/mark" (or, for 基礎, "shape/input/data"), in rowid order.
    QStringList rows(const QString& table, const QString& mark = QString())
    {
        db::Database takeoff = db::Database::open(tree.host(Takeoff));
        // 基礎 rows are identified by shape, input number and data, as its expectations such as
        // "1/1/\"5\"" show. Other tables give 登録AN alone, or 登録AN and the mark column when one is
        // named.
        const QString columns = table == QStringLiteral("基礎") ? QStringLiteral("基礎形状番号, 入力NO, データ")
            : mark.isEmpty()                                    ? QStringLiteral("登録AN")
                                                                : QStringLiteral("登録AN, ") + mark;
        const db::QueryResult result = takeoff.query(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, db::quoteIdentifier(table)));
        QStringList texts;
        for (const auto& row : result.rows()) {
            QStringList fields;
            for (const db::Value& value : row)
                fields << db::debugText(value);
            texts << fields.join(QLatin1Char('/'));
        }
        return texts;
    }

    // The number of rows left in 登録名, the table the clearing is expected to empty.
    int registrations() { return rows(QStringLiteral("登録名")).size(); }

    void clearRegistrations()
    {
        db::Database takeoff = db::Database::open(tree.host(Takeoff));
        // Runs on its own connection, separate from the ones rows() opens to read the result back.
        Clear_Registrations(takeoff);
    }

    testing::TempDriveTree tree;
};

// Each case builds a database, clears it, then checks one table, an empty 登録名 and an emptied
// 壁スリット. Example: in the column case the two AN 5 rows become "0/\"\"" and "5/\"自動\"", so only the
// first is released. The AN 6 row with 手動 goes to 0 but keeps its mark.
TEST_F(RegistrationClearingTest, MembersAreReleasedOnceAndTheRegistrationsDeleted)
{
    struct Case {
        const char* what;
        QStringList omit;
        std::vector<fixtures::Registration> registrations;
        std::vector<fixtures::RowSpec> rows;
        QString table;
        QString mark;
        QStringList expected;
    };
    const Case cases[] = {
        { "no kind", {}, { { .part = 0, .an = 5 } }, { { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } } }, "柱",
            "データ30", { "5/\"自動\"" } },
        { "foundation: only its own row", {}, { { .part = 1, .shape = 1, .an = 5 } },
            { { "基礎", { { "基礎形状番号", 1 }, { "入力NO", 0 }, { "データ", "5" } } },
                { "基礎", { { "基礎形状番号", 1 }, { "入力NO", 1 }, { "データ", "5" } } },
                { "基礎", { { "基礎形状番号", 2 }, { "入力NO", 0 }, { "データ", "5" } } } },
            "基礎", "", { "1/1/\"5\"", "2/0/\"5\"" } },
        { "column: the first of two, its mark only when 自動", {}, { { .part = 2, .an = 5 }, { .part = 2, .an = 6 } },
            { { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } },
                { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } },
                { "柱", { { "登録AN", 6 }, { "データ30", "手動" } } } },
            "柱", "データ30", { "0/\"\"", "5/\"自動\"", "0/\"手動\"" } },
        { "wall with 壁２ without 壁３", { "壁３" }, { { .part = 3, .shape = 0, .an = 5 } },
            { { "壁", { { "登録AN", 5 } } }, { "壁２", { { "登録AN", 5 } } } }, "壁２", "", { "0" } },
        { "wall of the old layout", { "壁２", "壁３" }, { { .part = 3, .shape = 0, .an = 5 } },
            { { "壁", { { "登録AN", 5 } } } }, "壁", "", { "0" } },
        { "wall of the newest layout", {}, { { .part = 3, .shape = 0, .an = 5 } },
            { { "壁３", { { "登録AN", 5 }, { "データ48", "自動" } } } }, "壁３", "データ48", { "0/\"\"" } },
        { "wall structure 2", {}, { { .part = 3, .shape = 2, .an = 5 } },
            { { "壁構造２", { { "登録AN", 5 }, { "データ44", "自動" } } } }, "壁構造２", "データ44", { "0/\"\"" } },
        { "slab tables of a layout without 変形スラブ", { "変形スラブ" }, { { .part = 4, .an = 5 } },
            { { "ボイドスラブ", { { "登録AN", 5 }, { "データ99", "自動" } } },
                { "変形スラブ２", { { "登録AN", 5 }, { "データ99", "自動" } } } },
            "変形スラブ２", "データ99", { "0/\"\"" } },
        { "beam", {}, { { .part = 5, .an = 5 } }, { { "梁", { { "登録AN", 5 }, { "入力38", "自動" } } } }, "梁",
            "入力38", { "0/\"\"" } },
        { "stair", {}, { { .part = 6, .an = 5 } }, { { "階段２", { { "登録AN", 5 }, { "データ99", "自動" } } } },
            "階段２", "データ99", { "0/\"\"" } },
        { "handrail", {}, { { .part = 7, .an = 5 } }, { { "手摺", { { "登録AN", 5 }, { "データ40", "自動" } } } },
            "手摺", "データ40", { "0/\"\"" } },
        { "foundation without 形状番号", {}, { { .part = 1, .shape = db::Value(), .an = 5 } },
            { { "基礎", { { "基礎形状番号", db::Value() }, { "入力NO", 0 }, { "データ", "5" } } } }, "基礎", "",
            { "NULL/0/\"5\"" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::TakeoffSpec described { .omitTables = c.omit, .registrations = c.registrations, .rows = c.rows };
        // A 壁スリット row with AN 5 is added to every case whose layout has that table, so each case
        // also checks that it is emptied.
        if (!c.omit.contains("壁スリット"))
            described.rows.push_back({ "壁スリット", { { "登録AN", 5 } } });
        build(described);
        clearRegistrations();
        EXPECT_EQ(c.expected, rows(c.table, c.mark));
        EXPECT_EQ(0, registrations());
        if (!c.omit.contains("壁スリット")) {
            EXPECT_EQ(QStringList(), rows("壁スリット"));
        }
    }
}

TEST_F(RegistrationClearingTest, ARegistrationWithoutItsNumberReleasesNothingAndTheWalkGoesOn)
{
    // The 柱 registration has a NULL number, so its 柱 row keeps "NULL/\"自動\"". The later 手摺
    // registration (AN 9) is still released, and both registrations are deleted.
    build({ .omitTables = {},
        .registrations = { { .part = 2, .an = db::Value() }, { .part = 7, .an = 9 } },
        .rows = { { "柱", { { "登録AN", db::Value() }, { "データ30", "自動" } } },
            { "手摺", { { "登録AN", 9 }, { "データ40", "自動" } } } } });
    clearRegistrations();
    EXPECT_EQ(QStringList { "NULL/\"自動\"" }, rows("柱", "データ30"));
    EXPECT_EQ(QStringList { "0/\"\"" }, rows("手摺", "データ40"));
    EXPECT_EQ(0, registrations());
}

TEST_F(RegistrationClearingTest, WithoutRegistrationsNothingElseIsTouched)
{
    // With 登録名 empty, rows whose AN matches no registration stay as they were, in 壁スリット as well as
    // in the member tables.
    build({ .omitTables = {},
        .registrations = {},
        .rows = { { "壁スリット", { { "登録AN", 5 } } }, { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } } } });
    clearRegistrations();
    EXPECT_EQ(QStringList { "5" }, rows("壁スリット"));
    EXPECT_EQ(QStringList { "5/\"自動\"" }, rows("柱", "データ30"));

    // Without 壁スリット only 登録名 is emptied.
    build({ .omitTables = { "壁スリット" }, .registrations = { { .part = 2, .an = 5 } }, .rows = {} });
    clearRegistrations();
    EXPECT_EQ(0, registrations());
}

TEST_F(RegistrationClearingTest, AMemberTableTheLayoutLacksEndsTheWalkThere)
{
    // 階段２ is missing, so the walk releases 柱 (part 2), then throws at part 6 before reaching 手摺
    // (part 7). As the expectations show, the three registrations and the 壁スリット row are still
    // there after the throw.
    build({ .omitTables = { "階段２" },
        .registrations = { { .part = 2, .an = 5 }, { .part = 6, .an = 6 }, { .part = 7, .an = 7 } },
        .rows = { { "柱", { { "登録AN", 5 }, { "データ30", "自動" } } },
            { "手摺", { { "登録AN", 7 }, { "データ40", "自動" } } }, { "壁スリット", { { "登録AN", 5 } } } } });
    EXPECT_THROW(clearRegistrations(), db::DbError);
    EXPECT_EQ(QStringList { "0/\"\"" }, rows("柱", "データ30"));
    EXPECT_EQ(QStringList { "7/\"自動\"" }, rows("手摺", "データ40"));
    EXPECT_EQ(3, registrations());
    EXPECT_EQ(QStringList { "5" }, rows("壁スリット"));
}

} // namespace
} // namespace krm::reset
