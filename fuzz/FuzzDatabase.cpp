/*
 * Creates a fresh database in the run folder and fills a table with input-chosen rows through one
 * parameterised INSERT inside a single transaction.
 */
#include "fuzz/FuzzDatabase.h"

#include "db/DbError.h"
#include "db/TableSchema.h"
#include "db/Transaction.h"
#include "fuzz/FuzzFiles.h"

namespace krm::fuzz {

db::Database freshDatabase(const QString& name)
{
    return db::Database::create(freshFile(name));
}

void insertRows(db::Database& database, const QString& table, const QStringList& columns, FuzzInput& input, int maxRows,
    const ValueOf& valueOf)
{
    QStringList quoted;
    for (const QString& column : columns)
        quoted << db::quoteIdentifier(column);
    // One placeholder per column: three columns give "?,?,?," chopped to "?,?,?".
    const QString statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(db::quoteIdentifier(table), quoted.join(QLatin1Char(',')),
                                      QStringLiteral("?,").repeated(columns.size()).chopped(1));
    // The row count comes from one input byte, 0 to maxRows inclusive; the loop also stops early
    // once the input runs out.
    const int rows = input.choice(maxRows + 1);
    db::Transaction transaction(database);
    for (int row = 0; row < rows && !input.atEnd(); ++row) {
        db::Database::Params values;
        for (const QString& column : columns) {
            // When valueOf returns nullopt for a column, the input's own value is used for it.
            std::optional<db::Value> chosen = valueOf ? valueOf(column, input) : std::nullopt;
            values.push_back(chosen ? *chosen : input.value());
        }
        try {
            database.execute(statement, values);
        } catch (const db::DbError&) {
            // A key given twice: the row is not there, as in a file that refused it.
        }
    }
    transaction.commit();
}

} // namespace krm::fuzz
