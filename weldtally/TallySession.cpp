/*
 * Works on the session state: rebuilding the grid from the database, taking a count edited by
 * hand, and tidying the site database at exit.
 */
#include "weldtally/TallySession.h"

#include "weldtally/PartNameTable.h"
#include "weldtally/WeldTallyEngine.h"

#include "office/TextNumbers.h"

namespace krm::weldtally {

void TallySession::recount()
{
    // The part-name table is read each time, so names registered since the last recount are taken
    // into account.
    const PartNameTable partNames = PartNameTable::read(registry(), settings.partTableMode);
    partNamesRegistered = partNames.hasRegisteredName();
    grid = makeWeldTally(site(), partNames);
    valuesChanged = false;
}

bool TallySession::commitCount(int row, int column, const QString& text)
{
    if (row < 0 || row >= grid.dataRowCount() || column < tallycol::FirstCount || column > tallycol::LastCount)
        return false;
    QString digits = text;
    // Example: "1,234.6" loses its comma to "1234.6" and is stored rounded, as 1235.
    digits.remove(QLatin1Char(','));
    grid.setNumber(row, column, roundedLeadingNumber(digits));
    // The totals are remade after every accepted edit, so none of them holds a stale sum.
    grid.recomputeTotals();
    valuesChanged = true;
    return true;
}

void TallySession::closeAtExit()
{
    // Asked first, so that an exit without totals rows writes nothing (and a read-only site database closes).
    if (siteDb && siteDb->isOpen() && siteDb->hasTable(QStringLiteral("圧接"))
        && !siteDb->query(QStringLiteral("SELECT 1 FROM 圧接 WHERE 階=99 LIMIT 1")).isEmpty())
        siteDb->execute(QStringLiteral("DELETE FROM 圧接 WHERE 階=99"));
    siteDb.reset();
    registryDb.reset();
}

} // namespace krm::weldtally
