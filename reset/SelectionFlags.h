#pragma once
// The selection flags of the reset: 予備 of 工事テーブル, 1 = chosen for the next run, 0 or Null = not chosen.
// Every change is written to the registry database at once; there is no undo but toggling back.
//
// A project is its 番号. Errors: db::DbError (a registry that cannot be written, a table without 予備).

#include <QtGlobal>

#include <optional>
#include <vector>

namespace krm::db {
class Database;
}

namespace krm::reset::selection {

// Every flag 0 (the start-up does this: flags are not kept across starts).
void clearAll(db::Database& registry);

// The 番号 of the last row in the order of 番号: the highest number, 0 for an empty table.
qint32 lastProjectNumber(db::Database& registry);

// The project's flag toggled: 1 becomes 0, 0 or Null becomes 1. Gives the flag as it now stands, or nothing
// when no row has that number (nothing is then written).
std::optional<qint64> toggle(db::Database& registry, qint64 number);

// Sets the flag of every project from first to last (both included) that is not 1 yet; flags outside the
// range, and flags already 1, stay as they are. Gives how many rows were set.
int markRange(db::Database& registry, qint64 first, qint64 last);

// One project's flag 0.
void clear(db::Database& registry, qint64 number);

// The run list of a reset: the 番号 of every row whose flag is 1, in the table's own order, at most limit of
// them. A row without a number (0 or Null) names no project and is left out.
inline constexpr int RunListLimit = 1000;
std::vector<qint64> marked(db::Database& registry, int limit = RunListLimit);

} // namespace krm::reset::selection
