// A seeded processing table of a few thousand rows: the engine's grid agrees with what the stamped table sums
// to, cell by cell, and its totals agree with each other.

#include "tests/weldtally/TallyTestOffice.h"

#include "weldtally/PartNameTable.h"
#include "weldtally/WeldKinds.h"
#include "weldtally/WeldTallyEngine.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

namespace krm::weldtally {
namespace {

TEST(TallyCrossCheckTest, GridAgreesWithTheStampedTable)
{
    // 15 floors and 12 diameters. The 4000 rows are drawn from these at random.
    const int floors[] = { 0, -9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 76, 77, 78 };
    const int diameters[] = { 10, 13, 16, 19, 22, 25, 29, 32, 35, 38, 41, 51 };
    // The fixed seed makes the generated table the same on every run.
    std::mt19937 random(20240507);
    // Picks an index from 0 to size - 1.
    const auto pick = [&random](int size) { return static_cast<int>(random() % static_cast<unsigned>(size)); };

    std::vector<fixtures::ProcessingRow> rows;
    for (int i = 0; i < 4000; ++i) {
        fixtures::ProcessingRow row;
        row.floor = floors[pick(15)];
        row.part = 1 + pick(12);
        row.diameter = diameters[pick(12)];
        // About one row in five gets no joints. Such rows, like those under 19, must stay
        // unstamped (315).
        row.joints = pick(5) == 0 ? 0 : 1 + pick(30);
        // Other diameter: 0 gives none, 1 the same diameter, 2 or 3 a random one, which may also
        // equal its own.
        const int other = pick(4);
        if (other == 1)
            row.otherDiameter = row.diameter;
        else if (other >= 2)
            row.otherDiameter = diameters[pick(12)];
        rows.push_back(row);
    }
    testing::TallyTestOffice office;
    office.build(rows);
    db::Database site = office.openSite();
    db::Database registry = office.openRegistry();
    // The engine's grid, using part names from registry table 0.
    const TallyGrid grid = makeWeldTally(site, PartNameTable::read(registry, 0));

    // Each weld row carries smaller × 100 + larger, or its diameter.
    const db::QueryResult stamped
        = site.query(QStringLiteral("SELECT 太さ, 圧接太さ, 圧接, 予備5 FROM 加工テーブル ORDER BY rowid"));
    qint64 expectedGrand = 0;
    for (const auto& row : stamped.rows()) {
        const qint64 diameter = row[0].integer();
        if (diameter < 19 || row[2].integer() <= 0) {
            EXPECT_TRUE(row[3].isNull());
            continue;
        }
        // A missing or equal other diameter gives the plain diameter. Otherwise the smaller × 100
        // plus the larger, for example 22 and 19 give 1922.
        const qint64 other = row[1].isNull() ? diameter : row[1].integer();
        const qint64 code = other == diameter ? diameter : std::min(diameter, other) * 100 + std::max(diameter, other);
        EXPECT_EQ(code, row[3].integer());
        // Codes with no grid column (columnOfCode negative) do not count towards the grand total.
        if (columnOfCode(code) >= 0)
            expectedGrand += row[2].integer();
    }

    // Every cell is the sum of its floor, part and code.
    std::map<std::tuple<qint64, qint64, int>, qint64> sums;
    // The database's own sums per floor, part and stamped code, keyed by grid column.
    const db::QueryResult grouped = site.query(QStringLiteral(
        "SELECT 階, 部位, 予備5, SUM(圧接) FROM 加工テーブル WHERE 太さ>=19 AND 圧接>0 GROUP BY 階, 部位, 予備5"));
    for (const auto& row : grouped.rows()) {
        const int column = columnOfCode(row[2].integer());
        if (column >= 0)
            sums[{ row[0].integer(), row[1].integer(), column }] = row[3].integer();
    }
    std::map<int, qint64> columnSums;
    std::map<qint64, qint64> floorSums;
    size_t cells = 0;
    for (int r = 0; r < grid.dataRowCount(); ++r) {
        qint64 rowSum = 0;
        for (int c = tallycol::FirstCount; c <= tallycol::LastCount; ++c) {
            // Looks up the expected sum by the row's floor code, its part number and the column. A
            // missing key means 0.
            const auto found = sums.find({ grid.floorCode(r), grid.number(r, tallycol::PartNo), c });
            const qint64 expected = found == sums.end() ? 0 : found->second;
            cells += found == sums.end() ? 0 : 1;
            EXPECT_EQ(expected, grid.number(r, c)) << "row " << r << " column " << c;
            rowSum += grid.number(r, c);
            columnSums[c] += grid.number(r, c);
        }
        EXPECT_EQ(rowSum, grid.number(r, tallycol::RowTotal));
        floorSums[grid.floorCode(r)] += rowSum;
        // Only the last row of a floor carries the floor total. Every other row shows 0 there.
        const bool lastOfFloor = r + 1 == grid.dataRowCount() || grid.floorCode(r + 1) != grid.floorCode(r);
        EXPECT_EQ(lastOfFloor ? floorSums[grid.floorCode(r)] : 0, grid.number(r, tallycol::FloorTotal));
    }
    EXPECT_EQ(sums.size(), cells);
    for (int c = tallycol::FirstCount; c <= tallycol::LastCount; ++c)
        EXPECT_EQ(columnSums[c], grid.number(grid.totalsRow(), c)) << "column " << c;
    EXPECT_EQ(expectedGrand, grid.number(grid.totalsRow(), tallycol::RowTotal));
    EXPECT_EQ(expectedGrand, grid.number(grid.totalsRow(), tallycol::FloorTotal));
    // With 4000 random rows every floor has every part, so the grid has 15 × 12 data rows.
    EXPECT_EQ(15 * 12, grid.dataRowCount()); // every floor and part has a weld at this size
}

} // namespace
} // namespace krm::weldtally
