#pragma once
// A grid row as one line of text, so that a test can state a whole tally as a list of lines:
// "0/1|基礎階|基礎|D19:4|D19-22:2|=6|階6" (floor/part, floor label, part name, the non-zero counts, row total,
// floor total when not 0).

#include "weldtally/TallyGrid.h"

#include "tests/support/TextPrinting.h"

#include <QStringList>

namespace krm::testing {

QString rowText(const weldtally::TallyGrid& grid, int row);
// Every row, the totals row last.
QStringList gridText(const weldtally::TallyGrid& grid);

} // namespace krm::testing
