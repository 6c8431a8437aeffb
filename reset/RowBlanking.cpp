/*
 * Builds the columns to blank for a schema level and writes them into one 工事テーブル row with a single
 * UPDATE using bound values. blankedColumns gives the wanted columns, blankProjectRow keeps only
 * those the table really has and checks the row count inside a transaction, and blankRecordedRow
 * wraps that in an outer transaction that first reads the row again and compares it with the
 * recorded one.
 */
#include "reset/RowBlanking.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "office/ProjectTable.h"

#include <QStringList>

namespace krm::reset {
namespace {

// Suffixes of the SD and MK families: twelve of them give SD10 .. SD51.
const QStringList Diameters = { "10", "13", "16", "19", "22", "25", "29", "32", "35", "38", "41", "51" };
const QStringList UltraSizes = { "6", "7", "9", "11", "12", "16" };

void addZeros(std::vector<std::pair<QString, db::Value>>& columns, const QString& prefix, const QStringList& sizes)
{
    for (const QString& size : sizes)
        columns.emplace_back(prefix + size, db::Value(0));
}

} // namespace

// Worked counts: level 0 gives 15 pairs (工事名, 取引先コード, 12 SD, 支給形態); level 1 adds 7 for 22; level 2
// adds 1 + 12 + 6 + 6 for 47. A level above 2 gives the level-2 list, a negative one the level-0
// list.
std::vector<std::pair<QString, db::Value>> blankedColumns(int schemaLevel)
{
    std::vector<std::pair<QString, db::Value>> columns;
    columns.emplace_back(QStringLiteral("工事名"), db::Value(QString()));
    columns.emplace_back(QStringLiteral("取引先コード"), db::Value(0));
    addZeros(columns, QStringLiteral("SD"), Diameters);
    columns.emplace_back(QStringLiteral("支給形態"), db::Value(0));
    if (schemaLevel >= 1) {
        columns.emplace_back(QStringLiteral("Efu色右"), db::Value());
        columns.emplace_back(QStringLiteral("Efu色左"), db::Value());
        for (const char* name : { "職長番号", "現場番号", "メーカーNo" })
            columns.emplace_back(QString::fromUtf8(name), db::Value(0));
    }
    if (schemaLevel >= 2) {
        columns.emplace_back(QStringLiteral("転送先工事No"), db::Value(0));
        addZeros(columns, QStringLiteral("MK"), Diameters);
        addZeros(columns, QStringLiteral("USD"), UltraSizes);
        addZeros(columns, QStringLiteral("UMK"), UltraSizes);
    }
    // A second level-1 test, so these two come after the level-2 columns, as in the header's
    // order.
    if (schemaLevel >= 1) {
        columns.emplace_back(QStringLiteral("長い工事名"), db::Value(QStringLiteral(" ")));
        columns.emplace_back(QStringLiteral("工事名区切り文字数"), db::Value(50));
    }
    return columns;
}

void blankProjectRow(db::Database& registry, qint64 number, const QString& dataPath, int schemaLevel)
{
    const QString table = QStringLiteral("工事テーブル");
    // The table's current columns, matched below without regard to case.
    QStringList present;
    for (const db::ColumnInfo& column : registry.columns(table))
        present << column.name;

    QStringList assignments;
    db::Database::Params params;
    // Each kept column adds one '?' and one value in the same order; the WHERE values go last
    // because their two '?' follow the SET list.
    for (const auto& [column, value] : blankedColumns(schemaLevel)) {
        if (!present.contains(column, Qt::CaseInsensitive))
            continue;
        assignments << db::quoteIdentifier(column) + QStringLiteral(" = ?");
        params.push_back(value);
    }
    params.push_back(db::Value(number));
    params.push_back(db::Value(dataPath.trimmed()));

    // Both count checks come before commit, so a throw leaves the transaction uncommitted.
    db::Transaction transaction(registry);
    const int changed
        = registry.execute(QStringLiteral("UPDATE %1 SET %2 WHERE 番号 = ? AND TRIM(データパス) = ? COLLATE NOCASE")
                               .arg(db::quoteIdentifier(table), assignments.join(QStringLiteral(", "))),
            params);
    if (changed == 0)
        throw db::DbError(
            db::jet::RecordDeleted, QStringLiteral("番号 = %1, データパス = %2").arg(number).arg(dataPath));
    if (changed > 1)
        throw db::DbError(db::jet::DuplicateKey,
            QStringLiteral("番号 = %1, データパス = %2: %3 rows").arg(number).arg(dataPath).arg(changed));
    transaction.commit();
}

bool blankRecordedRow(db::Database& registry, const ProjectRow& recorded, const SchemaInfo& schema)
{
    // The read and the blanking share this transaction; returning false leaves it uncommitted.
    db::Transaction transaction(registry);
    if (readProjectRow(registry, recorded.number(), schema) != recorded)
        return false;
    blankProjectRow(registry, recorded.number(), recorded.dataPath(), schema.level);
    transaction.commit();
    return true;
}

} // namespace krm::reset
