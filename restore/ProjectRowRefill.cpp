#include "restore/ProjectRowRefill.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "db/Transaction.h"

#include <vector>

namespace krm::restore {
namespace {

const QString ProjectTable = QStringLiteral("工事テーブル");

struct ColumnWrite {
    QString column;
    db::Value value;
};

// The columns a record writes at a schema level, in the order they are written.
std::vector<ColumnWrite> writesFor(const ProjectRecord& record, int schemaLevel, LongNameDefault longNameDefault)
{
    const ProjectRow& row = record.row;
    std::vector<ColumnWrite> writes;
    const auto add = [&writes](int index, const db::Value& value) {
        writes.push_back({ QString::fromUtf16(recordFields().at(static_cast<size_t>(index)).column), value });
    };

    add(field::Name, row.value(field::Name));
    // Written as the record's text: the column converts it to its number, or refuses it. The record writes a
    // customer that was Null as an empty text: it comes back as Null.
    const db::Value& customer = row.value(field::CustomerCode);
    add(field::CustomerCode, customer.toText().isEmpty() ? db::Value() : customer);
    for (int index = field::FirstSd; index <= field::SupplyForm; ++index)
        add(index, row.value(index));
    if (schemaLevel >= 1) {
        // A 17-value record has no long name: the caller's default stands in.
        if (record.layout != RecordLayout::Values17)
            add(field::LongName, row.value(field::LongName));
        else if (longNameDefault == LongNameDefault::ProjectName)
            add(field::LongName, row.value(field::Name));
        else
            add(field::LongName, db::Value(QString()));
    }
    if (record.layout == RecordLayout::Values44) {
        add(field::NameSplitCount, row.value(field::NameSplitCount));
        add(field::MakerNo, row.value(field::MakerNo));
    } else {
        add(field::NameSplitCount, db::Value(DefaultNameSplitCount));
    }
    if (schemaLevel >= 2) {
        const bool fromRecord = record.layout == RecordLayout::Values42 || record.layout == RecordLayout::Values44;
        for (int index = field::FirstMk; index <= field::LastUmk; ++index)
            add(index, fromRecord ? row.value(index) : db::Value(0));
    }
    return writes;
}

bool isEmpty(const db::Value& value)
{
    return value.isNull() || value.toText().isEmpty();
}

} // namespace

Result<RefillOutcome> refillProjectRow(db::Database& registry, qint64 targetNumber, const QString& recordWinPath,
    int schemaLevel, LongNameDefault longNameDefault)
{
    const Result<ProjectRecord> record = readProjectRecord(recordWinPath);
    if (!record)
        return record.status();
    return refillProjectRow(registry, targetNumber, *record, schemaLevel, longNameDefault);
}

RefillOutcome refillProjectRow(db::Database& registry, qint64 targetNumber, const ProjectRecord& record,
    int schemaLevel, LongNameDefault longNameDefault)
{
    RefillOutcome outcome { record, {}, {}, Status::success() };
    // A read-only file lets the transaction begin and then refuses every write: say so once instead.
    if (registry.isReadOnly()) {
        outcome.saved = Status::failure(
            QStringLiteral("工事テーブルに書き込めません: %1 は読み取り専用です。").arg(registry.path()));
        return outcome;
    }
    try {
        db::Transaction transaction(registry);
        db::TableRows target
            = db::TableRows::read(registry, ProjectTable, QStringLiteral("番号 = ?"), { db::Value(targetNumber) });
        if (target.isEmpty()) {
            outcome.saved
                = Status::failure(QStringLiteral("工事番号 %1 の行が工事テーブルにありません。").arg(targetNumber));
            return outcome;
        }
        // One statement per column, so a column that refuses its value takes nothing else with it.
        for (const ColumnWrite& write : writesFor(record, schemaLevel, longNameDefault)) {
            try {
                db::RowEditor editor = target.edit(0);
                editor.set(write.column, write.value);
                editor.update();
            } catch (const db::DbError& error) {
                // A registry that cannot be written at all (locked, read only, a disk error) ends the refill:
                // nothing is kept, and each further column would only wait for the same lock.
                if (!error.isMissingName() && !error.isRefusedValue())
                    throw;
                outcome.skippedColumns << write.column;
                if (error.isRefusedValue() && !isEmpty(write.value))
                    outcome.droppedValues << write.column + QStringLiteral(": ") + error.description();
                // A disk or I/O error can make SQLite give up the whole transaction: stop, nothing is kept.
                if (!registry.inTransaction())
                    throw;
            }
        }
        transaction.commit();
    } catch (const db::DbError& error) {
        outcome.saved = Status::failure(error.failureOf(QStringLiteral("工事テーブルに書き込めません")));
    }
    return outcome;
}

} // namespace krm::restore
