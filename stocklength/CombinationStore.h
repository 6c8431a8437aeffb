#pragma once
// Reading and writing 固定定尺テーブル on the program's connection: the stored groups, the rows of one
// diameter, and the register of a group's rows.
//
// A register replaces the rows of every diameter of the group by the same rows in one transaction: a statement
// that fails rolls all of it back, so the table is either wholly the new rows or wholly as before. The reads
// throw db::DbError.

#include "db/Database.h"
#include "stocklength/CombinationDatabase.h"
#include "stocklength/LoadedRows.h"
#include "stocklength/RowChecks.h"

#include <QString>

#include <vector>

namespace krm {
class EventPump;
}

namespace krm::stocklength {

struct RegisterOutcome {
    enum class Failed {
        Nothing,
        Delete, // removing a diameter's old rows
        Insert, // writing a row (a bound outside 32 bits, a lower bound given twice, ...) or the commit
    };
    Failed failed = Failed::Nothing;
    QString description; // of the error, when one failed
    int inserted = 0; // rows written for each diameter
    bool ok() const { return failed == Failed::Nothing; }
};

class CombinationStore {
public:
    explicit CombinationStore(db::Database& connection, QString table = CombinationTableName)
        : m_connection(connection)
        , m_table(std::move(table))
    {
    }

    // The (グループ, 太さ) pairs of the table, ordered by group text and diameter.
    db::QueryResult storedGroups();
    // The rows of one 太さ ordered by their lower bound.
    db::QueryResult diameterRecords(int diameter);
    // How many rows one 太さ has.
    int rowCount(int diameter);

    RegisterOutcome registerRows(const std::vector<int>& diameters, const QString& groupText,
        const std::vector<StoredRow>& rows, EventPump& pump);

private:
    db::Database& m_connection;
    QString m_table;
};

} // namespace krm::stocklength
