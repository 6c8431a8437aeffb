#include "db/QueryResult.h"

#include "db/DbError.h"

namespace krm::db {

QueryResult::QueryResult(QStringList columnNames, std::vector<Row> rows)
    : m_columnNames(std::move(columnNames))
    , m_rows(std::move(rows))
{
}

int QueryResult::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const Value& QueryResult::at(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        throw DbError(jet::ItemNotFound, QStringLiteral("row %1, field %2").arg(row).arg(column));
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void QueryResult::set(int row, int column, Value value)
{
    (void)at(row, column); // throws for a cell outside the rows
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(value);
}

const Value& QueryResult::at(int row, const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(jet::ItemNotFound, column);
    return at(row, index);
}

} // namespace krm::db
