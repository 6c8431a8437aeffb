#pragma once
// The layout version of a takeoff template: the number at the start of the text of バージョン in the first row
// of データーベースバージョン. The carry-over rules of some tables go by the versions of both templates.

#include <QString>

namespace krm {
namespace db {
class Database;
}
} // namespace krm

namespace krm::takeoffdb {

// The decimal number at the start of a text: leading blanks skipped, an optional sign, digits with at most one
// full stop; reading stops at the first character that cannot continue it ("6.5a" is 6.5). 0 without one.
double leadingDecimal(const QString& text);

// The version of an open template; 0 when the table is missing or empty, its value Null or not a number, or
// the file cannot be read. Never throws.
double readTemplateVersion(db::Database& database);

} // namespace krm::takeoffdb
