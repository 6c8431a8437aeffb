#include "db/TableRows.h"

#include "db/DbError.h"

namespace krm::db {

TableRows::TableRows(Database& database, QString table, std::vector<ColumnInfo> columns)
    : m_database(&database)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
{
}

TableRows TableRows::read(Database& database, const QString& table, const QString& where,
    const Database::Params& params, const QString& orderBy)
{
    TableRows rows(database, table, database.columns(table));
    QString sql = QStringLiteral("SELECT rowid, * FROM %1").arg(quoteIdentifier(table));
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + (orderBy.trimmed().isEmpty() ? QStringLiteral("rowid") : orderBy);

    QueryResult result = database.query(sql, params);
    for (const QueryResult::Row& row : result.rows()) {
        rows.m_rowIds.push_back(row[0].integer());
        rows.m_rows.emplace_back(row.begin() + 1, row.end());
    }
    return rows;
}

int TableRows::fieldIndex(const QString& column) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_columns[static_cast<size_t>(i)].name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TableRows::checkRow(int row) const
{
    if (row < 0 || row >= rowCount())
        throw DbError(jet::ItemNotFound, QStringLiteral("%1: row %2").arg(m_table).arg(row));
}

const Value& TableRows::value(int row, int field) const
{
    checkRow(row);
    if (field < 0 || field >= fieldCount())
        throw DbError(jet::ItemNotFound, QStringLiteral("%1: field %2").arg(m_table).arg(field));
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(field)];
}

const Value& TableRows::value(int row, const QString& column) const
{
    const int field = fieldIndex(column);
    if (field < 0)
        throw DbError(jet::ItemNotFound, QStringLiteral("%1.%2").arg(m_table, column));
    return value(row, field);
}

qint64 TableRows::rowId(int row) const
{
    checkRow(row);
    return m_rowIds[static_cast<size_t>(row)];
}

RowEditor TableRows::edit(int row)
{
    return RowEditor::forRow(*m_database, m_table, rowId(row));
}

RowEditor TableRows::addNew()
{
    return RowEditor::forNewRow(*m_database, m_table);
}

void TableRows::remove(int row)
{
    const int removed = m_database->execute(
        QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(m_table)), { Value(rowId(row)) });
    if (removed == 0)
        throw DbError(jet::RecordDeleted, QStringLiteral("%1: row %2").arg(m_table).arg(row));
}

} // namespace krm::db
