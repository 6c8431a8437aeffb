#pragma once
// DoClearShori: empties the takeoff database of a project being wiped, so that the file stays in place with its
// specification and list tables and can serve a new project of the same number. It deletes every row of 28
// fixed tables (the registrations 登録名 and the member tables, takeoffTablesEmptied()), one table after the
// other; every other table is left as it is.
//
// The progress bar runs from 0 to 28, one step a table, with the busy pointer; afterwards the bar's maximum and
// value are those it had before, whatever ended the emptying.
//
// A table the database lacks (an older layout) is passed over. Any other failure (a table cannot be emptied)
// ends the emptying at that table and is thrown as db::DbError; the tables emptied before it stay empty.

#include <QString>
#include <QStringList>

namespace krm {
namespace db {
class Database;
}
} // namespace krm

namespace krm::reset {

class WipeView;

void DoClearShori(db::Database& takeoff, WipeView& view);

// The 28 tables, in the order they are emptied.
const QStringList& takeoffTablesEmptied();

} // namespace krm::reset
