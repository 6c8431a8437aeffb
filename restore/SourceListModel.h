#pragma once
// The backup grid's view of the row store: the grid supplies no data of its own and asks the store for every
// cell. Columns "No" (column 0 of the store) and "コピーしてある工事名" (column 1); the cells are shown as
// plain text. Like the project grid, the grid is read only: it never asks to edit, add or delete rows.

#include "family/ProjectGridModel.h"
#include "restore/RowStore.h"

#include <QAbstractTableModel>

#include <vector>

namespace krm::restore {

class SourceListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SourceListModel(RowStore& store, QObject* parent = nullptr);

    const std::vector<GridColumn>& columns() const { return m_columns; }
    // The grid re-reads its rows.
    void reread();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    RowStore& m_store;
    std::vector<GridColumn> m_columns;
};

} // namespace krm::restore
