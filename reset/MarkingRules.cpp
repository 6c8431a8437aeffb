/*
 * Turns the number box's keys into row moves and checks the bounds of a reset range.
 */
#include "reset/MarkingRules.h"

namespace krm::reset {

RowMove rowMoveFor(NumberBoxMove key, qint64 currentNumber)
{
    switch (key) {
    case NumberBoxMove::Down:
        return { false, 1 };
    case NumberBoxMove::PageDown:
        return { false, ResetPageRows };
    case NumberBoxMove::Up:
        // Up from row 1 does not step to row 0; it gives true and no step.
        return currentNumber > 1 ? RowMove { false, -1 } : RowMove { true, 0 };
    case NumberBoxMove::PageUp:
        // PageUp moves back a whole page only when more than a page lies above: at row
        // ResetPageRows it gives 0.
        return { false, currentNumber > ResetPageRows ? -ResetPageRows : 0 };
    }
    return {};
}

bool acceptsRangeStart(qint64 start, qint32 lastProjectNo)
{
    return start > 0 && start <= lastProjectNo;
}

bool acceptsRangeEnd(qint64 start, qint64 end, qint32 lastProjectNo)
{
    return start <= end && end <= lastProjectNo;
}

} // namespace krm::reset
