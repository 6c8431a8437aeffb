/*
 * Reads 工事テーブル through the registry connection. probeSchema finds which optional columns exist,
 * and readProjectRow uses the resulting SchemaInfo to choose which columns to copy into a
 * ProjectRow, so the probe must run before rows are read. readProjectList returns the whole table,
 * unfiltered, for the grids.
 */
#include "office/ProjectTable.h"

#include "db/Database.h"

namespace krm {

SchemaInfo probeSchema(const db::Database& registry)
{
    const QString table = QStringLiteral("工事テーブル");
    SchemaInfo schema;
    // UMK16 is tested first because a level 2 table also has 長い工事名; a table with neither column
    // stays at level 0.
    if (registry.hasColumn(table, QStringLiteral("UMK16")))
        schema.level = 2;
    else if (registry.hasColumn(table, QStringLiteral("長い工事名")))
        schema.level = 1;
    // This column is probed independently of the level.
    schema.hasNameSplitColumn = registry.hasColumn(table, QStringLiteral("工事名区切り文字数"));
    return schema;
}

std::optional<ProjectRow> readProjectRow(db::Database& registry, qint64 number, const SchemaInfo& schema)
{
    const db::QueryResult rows
        = registry.query(QStringLiteral("SELECT * FROM 工事テーブル WHERE 番号 = ?"), { db::Value(number) });
    if (rows.isEmpty())
        return std::nullopt;

    ProjectRow row;
    for (int i = 0; i < ProjectRow::FieldCount; ++i) {
        const RecordField& field = recordFields().at(static_cast<size_t>(i));
        // The MK, USD and UMK columns are read only at level 2; the split count only when the column exists.
        if (i >= field::FirstMk && i <= field::LastUmk && schema.level < 2)
            continue;
        if (i == field::NameSplitCount && !schema.hasNameSplitColumn)
            continue;
        const int column = rows.columnIndex(QString::fromUtf16(field.column));
        if (column < 0)
            continue;
        // Only the first row is used when several rows share the number.
        const db::Value& value = rows.at(0, column);
        if (value.isNull())
            continue;
        if (field.type == FieldType::Text) {
            row.setValue(i, db::Value(value.toText()));
            continue;
        }
        const std::optional<qint64> whole = value.toInteger();
        // An out-of-range value, such as 70000 in an Int16 field, is dropped and leaves 0 rather
        // than wrapping.
        if (whole && fitsField(*whole, field.type))
            row.setValue(i, db::Value(*whole));
    }
    // A Null split count counts as no column: a restore would otherwise write 0 into the target.
    const int split = rows.columnIndex(QStringLiteral("工事名区切り文字数"));
    // The loop leaves 0 in these cases; this step turns them into 50. A present, non-Null value
    // that does not fit Int32 still stays 0.
    if (!schema.hasNameSplitColumn || split < 0 || rows.at(0, split).isNull())
        row.setValue(field::NameSplitCount, db::Value(DefaultNameSplitCount));
    return row;
}

db::QueryResult readProjectList(db::Database& registry)
{
    return registry.query(QStringLiteral("SELECT * FROM 工事テーブル ORDER BY 番号"));
}

} // namespace krm
