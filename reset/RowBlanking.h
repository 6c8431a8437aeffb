#pragma once
// The registry row of a wiped project blanked for reuse: its name, customer, steel grades and makers set back,
// its 番号, データパス and 予備 kept. Which columns are set follows the schema level of 工事テーブル
// (ProjectTable.h), and only columns the table has are named:
//
//   column                                           level 0   level 1   level 2
//   工事名                                            ""        ""        ""
//   取引先コード, SD10 .. SD51, 支給形態               0         0         0
//   Efu色右, Efu色左                                   -         Null      Null
//   職長番号, 現場番号, メーカーNo                       -         0         0
//   転送先工事No, MK10 .. MK51, USD6 .. USD16,          -         -         0
//   UMK6 .. UMK16
//   長い工事名                                          -         " "       " "
//   工事名区切り文字数                                   -         50        50
//
// The row is the one whose 番号 and データパス (blanks around it removed, without regard to case) are the
// project's; the update, with bound values, must change exactly that one row. Otherwise nothing is changed and
// db::DbError is thrown: 3167 when no row matches, 3022 when more than one does; other refusals of the engine as
// they come.

#include <QString>

#include <utility>
#include <vector>

namespace krm {
class ProjectRow;
struct SchemaInfo;
namespace db {
class Database;
class Value;
} // namespace db
} // namespace krm

namespace krm::reset {

// The columns of the level with their blank values, in the order of the table above.
std::vector<std::pair<QString, db::Value>> blankedColumns(int schemaLevel);

void blankProjectRow(db::Database& registry, qint64 number, const QString& dataPath, int schemaLevel);

// The same for the row a backup set recorded, only while the row still holds what the set holds: read again and
// compared under the registry's write lock, so no other program's edit comes between. False, with nothing
// changed, when the row was edited since (the edit is in no set).
bool blankRecordedRow(db::Database& registry, const ProjectRow& recorded, const SchemaInfo& schema);

} // namespace krm::reset
