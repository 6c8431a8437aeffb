#include "db/TableSchema.h"

namespace krm::db {

namespace {

QString columnClause(const ColumnDefinition& column)
{
    QString clause = quoteIdentifier(column.name);
    const QString declared = column.type.declared();
    if (!declared.isEmpty())
        clause += u' ' + declared;
    if (column.type.isText())
        clause += QStringLiteral(" COLLATE NOCASE");
    return clause;
}

} // namespace

QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString createTableStatement(
    const QString& table, const std::vector<ColumnDefinition>& columns, const QStringList& primaryKey)
{
    QStringList clauses;
    for (const ColumnDefinition& column : columns)
        clauses << columnClause(column);
    if (!primaryKey.isEmpty()) {
        QStringList keyColumns;
        for (const QString& name : primaryKey)
            keyColumns << quoteIdentifier(name);
        clauses << QStringLiteral("PRIMARY KEY (%1)").arg(keyColumns.join(QStringLiteral(", ")));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdentifier(table), clauses.join(QStringLiteral(", ")));
}

QString addColumnStatement(const QString& table, const ColumnDefinition& column)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdentifier(table), columnClause(column));
}

} // namespace krm::db
