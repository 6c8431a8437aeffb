#pragma once
// The tally grid array: one row per floor and part with the joint counts of the 23 weld kinds, the row total,
// the floor label, the part name and the floor total, and below the data rows the totals row. The engine fills
// it from the processing table, a load fills it from a saved tally, a hand override changes one count; the grid
// shows it, a save stores it and the weld lists print it.
//
// Columns: 0 floor code, 1 part number, 2 size-pair code of the row's last counted kind, 3..25 counts (in the
// order of weldKinds()), 26 row total, 27 floor label, 28 part name, 29 floor total (on the last row of each
// floor; the grand total on the totals row). The totals row carries floor code 99, "合計" and "  ".
//
// Every count is a Long, as the processing table and the saved tally keep it: the engine and a load refuse a
// count outside that range (countOverflow), and a typed count is held to it, so that no total of the grid can
// pass its 64 bits.
//
// After recomputeTotals() these hold: every row's total is the sum of its counts; each count column and the
// row-total column of the totals row is the sum over the data rows; the last row of each run of rows with one
// floor code carries the floor's total, its other rows 0; the totals row's floor total is the grand total.

#include <QString>

#include <array>
#include <vector>

namespace krm::db {
class DbError;
}

namespace krm::weldtally {

namespace tallycol {
inline constexpr int FloorCode = 0;
inline constexpr int PartNo = 1;
inline constexpr int SizeCode = 2;
inline constexpr int FirstCount = 3;
inline constexpr int LastCount = 25;
inline constexpr int RowTotal = 26;
inline constexpr int FloorLabel = 27;
inline constexpr int PartName = 28;
inline constexpr int FloorTotal = 29;
inline constexpr int Count = 30;
} // namespace tallycol

// The floor code of the totals row (and of no real floor).
inline constexpr int TotalsFloorCode = 99;

class TallyGrid {
public:
    // dataRows data rows and the totals row, every number 0 and every text empty.
    explicit TallyGrid(int dataRows = 0);

    int dataRowCount() const { return static_cast<int>(m_rows.size()) - 1; }
    int totalsRow() const { return dataRowCount(); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // The number columns 0..26 and 29; the text columns 27 and 28 read 0.
    qint64 number(int row, int column) const;
    void setNumber(int row, int column, qint64 value);

    const QString& floorLabel(int row) const { return m_rows.at(static_cast<size_t>(row)).floorLabel; }
    const QString& partName(int row) const { return m_rows.at(static_cast<size_t>(row)).partName; }
    void setPartName(int row, const QString& name) { m_rows.at(static_cast<size_t>(row)).partName = name; }

    qint64 floorCode(int row) const { return number(row, tallycol::FloorCode); }

    // The floor labels of column 27: the first row of each run of one floor code carries its label, the other
    // rows of the run "   ", the totals row "合計"; the totals row's part name becomes "  ".
    void labelFloors();

    // Row, column, floor and grand totals from the counts, and the totals row's codes (99, 0, 0).
    void recomputeTotals();

    bool operator==(const TallyGrid& other) const = default;

private:
    struct Row {
        std::array<qint64, tallycol::Count> numbers {};
        QString floorLabel;
        QString partName;
        bool operator==(const Row& other) const = default;
    };

    std::vector<Row> m_rows;
};

// A count the tally can hold: within the range of a Long.
bool isTallyCount(qint64 value);
// The refusal of a count or sum beyond it: error 6, "圧接の数が大きすぎて集計できません。", with where it is.
db::DbError countOverflow(const QString& where);
// The refusal of a stored count that is no number (text in a damaged table): error 3421,
// "圧接の数が数値ではありません。", with where it is.
db::DbError countNotANumber(const QString& where);

// The label of a floor code in the grid: 0 "基礎階", 76 "Ｒ階", 77 "PH階", 78 "階無し", any other the number
// followed by "階" (-9 gives "-9階").
QString gridFloorLabel(qint64 floorCode);

// A count as "#,##0": thousands separators, no decimals ("1,234", "-56", "0").
QString countText(qint64 count);

} // namespace krm::weldtally
