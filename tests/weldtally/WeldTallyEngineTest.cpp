// The weld tally engine on small processing tables: row order, labels, totals, stamps and the faults of the
// counting that are mended here.

#include "tests/weldtally/TallyGridText.h"
#include "tests/weldtally/TallyTestOffice.h"

#include "weldtally/PartNameTable.h"
#include "weldtally/TallySession.h"
#include "weldtally/WeldTallyEngine.h"

#include "db/DbError.h"

#include <gtest/gtest.h>

#include <limits>

namespace krm::weldtally {
namespace {

using testing::gridText;
using testing::weld;
using Rows = std::vector<fixtures::ProcessingRow>;

class WeldTallyEngineTest : public ::testing::Test {
protected:
    TallyGrid tally(qint64 partTableMode = 0)
    {
        db::Database site = office.openSite();
        db::Database registry = office.openRegistry();
        return makeWeldTally(site, PartNameTable::read(registry, partTableMode));
    }

    // 予備5 of every processing row in rowid order, Null as -1.
    std::vector<qint64> stamps()
    {
        std::vector<qint64> codes;
        db::Database site = office.openSite();
        const db::QueryResult rows = site.query(QStringLiteral("SELECT 予備5 FROM 加工テーブル ORDER BY rowid"));
        for (const auto& row : rows.rows())
            codes.push_back(row[0].toInteger().value_or(-1));
        return codes;
    }

    testing::TallyTestOffice office;
};

TEST_F(WeldTallyEngineTest, RowOrderLabelsAndTotals)
{
    struct Case {
        const char* what;
        Rows rows;
        QStringList expected;
    };
    const Case cases[] = {
        { "floor 0 only", { weld(0, 2, 19, 3), weld(0, 1, 22, 4), weld(0, 1, 19, 2, 22) },
            { "0/1|基礎階|基礎|D19-22:2|D22:4|=6", "0/2|   |基礎梁|D19:3|=3|階9",
                "99/0|合計|  |D19:3|D19-22:2|D22:4|=9|階9" } },
        { "no floor 0: floor 1 starts at row 0", { weld(2, 3, 25, 5), weld(1, 3, 25, 1) },
            { "1/3|1階|柱|D25:1|=1|階1", "2/3|2階|柱|D25:5|=5|階5", "99/0|合計|  |D25:6|=6|階6" } },
        { "floor 0 first, then -9, storeys, Ｒ, PH and no floor",
            { weld(78, 1, 19, 1), weld(77, 1, 19, 1), weld(76, 1, 19, 1), weld(3, 1, 19, 1), weld(-9, 1, 19, 1),
                weld(0, 1, 19, 1) },
            { "0/1|基礎階|基礎|D19:1|=1|階1", "-9/1|-9階|基礎|D19:1|=1|階1", "3/1|3階|基礎|D19:1|=1|階1",
                "76/1|Ｒ階|基礎|D19:1|=1|階1", "77/1|PH階|基礎|D19:1|=1|階1", "78/1|階無し|基礎|D19:1|=1|階1",
                "99/0|合計|  |D19:6|=6|階6" } },
        { "three parts on one floor: one label, the floor total on the last",
            { weld(1, 4, 29, 2), weld(1, 3, 29, 3), weld(1, 5, 32, 4, 29), weld(2, 3, 19, 1) },
            { "1/3|1階|柱|D29:3|=3", "1/4|   |大梁|D29:2|=2", "1/5|   |小梁|D29-32:4|=4|階9", "2/3|2階|柱|D19:1|=1|階1",
                "99/0|合計|  |D19:1|D29:5|D29-32:4|=10|階10" } },
        { "one group only", { weld(5, 6, 41, 7) }, { "5/6|5階|壁|D41:7|=7|階7", "99/0|合計|  |D41:7|=7|階7" } },
        { "a group of codes outside the table still has its row",
            { weld(1, 1, 29, 5, 19), weld(1, 2, 19, 6, 16), weld(2, 1, 22, 2) },
            { "1/1|1階|基礎|=0", "1/2|   |基礎梁|=0", "2/1|2階|基礎|D22:2|=2|階2", "99/0|合計|  |D22:2|=2|階2" } },
        { "thin bars, rows without joints and negative joints",
            { weld(1, 1, 16, 5), weld(1, 1, 19, 0), weld(1, 1, 19, 4), weld(1, 2, 19, -3), weld(1, 2, 22, 1) },
            { "1/1|1階|基礎|D19:4|=4", "1/2|   |基礎梁|D22:1|=1|階5", "99/0|合計|  |D19:4|D22:1|=5|階5" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TallyTestOffice fresh;
        fresh.build(c.rows);
        db::Database site = fresh.openSite();
        db::Database registry = fresh.openRegistry();
        const TallyGrid grid = makeWeldTally(site, PartNameTable::read(registry, 0));
        EXPECT_EQ(c.expected, gridText(grid));
    }
}

TEST_F(WeldTallyEngineTest, EveryWeldRowIsStampedAndOthersKeepTheirCode)
{
    Rows rows = { weld(1, 1, 19, 2), weld(1, 1, 19, 2, 19), weld(1, 1, 22, 2, 19), weld(1, 1, 19, 2, 22),
        weld(1, 1, 25, 2, 19), weld(1, 1, 16, 2), weld(1, 1, 22, 0, 25) };
    for (auto& row : rows)
        row.spare5 = 7;
    // Two rows of one 行NO (a row and its addition) each get their own code.
    rows[3].rowNo = 3;
    office.build(rows);
    const TallyGrid first = tally();
    EXPECT_EQ((std::vector<qint64> { 19, 19, 1922, 1922, 1925, 7, 7 }), stamps());

    // A second run on unchanged data gives the same grid and the same stamps.
    EXPECT_EQ(first, tally());
    EXPECT_EQ((std::vector<qint64> { 19, 19, 1922, 1922, 1925, 7, 7 }), stamps());
}

TEST_F(WeldTallyEngineTest, AStampedTableIsOnlyReadWhateverTypeItsCodeColumnHas)
{
    // Offices keep 予備5 as a number or as text; the code 1922 read back as "1922" or 1922.0 is the same code.
    struct Case {
        const char* type;
        db::Value::Kind stored;
    };
    for (const Case& c : { Case { "INTEGER", db::Value::Kind::Integer }, Case { "VARCHAR(50)", db::Value::Kind::Text },
             Case { "DOUBLE", db::Value::Kind::Real } }) {
        SCOPED_TRACE(c.type);
        testing::TallyTestOffice fresh;
        Rows rows;
        for (int i = 0; i < 50; ++i)
            rows.push_back(weld(1 + i % 7, 1 + i % 3, i % 2 ? 19 : 22, 1 + i, i % 3 ? db::Value() : db::Value(19)));
        fresh.build(rows);
        {
            db::Database site = fresh.openSite();
            site.execute(QStringLiteral("ALTER TABLE 加工テーブル DROP COLUMN 予備5"));
            site.execute(QStringLiteral("ALTER TABLE 加工テーブル ADD COLUMN 予備5 %1").arg(QLatin1String(c.type)));
        }
        const auto run = [&fresh] {
            db::Database site = fresh.openSite();
            db::Database registry = fresh.openRegistry();
            return makeWeldTally(site, PartNameTable::read(registry, 0));
        };
        const TallyGrid first = run();
        const db::Value code = fresh.openSite().query("SELECT 予備5 FROM 加工テーブル WHERE 行NO = 1").at(0, 0);
        EXPECT_EQ(c.stored, code.kind());
        EXPECT_EQ(1922, code.toInteger());
        const QByteArray stamped = fresh.siteBytes();
        EXPECT_EQ(first, run());
        EXPECT_EQ(stamped, fresh.siteBytes()) << "the second run wrote into the file";
    }
}

TEST_F(WeldTallyEngineTest, RowsAddedToAStampedTableAreStampedAndEveryRowIsCountedOnce)
{
    // The read of a stamped table ends at the first row to stamp: the sums it had gathered must not stay.
    office.build({ weld(1, 1, 19, 2), weld(1, 1, 22, 3), weld(1, 1, 19, 0) });
    EXPECT_EQ(
        (QStringList { "1/1|1階|基礎|D19:2|D22:3|=5|階5", "99/0|合計|  |D19:2|D22:3|=5|階5" }), gridText(tally()));
    {
        db::Database site = office.openSite();
        site.execute(QStringLiteral("INSERT INTO 加工テーブル (行NO, 階, 部位, 太さ, 圧接) VALUES (9, 1, 1, 19, 4)"));
    }
    EXPECT_EQ(
        (QStringList { "1/1|1階|基礎|D19:6|D22:3|=9|階9", "99/0|合計|  |D19:6|D22:3|=9|階9" }), gridText(tally()));
    EXPECT_EQ((std::vector<qint64> { 19, 22, -1, 19 }), stamps());
}

TEST_F(WeldTallyEngineTest, OldCodesOfRowsWithoutJointsStillAddToTheirGroup)
{
    // The row without joints keeps 予備5 = 19 and adds its -5 to the D19 sum of its floor and part: that group
    // sums to 0 and gives no row, although the floor and part have a weld.
    Rows rows = { weld(1, 1, 19, 5), weld(1, 1, 19, -5), weld(2, 1, 19, 1) };
    rows[1].spare5 = 19;
    office.build(rows);
    db::Database site = office.openSite();
    EXPECT_EQ(2, countWeldGroups(site));
    // The grid holds the groups that were produced, not those counted beforehand.
    EXPECT_EQ((QStringList { "2/1|2階|基礎|D19:1|=1|階1", "99/0|合計|  |D19:1|=1|階1" }), gridText(tally()));
}

TEST_F(WeldTallyEngineTest, NullFloorsAndPartsCountAsZeroInCountingAndFilling)
{
    Rows rows = { weld(0, 1, 19, 1), weld(1, 1, 19, 2), weld(1, 2, 22, 3) };
    office.build(rows);
    {
        db::Database site = office.openSite();
        site.execute(QStringLiteral("UPDATE 加工テーブル SET 階 = NULL WHERE 行NO = 2"));
        site.execute(QStringLiteral("UPDATE 加工テーブル SET 部位 = NULL WHERE 行NO = 3"));
        EXPECT_EQ(2, countWeldGroups(site));
    }
    EXPECT_EQ(
        (QStringList { "0/1|基礎階|基礎|D19:3|=3|階3", "1/0|1階||D22:3|=3|階3", "99/0|合計|  |D19:3|D22:3|=6|階6" }),
        gridText(tally()));
}

TEST_F(WeldTallyEngineTest, StampingIsAllOrNothing)
{
    const db::FaultFixtureTriggers faults;
    office.build({ weld(1, 1, 19, 1, 22), weld(1, 1, 22, 1, 25), weld(1, 1, 25, 1, 29) });
    {
        db::Database site = office.openSite();
        // The last code's update fails: the codes written before it must not stay.
        site.execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF 予備5 ON 加工テーブル WHEN NEW.予備5 = 2529 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    EXPECT_THROW(tally(), db::DbError);
    EXPECT_EQ((std::vector<qint64> { -1, -1, -1 }), stamps());
}

TEST_F(WeldTallyEngineTest, ACountBeyondALongIsRefusedBeforeAnythingIsStamped)
{
    struct Case {
        const char* what;
        std::vector<qint64> joints; // of three weld rows of one floor, part and kind
        bool refused;
    };
    const Case cases[] = {
        { "two rows near the 64-bit limit",
            { std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), 1 }, true },
        { "one row beyond a Long", { 1, qint64(std::numeric_limits<qint32>::max()) + 1, 1 }, true },
        { "a sum beyond a Long", { std::numeric_limits<qint32>::max(), 1, 0 }, true },
        { "a sum that reaches a Long's limit", { std::numeric_limits<qint32>::max() - 2, 1, 1 }, false },
    };
    office.build({ weld(1, 1, 19, 1), weld(1, 1, 19, 1), weld(1, 1, 19, 1) });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            db::Database site = office.openSite();
            site.execute(QStringLiteral("UPDATE 加工テーブル SET 予備5 = NULL"));
            for (size_t i = 0; i < c.joints.size(); ++i)
                site.execute(QStringLiteral("UPDATE 加工テーブル SET 圧接 = ? WHERE rowid = ?"),
                    { db::Value(c.joints[i]), db::Value(static_cast<qint64>(i) + 1) });
        }
        if (!c.refused) {
            EXPECT_EQ(std::numeric_limits<qint32>::max(), tally().number(0, tallycol::RowTotal));
            continue;
        }
        try {
            tally();
            FAIL() << "the tally took the count";
        } catch (const db::DbError& error) {
            EXPECT_EQ(QStringLiteral("エラー番号＝6\r圧接の数が大きすぎて集計できません。"), error.numberedText());
        }
        EXPECT_EQ((std::vector<qint64> { -1, -1, -1 }), stamps());
    }
}

TEST_F(WeldTallyEngineTest, PartNamesComeFromTheChosenTable)
{
    office.build({ weld(1, 2, 19, 1), weld(1, 12, 19, 1) });
    EXPECT_EQ(QStringLiteral("基礎梁"), tally(0).partName(0));
    EXPECT_EQ(QStringLiteral("基礎梁"), tally(-1).partName(0));
    EXPECT_EQ(QStringLiteral("地中梁"), tally(2).partName(0));
    EXPECT_EQ(QStringLiteral("　　　　　"), tally(0).partName(1));
}

TEST_F(WeldTallyEngineTest, ACommittedCountGoesIntoTheRowItWasTypedIn)
{
    // Part 12 has no registered name: its row takes the count all the same, and no other row does.
    office.build({ weld(1, 12, 19, 4), weld(1, 2, 19, 1), weld(2, 2, 22, 3) });
    TallySession session;
    session.grid = tally();
    ASSERT_TRUE(session.commitCount(1, 3, QStringLiteral("1,234")));
    EXPECT_TRUE(session.valuesChanged);
    EXPECT_EQ((QStringList { "1/2|1階|基礎梁|D19:1|=1", "1/12|   |　　　　　|D19:1234|=1234|階1235",
                  "2/2|2階|基礎梁|D22:3|=3|階3", "99/0|合計|  |D19:1235|D22:3|=1238|階1238" }),
        gridText(session.grid));
    for (const auto& [row, column] : { std::pair(3, 3), std::pair(0, 26), std::pair(0, 29), std::pair(0, 2) })
        EXPECT_FALSE(session.commitCount(row, column, QStringLiteral("5"))) << row << "/" << column;
    EXPECT_TRUE(session.commitCount(0, 3, QStringLiteral("2.5x")));
    EXPECT_EQ(2, session.grid.number(0, 3)); // read as a number and rounded, halves to the even one
}

TEST(PartNameTableTest, ANameIsRegisteredWhenItIsNotBlank)
{
    struct Case {
        const char* what;
        std::vector<fixtures::PartName> names;
        bool registered;
    };
    const Case cases[] = {
        { "full-width blanks only", { { 1, "　　　　　" }, { 2, "　" } }, false },
        { "half-width blanks and an empty name", { { 1, "   " }, { 2, "" } }, false },
        { "a name starting with an ASCII letter", { { 1, "　　　　　" }, { 2, "RC柱" } }, true },
        { "a name starting with a digit", { { 1, "1F梁" } }, true },
        { "a Japanese name", { { 1, "柱" } }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TallyTestOffice office;
        fixtures::RegistrySpec wanted = testing::TallyTestOffice::standardRegistry();
        wanted.partNames = c.names;
        office.buildRegistry(wanted);
        db::Database registry = office.openRegistry();
        EXPECT_EQ(c.registered, PartNameTable::read(registry, 0).hasRegisteredName());
        EXPECT_TRUE(PartNameTable::read(registry, 2).hasRegisteredName());
    }
}

} // namespace
} // namespace krm::weldtally
