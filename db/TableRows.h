#pragma once
// The rows of one table, read whole into memory with their rowids, to be read and changed one row at a time
// by position or by name: what the programs do with a Jet table-type recordset or an updatable dynaset
// ("the first row of the table: edit it, or add one when there is none; set field i").
//
// The rows stay as they were read: edits and deletions go to the file at once, read again to see them.
//
// Carrying a settings row over, field by field, skipping what a field refuses:
//
//     db::TableRows source = db::TableRows::read(oldDb, "梁共通仕様");
//     db::TableRows target = db::TableRows::read(newDb, "梁共通仕様");
//     db::RowEditor row = target.isEmpty() ? target.addNew() : target.edit(0);
//     for (int k = 0; k < source.fieldCount(); ++k) {
//         try {
//             row.set(k, source.value(0, k));
//         } catch (const db::DbError&) {
//         }
//     }
//     row.update();
//
// Errors (DbError): read() throws 3078 when the table does not exist and whatever its condition's SQL
// refuses; value() throws 3265 for a position or name outside the rows; the editors throw as RowEditor.h says.

#include "db/Database.h"
#include "db/RowEditor.h"
#include "db/TableSchema.h"
#include "db/Value.h"

#include <QString>

#include <vector>

namespace krm::db {

class TableRows {
public:
    // All columns of the rows of table, in the table's own (rowid) order or in orderBy (SQL text of the
    // caller, e.g. "行NO, 追加No"). where is an SQL condition of the caller with ? parameters for its values.
    static TableRows read(Database& database, const QString& table, const QString& where = {},
        const Database::Params& params = {}, const QString& orderBy = {});

    const QString& table() const { return m_table; }
    const std::vector<ColumnInfo>& columns() const { return m_columns; }
    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    // Position of a column, found without regard to case; -1 when the table has none of that name.
    int fieldIndex(const QString& column) const;

    const Value& value(int row, int field) const;
    const Value& value(int row, const QString& column) const;
    qint64 rowId(int row) const;

    // An editor of a row that was read (Edit), or of a new row (AddNew).
    RowEditor edit(int row);
    RowEditor addNew();
    // Deletes the row from the table (the rows read keep it).
    void remove(int row);

private:
    TableRows(Database& database, QString table, std::vector<ColumnInfo> columns);
    void checkRow(int row) const;

    Database* m_database;
    QString m_table;
    std::vector<ColumnInfo> m_columns;
    std::vector<qint64> m_rowIds;
    std::vector<std::vector<Value>> m_rows;
};

} // namespace krm::db
