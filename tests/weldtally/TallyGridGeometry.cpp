/*
 * Measures what the tally grid's panes actually draw. wholeRows maps each model row whose cell, in
 * the pane's first shown column, lies wholly in the visible part of the pane to its top in grid
 * coordinates. panesInStep compares panes 0 and 2 with the middle pane 1, skipping hidden panes,
 * and requires at least one row. everyRowShown requires every model row to be drawn in every shown
 * pane, with no vertical scroll range left.
 */
#include "tests/weldtally/TallyGridGeometry.h"

#include "weldtally/TallyGridView.h"

#include <QScrollBar>
#include <QTableView>

namespace krm::testing {
namespace {

// Formats as "row@top" pairs joined by spaces, for example rows 3 at 40 and 4 at 62 give "3@40
// 4@62".
QString rowsText(const std::map<int, int>& rows)
{
    QStringList parts;
    for (const auto& [row, top] : rows)
        parts << QStringLiteral("%1@%2").arg(row).arg(top);
    return parts.join(QLatin1Char(' '));
}

} // namespace

std::map<int, int> wholeRows(const weldtally::TallyGridView& grid, int pane)
{
    const QTableView* view = grid.pane(pane);
    const QAbstractItemModel* model = view->model();
    // Skips hidden columns to reach a column whose cells have a usable rectangle.
    int column = 0;
    while (column < model->columnCount() && view->isColumnHidden(column))
        ++column;
    // The part of the viewport that lies inside the grid: what the user can see of it.
    const QRect viewport(view->viewport()->mapTo(&grid, QPoint(0, 0)), view->viewport()->size());
    const QRect seen = viewport.intersected(grid.rect());
    std::map<int, int> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QRect cell = view->visualRect(model->index(row, column));
        const int top = view->viewport()->mapTo(&grid, cell.topLeft()).y();
        // An invalid rectangle is skipped. Both the row's top and bottom pixels must lie inside
        // the seen area, so partly cut rows are left out.
        if (cell.isValid() && top >= seen.top() && top + cell.height() - 1 <= seen.bottom())
            rows[row] = top;
    }
    return rows;
}

::testing::AssertionResult panesInStep(const weldtally::TallyGridView& grid)
{
    const std::map<int, int> middle = wholeRows(grid, 1);
    if (middle.empty())
        return ::testing::AssertionFailure() << "the middle pane shows no whole row";
    for (int pane : { 0, 2 }) {
        // A hidden side pane is not compared.
        if (grid.pane(pane)->isHidden())
            continue;
        const std::map<int, int> side = wholeRows(grid, pane);
        if (side != middle)
            return ::testing::AssertionFailure() << "pane " << pane << " shows " << rowsText(side).toStdString()
                                                 << ", the middle pane " << rowsText(middle).toStdString();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult everyRowShown(const weldtally::TallyGridView& grid)
{
    const int rows = grid.pane(1)->model()->rowCount();
    for (int pane = 0; pane < 3; ++pane) {
        if (grid.pane(pane)->isHidden())
            continue;
        const std::map<int, int> shown = wholeRows(grid, pane);
        if (static_cast<int>(shown.size()) != rows)
            return ::testing::AssertionFailure()
                << "pane " << pane << " shows " << rowsText(shown).toStdString() << " of " << rows << " rows";
        const QScrollBar* bar = grid.pane(pane)->verticalScrollBar();
        // A range of zero (maximum equal to minimum) means the pane cannot scroll.
        if (bar->maximum() != bar->minimum())
            return ::testing::AssertionFailure() << "pane " << pane << " scrolls by " << bar->maximum() << " rows";
    }
    return ::testing::AssertionSuccess();
}

} // namespace krm::testing
