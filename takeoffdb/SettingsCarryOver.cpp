#include "takeoffdb/SettingsCarryOver.h"

#include "takeoffdb/TakeoffFiles.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/RowEditor.h"
#include "db/TableRows.h"

#include <optional>

namespace krm::takeoffdb {

SettingsCarryOver::SettingsCarryOver(db::Database& oldTemplate, db::Database& newTemplate, ShowDetail showDetail)
    : m_old(oldTemplate)
    , m_new(newTemplate)
    , m_showDetail(std::move(showDetail))
{
}

void SettingsCarryOver::run(double oldVersion, double newVersion)
{
    const QStringList& names = commonSpecificationTables();
    m_showDetail(QStringLiteral("テーブルの有無"));

    // Presence pass over all 15 tables before the first row is written: the rules of 柱共通仕様 ask whether
    // the old template has ボイドスラブ共通仕様.
    const QStringList present = m_old.tables();
    std::vector<std::optional<db::TableRows>> oldTables;
    m_skipped.clear();
    for (const QString& name : names) {
        oldTables.emplace_back();
        if (!present.contains(name, Qt::CaseInsensitive))
            continue;
        try {
            oldTables.back().emplace(db::TableRows::read(m_old, name));
        } catch (const db::DbError&) {
            m_skipped << name;
        }
    }

    const CarryOverContext context { oldVersion, newVersion, oldTables[VoidSlabSpecificationTable].has_value() };
    for (int i = 0; i < names.size(); ++i) {
        const std::optional<db::TableRows>& source = oldTables[static_cast<size_t>(i)];
        if (!source)
            continue;
        m_tableInWork = names[i];
        m_showDetail(names[i]);
        carryTable(i, *source, context);
    }
}

void SettingsCarryOver::carryTable(int index, const db::TableRows& source, const CarryOverContext& context)
{
    // The new table is opened even when nothing is to be written: a table missing there stops the run.
    db::TableRows target = db::TableRows::read(m_new, commonSpecificationTables()[index]);
    if (source.isEmpty())
        return;
    std::vector<db::Value> oldRow;
    for (int k = 0; k < source.fieldCount(); ++k)
        oldRow.push_back(source.value(0, k));
    const std::optional<std::vector<FieldAssignment>> plan = planCarryOver(index, oldRow, context);
    if (!plan)
        return;
    db::RowEditor row = settingsRowEditor(target);
    for (const FieldAssignment& assignment : *plan) {
        try {
            row.set(assignment.target, assignment.value);
        } catch (const db::DbError&) {
            // A field the new layout lacks or whose type refuses the value is skipped; the others are written.
        }
    }
    row.update();
}

} // namespace krm::takeoffdb
