#pragma once
// Reading 工事テーブル of the registry database as the backup family needs it: the schema probe, one
// project's row and the rows of the project grids.
//
// The table exists in three schema levels: 0 (the base columns), 1 (adds 長い工事名 and メーカーNo), 2 (adds
// the MK, USD and UMK columns); at any level it may have 工事名区切り文字数. Each is detected by trying a query
// that names the column. Nothing is cached: the probes run at the start of every run.

#include "db/QueryResult.h"
#include "office/ProjectRow.h"

#include <optional>

namespace krm::db {
class Database;
}

namespace krm {

struct SchemaInfo {
    int level = 0; // SchemaLevel
    bool hasNameSplitColumn = false; // HasNameSplitColumn
};

// Get_SchemaLevel.
SchemaInfo probeSchema(const db::Database& registry);

// Read_ProjectRow: the row whose 番号 equals number, or nothing when there is none. A column that is missing,
// holds Null or cannot be converted to its field's type leaves the field at 0 or empty; 工事名区切り文字数 is
// 50 when the table has no such column or the row holds Null there. Throws db::DbError when the table cannot
// be read at all.
std::optional<ProjectRow> readProjectRow(db::Database& registry, qint64 number, const SchemaInfo& schema);

// Every row of the table with every column, in number order, read whole: what the project grids show (datKoj:
// select * from 工事テーブル order by 番号). Throws db::DbError.
db::QueryResult readProjectList(db::Database& registry);

} // namespace krm
