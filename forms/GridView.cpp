#include "forms/GridView.h"

#include "platform/HighlightedRows.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace krm {

void showHighlightedRows(QAbstractItemView* grid, const HighlightedRows& highlighted)
{
    const QAbstractItemModel* model = grid->model();
    if (!model || !grid->selectionModel())
        return;
    const int lastColumn = std::max(model->columnCount() - 1, 0);
    QItemSelection selection;
    for (int row : highlighted.rows())
        selection.select(model->index(row, 0), model->index(row, lastColumn));
    grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

} // namespace krm
