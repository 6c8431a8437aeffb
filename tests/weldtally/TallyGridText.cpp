/*
 * Turns a tally grid into text so a test can compare a whole tally as a list of strings. rowText
 * joins these fields with '|': floor code with part number, floor label, part name, each non-zero
 * count column as caption:value, the row total, and the floor total when it is not 0. gridText
 * applies rowText to each row from 0 to rowCount.
 */
#include "tests/weldtally/TallyGridText.h"

#include "weldtally/WeldKinds.h"

namespace krm::testing {

QString rowText(const weldtally::TallyGrid& grid, int row)
{
    QStringList parts;
    parts << QStringLiteral("%1/%2").arg(grid.floorCode(row)).arg(grid.number(row, weldtally::tallycol::PartNo));
    parts << grid.floorLabel(row) << grid.partName(row);
    for (int column = weldtally::tallycol::FirstCount; column <= weldtally::tallycol::LastCount; ++column) {
        // Zero counts are skipped, so a row with only D19 4 and D19-22 2 gives exactly two count
        // fields, however many kind columns the grid has.
        if (grid.number(row, column) != 0)
            parts << QStringLiteral("%1:%2")
                         .arg(QString::fromUtf16(weldtally::weldKindOfColumn(column).caption))
                         .arg(grid.number(row, column));
    }
    parts << QStringLiteral("=%1").arg(grid.number(row, weldtally::tallycol::RowTotal));
    // The floor total is written only when it is non-zero, which in the grids tested means only on
    // the last row of a floor.
    if (grid.number(row, weldtally::tallycol::FloorTotal) != 0)
        parts << QStringLiteral("階%1").arg(grid.number(row, weldtally::tallycol::FloorTotal));
    return parts.join(QLatin1Char('|'));
}

QStringList gridText(const weldtally::TallyGrid& grid)
{
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row)
        lines << rowText(grid, row);
    return lines;
}

} // namespace krm::testing
