#pragma once
// The two tables of saved tallies in the site database. A saved tally is one 圧接名称 row (its name and memo
// lines) and one 圧接 row per data row of the tally grid, joined on (作成日, 作成時間), the date and time stamps
// of the save. Start-up creates each table that is missing; the save, load and manager dialogs use them.

#include <QString>

namespace krm::db {
class Database;
}

namespace krm::weldtally {

QString weldRowsTableStatement(); // CREATE TABLE 圧接 ...
QString tallyNamesTableStatement(); // CREATE TABLE 圧接名称 ...

// Creates 圧接 and then 圧接名称 where the site database lacks them. Throws db::DbError.
void ensureSavedTallyTables(db::Database& site);

} // namespace krm::weldtally
