#pragma once
// Clear_Registrations: releases the registrations of a takeoff database that stays in place when its project is
// wiped. Each registration (a row of 登録名) is followed to the member row it stands for, by its 部位番号 (and,
// for walls, its 形状番号); the first member row found is released (登録AN = 0, and its auto mark "自動"
// removed) or, for a foundation, deleted. Then every registration and every wall slit is deleted. The members
// themselves stay, so that they can be registered again.
//
//   部位番号  member           rows followed                                     action
//   1         foundation      基礎 with 基礎形状番号 = 形状番号, 入力NO = 0,        the row deleted
//                             データ = 登録AN as text
//   2         column          柱 with 登録AN                                     released, mark データ30
//   3         wall, shape 0   壁 (without 壁２), 壁２ (without 壁３), 壁３          released, mark データ48 in 壁３
//   3         wall structure  shape 1 壁構造, shape 2 壁構造２                    released, mark データ44
//   4         slab            スラブ, then each present of ボイドスラブ, 変形スラブ,  released, mark データ99
//                             変形スラブ２
//   5         beam            梁                                                 released, mark 入力38
//   6         stair           階段２                                             released, mark データ99
//   7         handrail        手摺                                               released, mark データ40
// Any other 部位番号 or wall shape, and a registration whose key values (登録AN, for a foundation also
// 形状番号) are Null, releases nothing; it is deleted with the others.
//
// Failures: a 登録名 that cannot be read is thrown as db::DbError (an empty 登録名 is no failure: nothing else
// happens). During the walk the first failure (a member table or
// column the layout lacks, a row that cannot be saved) ends it and is thrown: members released before it stay
// released, 登録名 and 壁スリット keep their rows.

#include <QString>

#include <optional>
#include <vector>

namespace krm {
namespace db {
class Database;
}
} // namespace krm

namespace krm::reset {

// The tables only newer layouts have, as found in one takeoff database.
struct OptionalTakeoffTables {
    bool wall2 = false; // 壁２
    bool wall3 = false; // 壁３
    bool voidSlab = false; // ボイドスラブ
    bool shapedSlab = false; // 変形スラブ
    bool shapedSlab2 = false; // 変形スラブ２
    bool wallSlit = false; // 壁スリット
};

// One member table a registration is followed into, with its auto-mark column (empty: none).
struct MemberTable {
    QString table;
    QString markColumn;
};

// What a registration of this kind and shape releases: the member tables in their order (empty: nothing), or
// the foundation, whose row is deleted.
struct RegistrationTarget {
    bool foundation = false;
    std::vector<MemberTable> members;
};
RegistrationTarget registrationTarget(
    std::optional<qint64> part, std::optional<qint64> shape, const OptionalTakeoffTables& present);

void Clear_Registrations(db::Database& takeoff);

} // namespace krm::reset
