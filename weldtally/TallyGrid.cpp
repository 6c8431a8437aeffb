/*
 * Keeps the grid as one fixed array of numbers and two texts per row with the totals row last, and
 * derives floor labels and every total from the data rows; a floor is a run of consecutive rows
 * with one floor code.
 */
#include "weldtally/TallyGrid.h"

#include "db/DbError.h"

#include <cassert>
#include <limits>

namespace krm::weldtally {

TallyGrid::TallyGrid(int dataRows)
    : m_rows(static_cast<size_t>(std::max(dataRows, 0)) + 1)
{
}

qint64 TallyGrid::number(int row, int column) const
{
    assert(column >= 0 && column < tallycol::Count);
    // at() throws std::out_of_range for a row outside the grid; the assert checks the column only
    // in debug builds.
    return m_rows.at(static_cast<size_t>(row)).numbers[static_cast<size_t>(column)];
}

void TallyGrid::setNumber(int row, int column, qint64 value)
{
    assert(column >= 0 && column < tallycol::Count && column != tallycol::FloorLabel && column != tallycol::PartName);
    m_rows.at(static_cast<size_t>(row)).numbers[static_cast<size_t>(column)] = value;
}

bool isTallyCount(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

db::DbError countOverflow(const QString& where)
{
    return db::DbError(db::jet::Overflow, QStringLiteral("圧接の数が大きすぎて集計できません。"), where);
}

db::DbError countNotANumber(const QString& where)
{
    return db::DbError(db::jet::ConversionError, QStringLiteral("圧接の数が数値ではありません。"), where);
}

void TallyGrid::labelFloors()
{
    for (int row = 0; row < dataRowCount(); ++row) {
        // Example: floor codes 1, 1, 2 give "1階", "   ", "2階".
        const bool continuesFloor = row > 0 && floorCode(row) == floorCode(row - 1);
        m_rows[static_cast<size_t>(row)].floorLabel
            = continuesFloor ? QStringLiteral("   ") : gridFloorLabel(floorCode(row));
    }
    m_rows.back().floorLabel = QStringLiteral("合計");
    m_rows.back().partName = QStringLiteral("  ");
}

void TallyGrid::recomputeTotals()
{
    using namespace tallycol;
    const int totals = totalsRow();
    // Zeroing first keeps an earlier call's totals out of the sums; the totals row's part number
    // and size code stay 0.
    m_rows.back().numbers.fill(0);
    setNumber(totals, FloorCode, TotalsFloorCode);

    qint64 floorSum = 0;
    for (int row = 0; row < totals; ++row) {
        qint64 rowTotal = 0;
        for (int column = FirstCount; column <= LastCount; ++column) {
            rowTotal += number(row, column);
            setNumber(totals, column, number(totals, column) + number(row, column));
        }
        setNumber(row, RowTotal, rowTotal);
        setNumber(totals, RowTotal, number(totals, RowTotal) + rowTotal);

        floorSum += rowTotal;
        // The last data row always ends its floor without being compared to the totals row's code
        // 99. Example: floors 1, 1, 2 with row totals 5, 7, 3 give floor totals 0, 12, 3.
        const bool endsFloor = row + 1 == totals || floorCode(row + 1) != floorCode(row);
        setNumber(row, FloorTotal, endsFloor ? floorSum : 0);
        if (endsFloor)
            floorSum = 0;
    }
    setNumber(totals, FloorTotal, number(totals, RowTotal));
}

QString gridFloorLabel(qint64 floorCode)
{
    switch (floorCode) {
    case 0:
        return QStringLiteral("基礎階");
    case 76:
        return QStringLiteral("Ｒ階");
    case 77:
        return QStringLiteral("PH階");
    case 78:
        return QStringLiteral("階無し");
    default:
        return QString::number(floorCode) + QStringLiteral("階");
    }
}

QString countText(qint64 count)
{
    // The magnitude goes through quint64 so the smallest qint64 formats too; a comma goes before
    // the digit at i when the digits from there to the end number a multiple of three, so 1234567
    // gives "1,234,567".
    const QString digits = QString::number(count < 0 ? -static_cast<quint64>(count) : static_cast<quint64>(count));
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return count < 0 ? QLatin1Char('-') + grouped : grouped;
}

} // namespace krm::weldtally
