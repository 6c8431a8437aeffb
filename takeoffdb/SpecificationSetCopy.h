#pragma once
// The copy of one specification set into the working tables of a takeoff database (the OK of the selector). A
// set is 13 initial-setting tables named with the set's full-width digit (鉄筋初期設定３ for set 3); each is
// copied field by field, by position, from its first row over the first row of its working table (a row is added
// when the working table has none), after the set number has been stored in field 0 of Sevrin№.
//
// Everything is written in one transaction: the number and the 13 tables together or not at all.

#include <QString>
#include <QStringList>

#include <optional>

namespace krm {
namespace db {
class Database;
}
} // namespace krm

namespace krm::takeoffdb {

// The working tables in the order of copying and the names of their initial-setting tables without the digit.
const QStringList& specificationWorkingTables();
const QStringList& specificationSourceTables();
// The tables of its own that the selector reads and copies from: 仕様名, Sevrin№ and the 13 initial-setting
// tables of each of the six sets (鉄筋初期設定１ ... 手摺初期設定６).
QStringList selectorTables();

struct SetCopyFailure {
    QString table; // the table in work; empty when the database is in use by another program
    QString reason; // what went wrong, as a message shows it
};

// set is 1 to 6. Fails, with the database as it was, on a source table that is missing or has no row, a working
// table that is missing or has fewer fields than its source, a value a field refuses, or a failing write.
std::optional<SetCopyFailure> copySpecificationSet(db::Database& takeoff, int set);

} // namespace krm::takeoffdb
