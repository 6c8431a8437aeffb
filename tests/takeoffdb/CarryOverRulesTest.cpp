// The settings-row carry-over table by table: old rows of each known layout, recognised by their last filled
// field, carried into the newer layout on real template files and compared field by field.

#include "takeoffdb/CarryOverRules.h"
#include "takeoffdb/SettingsCarryOver.h"

#include "db/Database.h"
#include "db/TableRows.h"
#include "fixtures/TakeoffDatabaseBuilder.h"
#include "tests/takeoffdb/TakeoffTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace krm::takeoffdb {
namespace {

using fixtures::SettingsLayout;
using fixtures::SettingsTable;
using testing::firstRow;

// New field targetFirst..targetLast receives old field sourceFirst onwards.
struct Placed {
    // Inclusive range. New field t receives old field sourceFirst + t - targetFirst. For example,
    // place(12, 36, 11) puts old fields 11..35 into new fields 12..36, one field to the right.
    int targetFirst;
    int targetLast;
    int sourceFirst;
};

// New field target receives a default.
struct Fixed {
    // Serves twice: as a default the carry-over writes into the new row, and through oldValues as
    // a value that overrides the old row's numbering.
    int target;
    db::Value value;
};

// One old layout of a table and where its fields must land, built as rule(...).place(...).put(...).
struct RuleCase {
    // Label given to SCOPED_TRACE, so a failing comparison names its case.
    const char* what;
    int table; // index in the carry-over order
    // Every one of these fields is numbered by oldRow. Those after lastField are then set to Null.
    int oldFieldCount;
    int lastField; // old fields beyond it are Null; -1: every field Null
    int newFieldCount;
    // Passed to SettingsCarryOver::run. The 壁共通仕様２, 梁共通仕様 and 壁構造共通仕様２ cases change them to show
    // which version pairs pick a shifted layout and which keep the whole row.
    double oldVersion = 6.4;
    double newVersion = 6.6;
    bool voidSlab = true; // the old template has ボイドスラブ共通仕様
    std::vector<Placed> placed {}; // nothing placed or fixed: the new row keeps all its values
    std::vector<Fixed> fixed {};
    // Declared as text in the new table by build. newRow fills them with the number as text, so
    // the new row's values suit their columns.
    std::vector<int> newTextFields {};
    std::vector<Fixed> oldValues {}; // old fields that hold something else than their number

    // Each builder returns *this, so a case reads as one chain after rule(...).
    RuleCase& versions(double oldOne, double newOne)
    {
        oldVersion = oldOne;
        newVersion = newOne;
        return *this;
    }
    RuleCase& withoutVoidSlab()
    {
        voidSlab = false;
        return *this;
    }
    RuleCase& place(int targetFirst, int targetLast, int sourceFirst)
    {
        placed.push_back({ targetFirst, targetLast, sourceFirst });
        return *this;
    }
    // Copies old fields 0..lastField onto the same new fields. With lastField -1 it still copies
    // field 0, which oldRow has set to Null. This matches the all-Null case, where only field 0
    // changes.
    RuleCase& whole() { return place(0, lastField < 0 ? 0 : lastField, 0); }
    RuleCase& put(int target, const db::Value& value)
    {
        fixed.push_back({ target, value });
        return *this;
    }
    RuleCase& textFields(std::vector<int> fields)
    {
        newTextFields = std::move(fields);
        return *this;
    }
    RuleCase& oldValue(int field, const db::Value& value)
    {
        oldValues.push_back({ field, value });
        return *this;
    }
};

// Fills the first five members in order. The rest keep their defaults until the chained calls
// change them.
RuleCase rule(const char* what, int table, int oldFieldCount, int lastField, int newFieldCount)
{
    return { what, table, oldFieldCount, lastField, newFieldCount };
}

// Old field k holds k + 1, new field k holds 900 + k (the number as text in text fields).
std::vector<db::Value> oldRow(const RuleCase& c)
{
    std::vector<db::Value> row = fixtures::numberedRow(c.oldFieldCount, 1);
    // Nulling everything after lastField makes lastField the row's last filled field. With
    // lastField -1 the loop starts at 0 and nulls the whole row.
    for (int k = c.lastField + 1; k < c.oldFieldCount; ++k)
        row[static_cast<size_t>(k)] = db::Value();
    // Applied after the nulling, so an override also wins over a Null.
    for (const Fixed& value : c.oldValues)
        row[static_cast<size_t>(value.target)] = value.value;
    return row;
}

std::vector<db::Value> newRow(const RuleCase& c)
{
    std::vector<db::Value> row = fixtures::numberedRow(c.newFieldCount, 900);
    // For example, field 27 holds the text "927" instead of the number 927.
    for (int field : c.newTextFields)
        row[static_cast<size_t>(field)] = QString::number(900 + field);
    return row;
}

std::vector<db::Value> expectedRow(const RuleCase& c)
{
    // The expected row starts as the untouched new row, so every field no rule names keeps 900 +
    // k. A case with neither place nor put therefore expects the new row unchanged, as the
    // left-alone layouts do.
    const std::vector<db::Value> old = oldRow(c);
    std::vector<db::Value> row = newRow(c);
    for (const Placed& p : c.placed) {
        for (int t = p.targetFirst; t <= p.targetLast; ++t)
            row[static_cast<size_t>(t)] = old[static_cast<size_t>(p.sourceFirst + t - p.targetFirst)];
    }
    // Fixed values come after the placed ranges, so a put overrides a placed value on the same
    // field.
    for (const Fixed& f : c.fixed)
        row[static_cast<size_t>(f.target)] = f.value;
    return row;
}

// Prints each field as index=value, so a failing EXPECT_EQ shows which position differs.
std::string printed(const std::vector<db::Value>& row)
{
    QStringList fields;
    for (size_t k = 0; k < row.size(); ++k)
        fields << QStringLiteral("%1=%2").arg(k).arg(db::debugText(row[k]));
    return fields.join(QStringLiteral(" ")).toStdString();
}

// A non-null text with no characters. The 壁構造共通仕様 case expects it in the new text fields 27 and
// 28.
const db::Value Empty = QString();

class CarryOverRulesTest : public ::testing::Test {
protected:
    // The old and the new template with the one table of the case (and ボイドスラブ共通仕様 when asked).
    void build(const RuleCase& c)
    {
        // c.table indexes the carry-over order, so it must stay within
        // commonSpecificationTables().
        const QString name = commonSpecificationTables()[c.table];
        fixtures::TakeoffSpec oldSpec, newSpec;
        oldSpec.settingsTables = { SettingsTable { name, c.oldFieldCount, { oldRow(c) } } };
        newSpec.settingsTables = { SettingsTable { name, c.newFieldCount, { newRow(c) }, c.newTextFields } };
        // Some 柱共通仕様 layouts place differently depending on whether the old template has
        // ボイドスラブ共通仕様. So that table, numbered from 1 over 20 fields, goes into both templates
        // unless the case opts out or tests that table itself.
        if (c.voidSlab && c.table != VoidSlabSpecificationTable) {
            const SettingsTable voidSlab { commonSpecificationTables()[VoidSlabSpecificationTable], 20,
                { fixtures::numberedRow(20, 1) } };
            oldSpec.settingsTables.push_back(voidSlab);
            newSpec.settingsTables.push_back(voidSlab);
        }
        // Both files are written under dir, which the test loop replaces for each case, so one
        // case's files never meet the next.
        fixtures::buildTakeoffDatabase(oldPath(), oldSpec);
        fixtures::buildTakeoffDatabase(newPath(), newSpec);
    }

    QString oldPath() const { return dir.filePath(QStringLiteral("Hiroikhn.mdb")); }
    QString newPath() const { return dir.filePath(QStringLiteral("Compact.mdb")); }

    // Holds the current case's files. It is swapped per case and removed with whichever
    // QTemporaryDir owns it last.
    QTemporaryDir dir;
};

TEST_F(CarryOverRulesTest, EachTableCarriesEachKnownLayout)
{
    // The cases run in one test, each under its own trace, so every failing layout is reported
    // instead of only the first.
    const RuleCase cases[] = {
        rule("基礎共通仕様 whole", 0, 20, 19, 20).whole(),
        rule("基礎共通仕様 stops at its last filled field", 0, 20, 10, 20).whole(),
        rule("基礎共通仕様 all Null gives field 0 only", 0, 20, -1, 20).whole(),
        rule("壁共通仕様 whole", 1, 20, 19, 20).whole(),

        rule("壁共通仕様２ LastField 35", 2, 36, 35, 45).place(0, 10, 0).put(11, 40.0).place(12, 36, 11),
        rule("壁共通仕様２ LastField 36, versions 6.4 to 6.5", 2, 37, 36, 45)
            .versions(6.4, 6.5)
            .place(0, 34, 0)
            .place(43, 44, 35),
        rule("壁共通仕様２ LastField 36, old version 6.45", 2, 37, 36, 45)
            .versions(6.45, 6.5)
            .place(0, 34, 0)
            .place(43, 44, 35),
        rule("壁共通仕様２ LastField 36, old version 6.5", 2, 37, 36, 45).versions(6.5, 6.6).whole(),
        rule("壁共通仕様２ LastField 36, new version 6.4", 2, 37, 36, 45).versions(6.3, 6.4).whole(),
        rule("壁共通仕様２ newest layout", 2, 45, 44, 45).whole(),
        rule("スラブ共通仕様 whole", 3, 24, 23, 24).whole(),

        rule("柱共通仕様 LastField 32 with ボイドスラブ", 4, 33, 32, 39)
            .place(0, 23, 0)
            .put(24, 500.0)
            .place(25, 31, 24)
            .put(32, 150.0)
            .put(33, 0.0)
            .place(34, 35, 31),
        rule("柱共通仕様 LastField 32 without ボイドスラブ", 4, 33, 32, 39)
            .withoutVoidSlab()
            .place(0, 19, 0)
            .put(20, 8.0)
            .place(21, 23, 20)
            .put(24, 500.0)
            .place(25, 31, 23)
            .put(32, 150.0)
            .put(33, 0.0)
            .place(34, 35, 31),
        rule("柱共通仕様 LastField 33 with ボイドスラブ", 4, 34, 33, 39)
            .place(0, 23, 0)
            .put(24, 500.0)
            .place(25, 32, 24)
            .put(33, 0.0)
            .place(34, 35, 32),
        rule("柱共通仕様 LastField 33 without ボイドスラブ", 4, 34, 33, 39)
            .withoutVoidSlab()
            .place(0, 23, 0)
            .put(24, 500.0)
            .place(25, 31, 24)
            .put(32, 150.0)
            .put(33, 0.0)
            .place(34, 35, 32),
        rule("柱共通仕様 LastField 35", 4, 36, 35, 39)
            .place(0, 32, 0)
            .put(33, 40.0)
            .put(34, 100.0)
            .put(35, 0.0)
            .place(36, 38, 33),
        rule("柱共通仕様 LastField 38", 4, 39, 38, 39).whole(),
        rule("柱共通仕様 LastField 31 is left alone", 4, 33, 31, 39),
        rule("柱共通仕様 LastField 34 is left alone", 4, 36, 34, 39),
        rule("柱共通仕様 LastField 37 is left alone", 4, 39, 37, 39),
        rule("柱共通仕様 all Null is left alone", 4, 33, -1, 39),

        rule("梁共通仕様 LastField 31", 5, 32, 31, 37)
            .place(0, 2, 0)
            .put(3, 100.0)
            .put(4, 100.0)
            .put(5, 100.0)
            .put(6, 100.0)
            .place(7, 35, 3),
        rule("梁共通仕様 LastField 31 holding 0", 5, 32, 31, 37)
            .oldValue(31, 0.0)
            .place(0, 2, 0)
            .put(3, 100.0)
            .put(4, 100.0)
            .put(5, 100.0)
            .put(6, 100.0)
            .place(7, 35, 3),
        rule("梁共通仕様 LastField 35, versions 6.5 to 6.6", 5, 36, 35, 37)
            .versions(6.5, 6.6)
            .place(0, 32, 0)
            .place(34, 36, 33),
        rule("梁共通仕様 LastField 35, new version 6.5", 5, 36, 35, 37).versions(6.4, 6.5).whole(),
        rule("梁共通仕様 LastField 35, old version 6.6", 5, 36, 35, 37).versions(6.6, 6.7).whole(),
        rule("梁共通仕様 LastField 34 is left alone", 5, 36, 34, 37),

        rule("階段共通仕様 whole", 6, 16, 15, 16).whole(),
        rule("階段共通仕様２ whole", 7, 16, 15, 16).whole(),
        rule("手摺共通仕様 whole", 8, 12, 11, 12).whole(),

        rule("壁構造共通仕様 LastField 26", 9, 27, 26, 30)
            .textFields({ 27, 28 })
            .place(0, 25, 0)
            .put(26, 0.0)
            .put(27, Empty)
            .put(28, Empty)
            .place(29, 29, 26),
        rule("壁構造共通仕様 LastField 26, number fields refuse the empty text", 9, 27, 26, 30)
            .place(0, 25, 0)
            .put(26, 0.0)
            .place(29, 29, 26),
        rule("壁構造共通仕様 LastField 29", 9, 30, 29, 30).whole(),
        rule("壁構造共通仕様 LastField 28 is left alone", 9, 30, 28, 30),

        rule("壁構造共通仕様２ versions 6.4 to 6.5", 10, 25, 24, 26)
            .versions(6.4, 6.5)
            .place(0, 17, 0)
            .place(19, 25, 18),
        rule("壁構造共通仕様２ shifted whatever its LastField", 10, 25, 20, 26)
            .versions(6.4, 6.5)
            .place(0, 17, 0)
            .place(19, 21, 18),
        rule("壁構造共通仕様２ old version 6.5", 10, 25, 24, 26).versions(6.5, 6.6).whole(),

        rule("壁梁共通仕様 LastField 15", 11, 16, 15, 18)
            .place(0, 10, 0)
            .put(11, 0.0)
            .place(12, 12, 11)
            .put(13, 16.0)
            .place(14, 17, 12),
        rule("壁梁共通仕様 LastField 17", 11, 18, 17, 18).whole(),
        rule("壁梁共通仕様 LastField 16 is left alone", 11, 18, 16, 18),

        rule("ボイドスラブ共通仕様 whole", 12, 20, 19, 20).whole(),
        rule("変形スラブ共通仕様 whole", 13, 20, 19, 20).whole(),
        rule("鉄筋基本値 whole", 14, 30, 29, 30).whole(),
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir caseDir;
        // The fixture now owns a new empty folder. caseDir takes the previous one and removes it
        // at the end of this iteration.
        dir.swap(caseDir);
        build(c);
        db::Database oldTemplate = db::Database::open(oldPath());
        db::Database newTemplate = db::Database::open(newPath());
        // The detail callback is ignored here; the next test checks what it reports.
        SettingsCarryOver(oldTemplate, newTemplate, [](const QString&) {}).run(c.oldVersion, c.newVersion);
        // Reads the row back by path, so the check sees what the carry-over wrote to the file.
        const std::vector<db::Value> carried = firstRow(newPath(), commonSpecificationTables()[c.table]);
        EXPECT_EQ(printed(expectedRow(c)), printed(carried));
    }
}

TEST_F(CarryOverRulesTest, OnlyFirstRowsAreCarriedAndWhatAFieldRefusesIsSkipped)
{
    std::vector<db::Value> slab = fixtures::numberedRow(26, 1);
    // Field 3 is also declared as text in the old table, so the old template can hold this value
    // at all.
    slab[3] = "標準"; // a text the new number field refuses
    fixtures::TakeoffSpec oldSpec, newSpec;
    // Each table tests one edge. 基礎共通仕様 has two rows. 壁共通仕様 has none. スラブ共通仕様 has two fields more
    // than the new layout. 手摺共通仕様 holds a 10-value row in a 12-field table. 鉄筋基本値 is absent.
    oldSpec.settingsTables = {
        { "基礎共通仕様", 20, { fixtures::numberedRow(20, 1), fixtures::numberedRow(20, 100) } },
        { "壁共通仕様", 20, {} },
        { "スラブ共通仕様", 26, { slab }, { 3 } }, // two fields more than the new layout
        { "手摺共通仕様", 12, { fixtures::numberedRow(10, 1) } },
    };
    // 手摺共通仕様 starts empty, to show that a row is inserted. 鉄筋基本値 exists only here.
    newSpec.settingsTables = {
        { "基礎共通仕様", 20, { fixtures::numberedRow(20, 900), fixtures::numberedRow(20, 800) } },
        { "壁共通仕様", 20, { fixtures::numberedRow(20, 900) } },
        { "スラブ共通仕様", 24, { fixtures::numberedRow(24, 900) } },
        { "手摺共通仕様", 12, {} },
        { "鉄筋基本値", 30, { fixtures::numberedRow(30, 900) } },
    };
    fixtures::buildTakeoffDatabase(oldPath(), oldSpec);
    fixtures::buildTakeoffDatabase(newPath(), newSpec);
    db::Database oldTemplate = db::Database::open(oldPath());
    db::Database newTemplate = db::Database::open(newPath());
    QStringList details;
    // Collects each detail line in the order the run reports it.
    SettingsCarryOver(oldTemplate, newTemplate, [&](const QString& text) { details << text; }).run(6.4, 6.6);

    // Tables are reported in carry-over order. 壁共通仕様 is listed even though its old table has no
    // row. 鉄筋基本値 is not listed, because the old template lacks it.
    EXPECT_EQ(
        QStringList({ "テーブルの有無", "基礎共通仕様", "壁共通仕様", "スラブ共通仕様", "手摺共通仕様" }), details);
    const db::TableRows footing = db::TableRows::read(newTemplate, "基礎共通仕様");
    EXPECT_EQ(db::Value(1.0), footing.value(0, 0));
    EXPECT_EQ(db::Value(800.0), footing.value(1, 0)); // the second row is never touched
    EXPECT_EQ(fixtures::numberedRow(20, 900), firstRow(newPath(), "壁共通仕様")); // no old row: nothing written
    // The first 24 old values fill the 24 new fields, and the two extra old fields are dropped.
    // Field 3 keeps the new row's 903 because it refused the old text.
    std::vector<db::Value> carriedSlab = fixtures::numberedRow(24, 1);
    carriedSlab[3] = 903.0;
    EXPECT_EQ(carriedSlab, firstRow(newPath(), "スラブ共通仕様"));
    // A new table without a row gets one; fields beyond the old row's last filled one keep the table's defaults.
    std::vector<db::Value> railing = fixtures::numberedRow(10, 1);
    // The two appended fields are default-constructed values, the Null this file writes elsewhere
    // as db::Value(). They are what the new fields 10 and 11 are expected to hold.
    railing.resize(12);
    EXPECT_EQ(railing, firstRow(newPath(), "手摺共通仕様"));
    EXPECT_EQ(fixtures::numberedRow(30, 900), firstRow(newPath(), "鉄筋基本値")); // missing in the old template
}

TEST(CarryOverRules, LastFilledFieldCountsNumbersAndBlanksButNotNullOrEmpty)
{
    struct Case {
        const char* what;
        std::vector<db::Value> row;
        int lastField;
    };
    // The result is an index. A row with nothing filled, or with no fields, gives 0, just like a
    // row whose field 0 alone is filled. A 0 or a blank counts as filled; Null and the empty text
    // do not.
    const Case cases[] = {
        { "trailing Null and empty texts", { 1, "a", db::Value(), QString(), db::Value() }, 1 },
        { "a 0 is filled", { 1, db::Value(), 0 }, 2 },
        { "a blank is filled", { db::Value(), " ", db::Value() }, 1 },
        { "nothing filled", { db::Value(), QString() }, 0 },
        { "no fields", {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is checked under its own trace, so all failures show together.
        EXPECT_EQ(c.lastField, lastFilledField(c.row));
    }
}

} // namespace
} // namespace krm::takeoffdb
