/*
 * Resets the marks as two loops over fixed table lists. Each loop takes one progress step per
 * table, and the busy pointer is held for the whole run.
 */
#include "reset/FloorPlanMarkReset.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "reset/WipeView.h"

namespace krm::reset {
namespace {

const QStringList MarkTables = { "スラブ３Ｄデータ", "スラブ３ＤデータＮＯ１", "スラブ３ＤデータＮＯ２", "柱３Ｄデータ",
    "壁３Ｄデータ", "壁間口３Ｄデータ", "梁３Ｄデータ", "梁３ＤデータＮＯ１", "梁３ＤデータＮＯ２" };
const QStringList ManagementTables = { "平面管理", "平面管理ＮＯ１", "平面管理ＮＯ２", "平面管理ＮＯ３" };

} // namespace

void HeimenMkc(db::Database& floorPlan, WipeView& view)
{
    view.setProgressRange(0, static_cast<int>(MarkTables.size() + ManagementTables.size()));
    const BusyPointer busy(view);
    int done = 0;
    for (const QString& table : MarkTables) {
        try {
            // Each full-width table name is quoted before it is put into the statement text.
            floorPlan.execute(QStringLiteral("UPDATE %1 SET 参照番号 = 0").arg(db::quoteIdentifier(table)));
        } catch (const db::DbError&) {
            // A 3D table the layout lacks keeps the reset going.
        }
        // The step is counted also when the update failed, so the bar stands at 9 when the
        // management tables begin.
        view.setProgressValue(++done);
    }
    for (const QString& table : ManagementTables) {
        floorPlan.execute(
            QStringLiteral("UPDATE %1 SET 柱計算 = null , 梁計算 = null , 壁計算 = null , スラブ計算 = null")
                .arg(db::quoteIdentifier(table)));
        view.setProgressValue(++done);
    }
}

} // namespace krm::reset
