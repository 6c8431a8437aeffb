/*
 * Releases a takeoff database's registrations before its project is wiped. Clear_Registrations
 * reads every 登録名 row, probes once which optional tables exist, and maps each row through
 * registrationTarget to a foundation or a list of member tables. It then deletes the foundation
 * row or releases the first matching member row in each table. 登録名 and, if it exists, 壁スリット are
 * emptied only after the walk, so a throw partway leaves them intact. registrationTarget reads no
 * database; it depends only on its arguments.
 */
#include "reset/RegistrationClearing.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"

namespace krm::reset {
namespace {

// Only a mark holding exactly this text is removed.
const QString AutoMark = QStringLiteral("自動");

OptionalTakeoffTables probeOptionalTables(const db::Database& takeoff)
{
    // Probed once per database and shared by every registration in the walk.
    OptionalTakeoffTables present;
    present.wall2 = takeoff.hasTable(QStringLiteral("壁２"));
    present.wall3 = takeoff.hasTable(QStringLiteral("壁３"));
    present.voidSlab = takeoff.hasTable(QStringLiteral("ボイドスラブ"));
    present.shapedSlab = takeoff.hasTable(QStringLiteral("変形スラブ"));
    present.shapedSlab2 = takeoff.hasTable(QStringLiteral("変形スラブ２"));
    present.wallSlit = takeoff.hasTable(QStringLiteral("壁スリット"));
    return present;
}

// The first member row of the registration number: 登録AN = 0 and its mark "自動" removed.
void releaseFirst(db::Database& takeoff, const MemberTable& member, const db::Value& registrationNo)
{
    db::TableRows rows = db::TableRows::read(takeoff, member.table, QStringLiteral("登録AN = ?"), { registrationNo });
    if (rows.isEmpty())
        return;
    // Only the first matching row is edited, even if several rows carry the same registration
    // number.
    db::RowEditor row = rows.edit(0);
    row.set(QStringLiteral("登録AN"), db::Value(0));
    // An empty mark column means the table has none; any mark other than "自動" is kept.
    if (!member.markColumn.isEmpty() && rows.value(0, member.markColumn) == db::Value(AutoMark))
        row.set(member.markColumn, db::Value(QString()));
    row.update();
}

// The foundation's row of the registration: its shape, input number 0 and the registration number as text.
void deleteFoundation(db::Database& takeoff, const db::Value& shape, const db::Value& registrationNo)
{
    db::TableRows rows = db::TableRows::read(takeoff, QStringLiteral("基礎"),
        QStringLiteral("基礎形状番号 = ? AND 入力NO = 0 AND データ = ?"), { shape, db::Value(registrationNo.toText()) },
        QStringLiteral("基礎形状番号, 入力NO, データ"));
    if (!rows.isEmpty())
        rows.remove(0);
}

} // namespace

RegistrationTarget registrationTarget(
    std::optional<qint64> part, std::optional<qint64> shape, const OptionalTakeoffTables& present)
{
    const auto one = [](const char* table, const char* mark) {
        return RegistrationTarget { false, { { QString::fromUtf8(table), QString::fromUtf8(mark) } } };
    };
    // A Null 部位番号 becomes 0 and falls to the default, releasing nothing.
    switch (part.value_or(0)) {
    case 1:
        return { true, {} };
    case 2:
        return one("柱", "データ30");
    case 3:
        // The comparisons with 0, 1 and 2 are false for a Null shape, so a wall with no 形状番号
        // releases nothing. Example: shape 0 with 壁２ present and 壁３ absent gives 壁２ with no mark
        // column.
        if (shape == 0) {
            if (!present.wall2)
                return one("壁", "");
            return present.wall3 ? one("壁３", "データ48") : one("壁２", "");
        }
        if (shape == 1)
            return one("壁構造", "データ44");
        if (shape == 2)
            return one("壁構造２", "データ44");
        return {};
    case 4: {
        // スラブ always comes first; each optional slab table is appended after it only when the
        // probe found it.
        RegistrationTarget slabs = one("スラブ", "データ99");
        const auto add = [&](bool exists, const char* table) {
            if (exists)
                slabs.members.push_back({ QString::fromUtf8(table), QStringLiteral("データ99") });
        };
        add(present.voidSlab, "ボイドスラブ");
        add(present.shapedSlab, "変形スラブ");
        add(present.shapedSlab2, "変形スラブ２");
        return slabs;
    }
    case 5:
        return one("梁", "入力38");
    case 6:
        return one("階段２", "データ99");
    case 7:
        return one("手摺", "データ40");
    default:
        return {};
    }
}

void Clear_Registrations(db::Database& takeoff)
{
    const db::TableRows registrations = db::TableRows::read(takeoff, QStringLiteral("登録名"));
    if (registrations.isEmpty())
        return;
    const OptionalTakeoffTables present = probeOptionalTables(takeoff);

    for (int i = 0; i < registrations.rowCount(); ++i) {
        const db::Value& registrationNo = registrations.value(i, QStringLiteral("登録AN"));
        const db::Value& shape = registrations.value(i, QStringLiteral("形状番号"));
        const RegistrationTarget target = registrationTarget(
            registrations.value(i, QStringLiteral("部位番号")).toInteger(), shape.toInteger(), present);
        // A Null key would match no member: the registration releases nothing.
        if (registrationNo.isNull() || (target.foundation && shape.isNull()))
            continue;
        if (target.foundation)
            deleteFoundation(takeoff, shape, registrationNo);
        for (const MemberTable& member : target.members)
            releaseFirst(takeoff, member, registrationNo);
    }
    // Reached only if every release succeeded: a DbError thrown above leaves every registration in
    // place.
    takeoff.execute(QStringLiteral("DELETE FROM 登録名"));
    if (present.wallSlit)
        takeoff.execute(QStringLiteral("DELETE FROM 壁スリット"));
}

} // namespace krm::reset
