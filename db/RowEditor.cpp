#include "db/RowEditor.h"

#include "db/DbError.h"
#include "db/JetConversion.h"

#include <QStringList>

namespace krm::db {

RowEditor::RowEditor(Database& database, QString table, std::vector<ColumnInfo> columns, std::optional<qint64> rowId)
    : m_database(&database)
    , m_table(std::move(table))
    , m_columns(std::move(columns))
    , m_pending(m_columns.size())
    , m_rowId(rowId)
{
}

RowEditor RowEditor::forNewRow(Database& database, const QString& table)
{
    return RowEditor(database, table, database.columns(table), std::nullopt);
}

RowEditor RowEditor::forRow(Database& database, const QString& table, qint64 rowId)
{
    return RowEditor(database, table, database.columns(table), rowId);
}

void RowEditor::set(int position, const Value& value)
{
    if (position < 0 || position >= fieldCount())
        throw DbError(jet::ItemNotFound, QStringLiteral("%1: field %2").arg(m_table).arg(position));
    const ColumnInfo& column = m_columns[static_cast<size_t>(position)];
    m_pending[static_cast<size_t>(position)] = convertForColumn(value, column.type, column.name);
}

void RowEditor::set(const QString& column, const Value& value)
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_columns[static_cast<size_t>(i)].name.compare(column, Qt::CaseInsensitive) == 0) {
            set(i, value);
            return;
        }
    }
    throw DbError(jet::ItemNotFound, QStringLiteral("%1.%2").arg(m_table, column));
}

qint64 RowEditor::update()
{
    QStringList names;
    Database::Params values;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (!m_pending[i])
            continue;
        names << quoteIdentifier(m_columns[i].name);
        values.push_back(*m_pending[i]);
    }
    const QString table = quoteIdentifier(m_table);

    if (m_rowId) {
        if (!names.isEmpty()) {
            QStringList assignments;
            for (const QString& name : names)
                assignments << name + QStringLiteral(" = ?");
            values.push_back(Value(*m_rowId));
            const int changed = m_database->execute(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, assignments.join(QStringLiteral(", "))),
                values);
            if (changed == 0)
                throw DbError(jet::RecordDeleted, QStringLiteral("%1: rowid %2").arg(m_table).arg(*m_rowId));
        }
    } else {
        if (names.isEmpty()) {
            m_database->execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            m_database->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
        }
        m_rowId = m_database->lastInsertRowId();
    }
    m_pending.assign(m_columns.size(), std::nullopt);
    return *m_rowId;
}

} // namespace krm::db
