#include "tests/weldtally/TallyGridText.h"

#include "weldtally/WeldKinds.h"

namespace krm::testing {

QString rowText(const TallyGrid& grid, int row)
{
    QStringList parts;
    parts << QStringLiteral("%1/%2").arg(grid.floorCode(row)).arg(grid.number(row, tallycol::PartNo));
    parts << grid.floorLabel(row) << grid.partName(row);
    for (int column = tallycol::FirstCount; column <= tallycol::LastCount; ++column) {
        if (grid.number(row, column) != 0)
            parts << QStringLiteral("%1:%2")
                         .arg(QString::fromUtf16(weldKindOfColumn(column).caption))
                         .arg(grid.number(row, column));
    }
    parts << QStringLiteral("=%1").arg(grid.number(row, tallycol::RowTotal));
    if (grid.number(row, tallycol::FloorTotal) != 0)
        parts << QStringLiteral("階%1").arg(grid.number(row, tallycol::FloorTotal));
    return parts.join(QLatin1Char('|'));
}

QStringList gridText(const TallyGrid& grid)
{
    QStringList lines;
    for (int row = 0; row < grid.rowCount(); ++row)
        lines << rowText(grid, row);
    return lines;
}

} // namespace krm::testing
