#pragma once
// The weld tally engine: turns the processing table 加工テーブル of the site database into a tally grid. Every
// weld row (圧接 > 0, 太さ >= 19) is stamped with its size-pair code in 予備5; then the joints of the rows with
// 太さ >= 19 are summed per floor, part and 予備5, and each floor and part whose sums hold a positive one becomes
// a grid row: the floor-0 rows first, then the other floors, each block by floor code and part number.
//
// A row with 圧接 of 0 or less keeps its old 予備5 and adds its joints (0 or less) to that code's sum, as the
// grouped sums always did. A Null floor or part counts as 0, when counting the groups as when filling the grid.
//
// A table whose weld rows all hold their codes is only read, so a read-only site database can be tallied once
// it is stamped; the value counts, whatever type the column stores it as (the text "1922" is the code 1922).
// Otherwise one statement, in one transaction, stamps the rows whose code differs and counts every row as it
// passes, so that what is counted is what is stamped: the whole table is stamped or none of it. Database errors
// are thrown (db::DbError), and so is a joint count or sum beyond a Long (countOverflow, TallyGrid.h), with
// nothing stamped; the grid is then not made.

#include "weldtally/TallyGrid.h"

namespace krm::db {
class Database;
}

namespace krm::weldtally {

class PartNameTable;

// The number of floor-and-part groups that hold a weld row: 0 means the project has no weld.
int countWeldGroups(db::Database& site);
// Whether any weld row is there: the same as a group count above 0, without counting.
bool hasWeldRows(db::Database& site);

// Make_WeldTally: stamps the size-pair codes and counts the joints into a new grid with its totals, floor
// labels and part names.
TallyGrid makeWeldTally(db::Database& site, const PartNameTable& partNames);

} // namespace krm::weldtally
