/*
 * Reads one part-name table into a map from number to name, and notes whether any row holds a name
 * that is not blank.
 */
#include "weldtally/PartNameTable.h"

#include "db/Database.h"
#include "db/TableSchema.h"

namespace krm::weldtally {

PartNameTable PartNameTable::read(db::Database& registry, qint64 partTableMode)
{
    // ORDER BY rowid gives the stored order, so the emplace below keeps the first row of a
    // repeated number.
    const db::QueryResult rows = registry.query(
        QStringLiteral("SELECT 番号, 部位名 FROM %1 ORDER BY rowid").arg(db::quoteIdentifier(tableFor(partTableMode))));
    PartNameTable table;
    for (const db::QueryResult::Row& row : rows.rows()) {
        const std::optional<qint64> number = row[0].toInteger();
        const QString name = row[1].toText();
        // A row whose number is Null or not an integer stays out of the map, but its name still
        // counts for hasRegisteredName.
        if (number)
            table.m_names.emplace(*number, name); // the first row of a number wins
        if (isRegisteredPartName(name))
            table.m_registered = true;
    }
    return table;
}

QString PartNameTable::tableFor(qint64 partTableMode)
{
    // For example, mode 1 reads 部位名テーブル and mode 3 reads 部位名２テーブル.
    return partTableMode >= 2 ? QStringLiteral("部位名２テーブル") : QStringLiteral("部位名テーブル");
}

QString PartNameTable::nameOf(qint64 number) const
{
    const auto found = m_names.find(number);
    return found == m_names.end() ? QString() : found->second;
}

bool isRegisteredPartName(const QString& name)
{
    // U+3000 is the full-width space. An empty name has no characters, so it returns false.
    for (const QChar c : name) {
        if (c != QLatin1Char(' ') && c != QChar(0x3000))
            return true;
    }
    return false;
}

} // namespace krm::weldtally
