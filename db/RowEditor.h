#pragma once
// Writes one row of a table field by field, as a Jet recordset's Edit/AddNew, field assignments and Update do.
// Each assignment is converted to its column's type when it is made, so a refused value fails at its own
// assignment and the caller can skip it and go on with the next; update() then writes the fields that were
// assigned, and only those: fields not assigned keep their values (or, in a new row, the table's defaults).
//
// Errors (DbError): set() throws 3265 for a field position or name the table does not have, and the
// conversion refusals of JetConversion.h (3421, 6, 3163); update() throws what SQLite refuses (3022 duplicate
// key, 3314 Null in a required column, 3218 locked, 3167 when the edited row is gone, ...), and the row is then
// left as it was.

#include "db/Database.h"
#include "db/TableSchema.h"
#include "db/Value.h"

#include <QString>

#include <optional>
#include <vector>

namespace krm::db {

class RowEditor {
public:
    // A new row of table (AddNew).
    static RowEditor forNewRow(Database& database, const QString& table);
    // The row of table with this rowid (Edit).
    static RowEditor forRow(Database& database, const QString& table, qint64 rowId);

    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    int fieldCount() const { return static_cast<int>(m_columns.size()); }

    // Assigns field `position` (0 is the table's first column) or the field of that name (any letter case).
    void set(int position, const Value& value);
    void set(const QString& column, const Value& value);

    // Writes the assigned fields and gives the row's rowid; a new row becomes the row edited from here on.
    // With nothing assigned, an edited row is not written and a new row gets the table's defaults.
    qint64 update();

private:
    RowEditor(Database& database, QString table, std::vector<ColumnInfo> columns, std::optional<qint64> rowId);

    Database* m_database;
    QString m_table;
    std::vector<ColumnInfo> m_columns;
    std::vector<std::optional<Value>> m_pending;
    std::optional<qint64> m_rowId;
};

} // namespace krm::db
