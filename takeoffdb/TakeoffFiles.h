#pragma once
// Small pieces both takeoff-database programs use: the editor of a settings row, and the database-file
// helpers of the office (existence test, opening by Windows path, the text of a database error).

#include "db/RowEditor.h"
#include "office/DatabaseFiles.h"

#include <QString>

namespace krm {

namespace db {
class TableRows;
} // namespace db

// The first row of a settings table to edit, or a new row when the table has none.
db::RowEditor settingsRowEditor(db::TableRows& rows);

} // namespace krm
