/*
 * Runs the table's queries and the register of a group's rows on a borrowed connection. Table and
 * column names are quoted into each statement, and values are passed as parameters. registerRows
 * deletes and reinserts the rows of each diameter inside one transaction, and reports the failing
 * stage instead of throwing. The read queries let DbError pass to the caller.
 */
#include "stocklength/CombinationStore.h"

#include "db/DbError.h"
#include "db/JetConversion.h"
#include "db/TableSchema.h"
#include "db/Transaction.h"
#include "platform/EventPump.h"

namespace krm::stocklength {
namespace {

// A bound as its Long column takes it: a whole number (a half to the even neighbour) within 32 bits.
db::Value boundValue(const DecimalNumber& bound, const QString& columnName)
{
    // Bounds are rounded half to even: 1500.5 gives 1500 and 1501.5 gives 1502. A value beyond 64
    // bits throws an Overflow error naming the column and the value.
    const std::optional<qint64> whole = bound.toInteger(DecimalNumber::Rounding::HalfEven);
    if (!whole)
        throw db::DbError(db::jet::Overflow, columnName + QStringLiteral(" = ") + bound.toString());
    return db::convertForColumn(db::Value(*whole), db::ColumnType::longInteger(), columnName);
}

} // namespace

db::QueryResult CombinationStore::storedGroups()
{
    const QString group = db::quoteIdentifier(column::Group);
    const QString diameter = db::quoteIdentifier(column::Diameter);
    // Grouping on both columns returns each (group, diameter) pair once.
    return m_connection.query(QStringLiteral("SELECT %1, %2 FROM %3 GROUP BY %1, %2 ORDER BY %1, %2")
                                  .arg(group, diameter, db::quoteIdentifier(m_table)));
}

db::QueryResult CombinationStore::diameterRecords(int diameter)
{
    return m_connection.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY %3")
                                  .arg(db::quoteIdentifier(m_table), db::quoteIdentifier(column::Diameter),
                                      db::quoteIdentifier(column::From)),
        { diameter });
}

int CombinationStore::rowCount(int diameter)
{
    const db::QueryResult count
        = m_connection.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                 .arg(db::quoteIdentifier(m_table), db::quoteIdentifier(column::Diameter)),
            { diameter });
    // COUNT(*) always yields one row with one column, so cell (0, 0) is the count.
    return int(count.at(0, 0).integer());
}

RegisterOutcome CombinationStore::registerRows(
    const std::vector<int>& diameters, const QString& groupText, const std::vector<StoredRow>& rows, EventPump& pump)
{
    RegisterOutcome outcome;
    const QString remove = QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(db::quoteIdentifier(m_table), db::quoteIdentifier(column::Diameter));
    const QString insert = insertRowStatement(m_table);
    // stage records which step was running when the error was thrown, so the catch can report it.
    RegisterOutcome::Failed stage = RegisterOutcome::Failed::Delete;
    try {
        db::Transaction transaction(m_connection);
        for (const int diameter : diameters) {
            stage = RegisterOutcome::Failed::Delete;
            // Old rows are deleted before the new ones are inserted, so new rows with the same
            // lower bounds do not collide with the primary key.
            m_connection.execute(remove, { diameter });
            pump.pump();
            stage = RegisterOutcome::Failed::Insert;
            for (const StoredRow& row : rows) {
                m_connection.execute(insert,
                    { 1, diameter, boundValue(row.from, column::From), boundValue(row.to, column::To), row.stock,
                        Make_SqlText(groupText) });
            }
            pump.pump();
        }
        // Setting the stage here makes a failing commit report as Insert, even when the diameter
        // list is empty.
        stage = RegisterOutcome::Failed::Insert;
        transaction.commit();
    } catch (const db::DbError& error) {
        outcome.failed = stage;
        outcome.description = error.description();
        return outcome;
    }
    // This is the row count per diameter: 3 rows registered for diameters 10 and 13 gives 3, not
    // 6.
    outcome.inserted = int(rows.size());
    return outcome;
}

} // namespace krm::stocklength
