#include "reset/FloorPlanMarkReset.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "office/DatabaseFiles.h"
#include "reset/WipeView.h"

#include <optional>

namespace krm {
namespace {

const QStringList MarkTables = { "スラブ３Ｄデータ", "スラブ３ＤデータＮＯ１", "スラブ３ＤデータＮＯ２", "柱３Ｄデータ",
    "壁３Ｄデータ", "壁間口３Ｄデータ", "梁３Ｄデータ", "梁３ＤデータＮＯ１", "梁３ＤデータＮＯ２" };
const QStringList ManagementTables = { "平面管理", "平面管理ＮＯ１", "平面管理ＮＯ２", "平面管理ＮＯ３" };

} // namespace

void HeimenMkc(const QString& floorPlanWinPath, WipeView& view)
{
    view.setProgressRange(0, static_cast<int>(MarkTables.size() + ManagementTables.size()));
    const BusyPointer busy(view);
    std::optional<db::Database> floorPlan;
    std::optional<db::DbError> notOpened;
    try {
        floorPlan.emplace(openDatabaseAt(floorPlanWinPath));
    } catch (const db::DbError& error) {
        notOpened = error;
    }
    int done = 0;
    for (const QString& table : MarkTables) {
        try {
            if (floorPlan)
                floorPlan->execute(QStringLiteral("UPDATE %1 SET 参照番号 = 0").arg(db::quoteIdentifier(table)));
        } catch (const db::DbError&) {
            // A 3D table the layout lacks keeps the reset going.
        }
        view.setProgressValue(++done);
    }
    for (const QString& table : ManagementTables) {
        if (!floorPlan)
            throw *notOpened;
        floorPlan->execute(
            QStringLiteral("UPDATE %1 SET 柱計算 = null , 梁計算 = null , 壁計算 = null , スラブ計算 = null")
                .arg(db::quoteIdentifier(table)));
        view.setProgressValue(++done);
    }
}

} // namespace krm
