/*
 * Keeps at most one wait-cursor override pushed, so each switch-on pairs with exactly one restore.
 */
#include "forms/BusyCursor.h"

#include <QApplication>

namespace krm {

BusyCursor::~BusyCursor()
{
    set(false);
}

void BusyCursor::set(bool busy)
{
    if (busy == m_on)
        return;
    m_on = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace krm
