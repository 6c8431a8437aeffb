#pragma once
// Carries the settings rows of the old takeoff template over into the new one (DoVintraert). For each of the
// 15 common-specification tables (CarryOverRules.h) that the old template has, the first row of the old table
// is written into the first row of the same table of the new template (a row is added when it has none) by the
// table's rule; further rows of either table are left alone.
//
// A table that the old template lacks, or has but cannot read (a damaged page, a lock), counts as missing: it
// is skipped and the new table keeps its row; skippedTables() names those it has, for the final message. A
// field the rule assigns that the new table cannot take (a position beyond its fields, a value its type
// refuses) is skipped and the row is written with the others, as the template's layouts expect. Everything
// else stops the carry-over with db::DbError, and tableInWork() names the table: a table missing in the new
// template, a failing update. The caller runs it inside a transaction on the new template, so a stop leaves
// that file as it was.

#include "takeoffdb/CarryOverRules.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace krm {
namespace db {
class Database;
class TableRows;
} // namespace db
} // namespace krm

namespace krm::takeoffdb {

class SettingsCarryOver {
public:
    // Label3 of the window: "テーブルの有無" for the presence pass, then the name of each table in work.
    using ShowDetail = std::function<void(const QString& text)>;

    SettingsCarryOver(db::Database& oldTemplate, db::Database& newTemplate, ShowDetail showDetail);

    // Throws db::DbError (see above).
    void run(double oldVersion, double newVersion);

    const QString& tableInWork() const { return m_tableInWork; }
    // The tables of the old template that could not be read, in the order of the carry-over.
    const QStringList& skippedTables() const { return m_skipped; }

private:
    void carryTable(int index, const db::TableRows& source, const CarryOverContext& context);

    db::Database& m_old;
    db::Database& m_new;
    ShowDetail m_showDetail;
    QString m_tableInWork;
    QStringList m_skipped;
};

} // namespace krm::takeoffdb
