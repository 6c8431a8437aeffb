/*
 * A table model over a copied query result, where rows come from db::QueryResult and visible
 * columns from a GridColumn list. Each cell is looked up by field name, not by position. Both
 * setters reset the model, so views drop their indexes; setValue changes one cell and signals the
 * whole row. When cellColour is set, it supplies cell backgrounds.
 */
#include "family/ProjectGridModel.h"

namespace krm {

void ProjectGridModel::setRows(db::QueryResult rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void ProjectGridModel::setColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    endResetModel();
}

db::Value ProjectGridModel::value(int row, const QString& field) const
{
    // The field is looked up first, so an unknown field gives Null even for a valid row.
    const int column = m_rows.columnIndex(field);
    if (row < 0 || row >= m_rows.rowCount() || column < 0)
        return db::Value();
    return m_rows.at(row, column);
}

void ProjectGridModel::setValue(int row, const QString& field, const db::Value& value)
{
    const int column = m_rows.columnIndex(field);
    if (row < 0 || row >= m_rows.rowCount() || column < 0)
        return;
    m_rows.set(row, column, value);
    // The whole row is signalled, from column 0 to the last; with no columns the end stays at 0.
    emit dataChanged(index(row, 0), index(row, std::max(columnCount() - 1, 0)));
}

qint64 ProjectGridModel::number(int row) const
{
    // A Null or non-integer 番号 also gives 0, the same as a real 0.
    return value(row, QStringLiteral("番号")).toInteger().value_or(0);
}

int ProjectGridModel::findNumber(qint64 wanted, int from) const
{
    for (int row = std::max(from, 0); row < m_rows.rowCount(); ++row) {
        // The optional is compared with wanted, so a row whose 番号 is Null or not an integer never
        // matches; a negative from starts at row 0.
        if (value(row, QStringLiteral("番号")).toInteger() == wanted)
            return row;
    }
    return -1;
}

int ProjectGridModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int ProjectGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant ProjectGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    // Column order comes from m_columns and the value from the row by field name; every role reads
    // the text first.
    const QString text = value(index.row(), m_columns.at(static_cast<size_t>(index.column())).field).toText();
    if (role == Qt::DisplayRole)
        return text;
    // A background is offered only when the callback is set and returns a valid colour; otherwise
    // the view keeps its own.
    if (role == Qt::BackgroundRole && cellColour) {
        const QColor colour = cellColour(index.column(), text);
        if (colour.isValid())
            return colour;
    }
    return {};
}

QVariant ProjectGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only display text is given, and only for horizontal headers within the columns.
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount())
        return m_columns.at(static_cast<size_t>(section)).caption;
    return {};
}

} // namespace krm
