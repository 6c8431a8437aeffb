/*
 * A read-only two-column table model whose rows come straight from a RowStore. rowCount and data
 * ask the store on every call, so this model keeps no copy of the rows. The column list set in the
 * constructor fixes the column count and the horizontal header captions. reread resets the model
 * so that attached views fetch every row again after the store has changed.
 */
#include "restore/SourceListModel.h"

namespace krm::restore {

SourceListModel::SourceListModel(RowStore& store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
    , m_columns { { QStringLiteral("No"), QStringLiteral("番号"), 1500 },
        { QStringLiteral("コピーしてある工事名"), QStringLiteral("工事名"), 5600 } }
{
}

void SourceListModel::reread()
{
    beginResetModel();
    endResetModel();
}

int SourceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.rowCount();
}

int SourceListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant SourceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // Each call turns the row number into a store bookmark. A cell the store does not return shows
    // as an empty string.
    const auto cell = m_store.readCell(RowStore::makeBookmark(index.row()), index.column());
    return cell ? cell->toText() : QString();
}

QVariant SourceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    return m_columns.at(static_cast<size_t>(section)).caption;
}

} // namespace krm::restore
