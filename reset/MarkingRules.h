#pragma once
// The rules of marking projects in the reset window that are not widgets: how the number box's arrow and page
// keys move through the grid (by 1 and by 22 rows, with the special cases at the top, which look at the
// current row's 番号, not at its position), and which range numbers the range boxes accept.

#include <QtGlobal>

namespace krm::reset {

inline constexpr int ResetPageRows = 22;

enum class NumberBoxMove { Down, PageDown, Up, PageUp };

// Move_ProjectRow(delta), after moving to the first row when fromFirstRow is set.
struct RowMove {
    bool fromFirstRow = false;
    int delta = 0;
};

// Down +1, Page Down +22; Up −1 while the current 番号 is above 1, else the first row with 0; Page Up −22
// while the current 番号 is above 22, else 0 (the current row stays).
RowMove rowMoveFor(NumberBoxMove key, qint64 currentNumber);

// The range start box takes 1 to LastProjectNo.
bool acceptsRangeStart(qint64 start, qint32 lastProjectNo);
// The range end box takes start to LastProjectNo (the start is not tested again).
bool acceptsRangeEnd(qint64 start, qint64 end, qint32 lastProjectNo);

} // namespace krm::reset
