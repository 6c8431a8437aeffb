#include "restore/NameSplitColumnUpgrade.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace krm::restore {
namespace {

const QString ProjectTable = QStringLiteral("工事テーブル");
const QString NameSplitColumn = QStringLiteral("工事名区切り文字数");
constexpr int ShippedRowCount = 500;
constexpr int ShippedNameSplitCount = 50;

} // namespace

void upgradeNameSplitColumn(db::Database& registry)
{
    if (registry.hasColumn(ProjectTable, NameSplitColumn))
        return;
    try {
        registry.addColumn(ProjectTable, { NameSplitColumn, db::ColumnType::longInteger() });
    } catch (const db::DbError&) {
        // Skipped; the statements below fail in turn when the column is missing.
    }
    qint64 nullRows = -1;
    try {
        nullRows = registry.query(QStringLiteral("SELECT COUNT(*) FROM 工事テーブル WHERE 工事名区切り文字数 IS NULL"))
                       .at(0, 0)
                       .integer();
    } catch (const db::DbError&) {
        return;
    }
    if (nullRows != ShippedRowCount)
        return;
    try {
        registry.execute(
            QStringLiteral("UPDATE 工事テーブル SET 工事名区切り文字数 = ?"), { db::Value(ShippedNameSplitCount) });
    } catch (const db::DbError&) {
        // Left Null; nothing else depends on it at start-up.
    }
}

} // namespace krm::restore
