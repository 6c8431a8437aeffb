#pragma once
// Which fields of an old settings row go where in the newer layout of its table. Each of the 15
// common-specification tables of the takeoff template holds one settings row whose fields are addressed by
// position; newer layouts insert fields, so the old row is recognised by its last filled field (LastField), for
// some tables also by the layout versions of both templates or by whether the old template has
// ボイドスラブ共通仕様, and its values are moved to their new positions with fixed defaults in the inserted fields.
//
// The rules of every table stand once, as data, in CarryOverRules.cpp; planCarryOver() picks the first rule of
// the table whose condition holds and turns it into the field assignments, in the order they are made.

#include "db/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace krm::takeoffdb {

// The 15 tables in the order of the carry-over: 基礎共通仕様, 壁共通仕様, 壁共通仕様２, スラブ共通仕様,
// 柱共通仕様, 梁共通仕様, 階段共通仕様, 階段共通仕様２, 手摺共通仕様, 壁構造共通仕様, 壁構造共通仕様２,
// 壁梁共通仕様, ボイドスラブ共通仕様, 変形スラブ共通仕様, 鉄筋基本値. The rules go by these indexes.
const QStringList& commonSpecificationTables();
inline constexpr int StairSpecification2Table = 7; // 階段共通仕様２: an old template without it is refused
inline constexpr int VoidSlabSpecificationTable = 12; // ボイドスラブ共通仕様

// What the rules are decided by besides the row itself.
struct CarryOverContext {
    double oldVersion = 0; // layout versions of the old and the new template, 0 when unreadable
    double newVersion = 0;
    bool oldHasVoidSlab = false; // ボイドスラブ共通仕様 is present in the old template
};

// One assignment to the new row: field `target` gets the value (an old field's value or a default text, which
// the field converts as it takes it).
struct FieldAssignment {
    int target = 0;
    db::Value value;

    bool operator==(const FieldAssignment&) const = default;
};

// The highest position whose value is neither Null nor the empty text (a number, 0 included, is filled); 0
// when none is.
int lastFilledField(const std::vector<db::Value>& row);

// The assignments that carry the old row of table `tableIndex` over, in the order they are made (a later one
// may overwrite an earlier one); nothing when the new row must not be written at all.
std::optional<std::vector<FieldAssignment>> planCarryOver(
    int tableIndex, const std::vector<db::Value>& oldRow, const CarryOverContext& context);

} // namespace krm::takeoffdb
