#pragma once
// HeimenMkc: cancels the registered marks of a project's floor-plan database, so that the floor plan can be
// registered against a new takeoff: 参照番号 = 0 on every row of the nine 3D tables, then the calculation flags
// 柱計算, 梁計算, 壁計算 and スラブ計算 set to Null on every row of the four management tables (平面管理,
// 平面管理ＮＯ１ to ＮＯ３). The progress bar runs from 0 to 13, one step a table, with the busy pointer.
//
// A failure of one of the nine 3D updates is passed over. The first of the four management updates that fails
// (a missing table) ends the reset there and is thrown as db::DbError; the management tables after it are not
// touched. The pointer is put back whatever ends it. (A database that cannot be opened is the caller's: it
// fails the reset as the first management update would.)

#include <QString>

namespace krm {
namespace db {
class Database;
}
} // namespace krm

namespace krm::reset {

class WipeView;

void HeimenMkc(db::Database& floorPlan, WipeView& view);

} // namespace krm::reset
