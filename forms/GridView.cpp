/*
 * Draws a dotted frame around the current row while the grid has focus and the mark is on, and
 * turns a set of highlighted rows into the grid's selection. The frame is painted after the
 * table's own painting. Every change of focus or current cell repaints the whole viewport, because
 * the frame spans more than the one cell Qt would repaint.
 */
#include "forms/GridView.h"

#include "platform/HighlightedRows.h"

#include <QItemSelectionModel>
#include <QPainter>

#include <algorithm>

namespace krm {

void GridView::setFocusMark(bool shown)
{
    m_focusMark = shown;
    viewport()->update();
}

QRect GridView::focusMarkRect() const
{
    // Each missing condition gives an empty rect, and paintEvent draws nothing for an empty rect.
    if (!m_focusMark || !hasFocus() || !currentIndex().isValid() || !model())
        return {};
    const int row = currentIndex().row();
    QRect marked;
    // Only visible columns are united, so hidden columns add no width; the union is then clipped
    // to the viewport.
    for (int column = 0; column < model()->columnCount(); ++column) {
        if (!isColumnHidden(column))
            marked = marked.united(visualRect(model()->index(row, column)));
    }
    return marked.intersected(viewport()->rect());
}

void GridView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    const QRect marked = focusMarkRect();
    if (marked.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Text), 2, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel pen stays within the row's rect.
    painter.drawRect(marked.adjusted(1, 1, -1, -1));
}

// The mark spans the whole row: the view's own updates cover only the current cell.
void GridView::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void GridView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_focusMark)
        viewport()->update();
}

void showHighlightedRows(QAbstractItemView* grid, const HighlightedRows& highlighted)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || !grid->selectionModel())
        return;
    // The max keeps the last column at 0 for a model with no columns.
    const int lastColumn = std::max(model->columnCount() - 1, 0);
    QItemSelection selection;
    for (int row : highlighted.rows())
        selection.select(model->index(row, 0), model->index(row, lastColumn));
    // ClearAndSelect drops any earlier selection, so an empty set of rows leaves nothing selected.
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

} // namespace krm
