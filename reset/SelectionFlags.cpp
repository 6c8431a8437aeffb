/*
 * Reads and writes the 予備 flags of 工事テーブル, one SQL statement per call with numbers bound as
 * parameters; no state is kept between calls.
 */
#include "reset/SelectionFlags.h"

#include "db/Database.h"

namespace krm::reset::selection {

void clearAll(db::Database& registry)
{
    registry.execute(QStringLiteral("UPDATE 工事テーブル SET 予備 = 0"));
}

qint32 lastProjectNumber(db::Database& registry)
{
    // MAX skips Null and gives Null on an empty table, which value_or turns into 0.
    const db::QueryResult last = registry.query(QStringLiteral("SELECT MAX(番号) FROM 工事テーブル"));
    return static_cast<qint32>(last.at(0, 0).toInteger().value_or(0));
}

std::optional<qint64> toggle(db::Database& registry, qint64 number)
{
    // The CASE turns 1 into 0 and anything else, Null included, into 1; a count of 0 means no such
    // number, so nothing is read back.
    const int changed = registry.execute(
        QStringLiteral("UPDATE 工事テーブル SET 予備 = CASE WHEN 予備 = 1 THEN 0 ELSE 1 END WHERE 番号 = ?"),
        { db::Value(number) });
    if (changed == 0)
        return std::nullopt;
    const db::QueryResult now
        = registry.query(QStringLiteral("SELECT 予備 FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) });
    return now.at(0, 0).toInteger().value_or(0);
}

int markRange(db::Database& registry, qint64 first, qint64 last)
{
    // A Null flag fails 予備 <> 1, hence the IS NULL test; skipping rows already at 1 makes the
    // count only rows set now. With first above last nothing matches and 0 is given.
    return registry.execute(QStringLiteral("UPDATE 工事テーブル SET 予備 = 1 "
                                           "WHERE 番号 BETWEEN ? AND ? AND (予備 IS NULL OR 予備 <> 1)"),
        { db::Value(first), db::Value(last) });
}

void clear(db::Database& registry, qint64 number)
{
    registry.execute(QStringLiteral("UPDATE 工事テーブル SET 予備 = 0 WHERE 番号 = ?"), { db::Value(number) });
}

std::vector<qint64> marked(db::Database& registry, int limit)
{
    // The table's own order is the order its rows were stored in.
    const db::QueryResult rows = registry.query(
        QStringLiteral("SELECT 番号 FROM 工事テーブル WHERE 予備 = 1 AND 番号 <> 0 ORDER BY rowid LIMIT ?"),
        { db::Value(limit) });
    std::vector<qint64> numbers;
    for (int row = 0; row < rows.rowCount(); ++row)
        numbers.push_back(rows.at(row, 0).integer());
    return numbers;
}

} // namespace krm::reset::selection
