#include "takeoffdb/CarryOverRules.h"

#include <algorithm>
#include <limits>

namespace krm::takeoffdb {
namespace {

constexpr int Any = -1;
constexpr int ToLastField = std::numeric_limits<int>::max();

// One step of a rule: old fields sourceFirst..sourceLast (never beyond LastField) to the new fields from
// target on, or a default text into field target.
struct Step {
    int sourceFirst = Any;
    int sourceLast = Any;
    int target = 0;
    const char16_t* text = nullptr;
};

constexpr Step copy(int sourceFirst, int sourceLast, int target)
{
    return { sourceFirst, sourceLast, target, nullptr };
}

constexpr Step put(int target, const char16_t* text)
{
    return { Any, Any, target, text };
}

// The version test of some rules: NewVersion > newAbove and OldVersion < oldBelow, both strict.
struct Versions {
    double newAbove = 0;
    double oldBelow = 0;
};

enum class VoidSlab { Either, Present, Absent };

// An empty condition always holds.
struct Condition {
    int lastFieldIs = Any;
    int lastFieldAbove = Any;
    std::optional<Versions> versions {};
    VoidSlab voidSlab = VoidSlab::Either;
};

// The rules of a table are tried in their order; steps unset means the new row is not written at all. A rule
// with defaults (put) always fixes LastField, so its copies reach every default it places.
struct Rule {
    int table = 0;
    Condition when {};
    std::optional<std::vector<Step>> steps {};
};

const std::vector<Step> Whole = { copy(0, ToLastField, 0) };
const std::optional<std::vector<Step>> Nothing = std::nullopt;

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> table = {
        { 0, {}, Whole }, // 基礎共通仕様
        { 1, {}, Whole }, // 壁共通仕様

        // 壁共通仕様２
        { 2, { .lastFieldIs = 35 }, std::vector { copy(0, 10, 0), put(11, u"40"), copy(11, 35, 12) } },
        { 2, { .lastFieldIs = 36, .versions = Versions { 6.4, 6.5 } },
            std::vector { copy(0, 34, 0), copy(35, 36, 43) } }, // new fields 35 to 42 keep their values
        { 2, {}, Whole },

        { 3, {}, Whole }, // スラブ共通仕様

        // 柱共通仕様
        { 4, { .lastFieldIs = 32, .voidSlab = VoidSlab::Present },
            std::vector {
                copy(0, 23, 0), put(24, u"500"), copy(24, 30, 25), put(32, u"150"), put(33, u"0"), copy(31, 32, 34) } },
        { 4, { .lastFieldIs = 32, .voidSlab = VoidSlab::Absent },
            std::vector { copy(0, 19, 0), put(20, u"8"), copy(20, 22, 21), put(24, u"500"), copy(23, 30, 25),
                put(32, u"150"), put(33, u"0"), copy(31, 32, 34) } }, // old field 30 lands on 32 and is replaced
        { 4, { .lastFieldIs = 33, .voidSlab = VoidSlab::Present },
            std::vector { copy(0, 23, 0), put(24, u"500"), copy(24, 31, 25), put(33, u"0"), copy(32, 33, 34) } },
        { 4, { .lastFieldIs = 33, .voidSlab = VoidSlab::Absent },
            std::vector { copy(0, 23, 0), put(24, u"500"), copy(24, 31, 25), put(32, u"150"), put(33, u"0"),
                copy(32, 33, 34) } }, // old field 31 lands on 32 and is replaced
        { 4, { .lastFieldIs = 35 }, // same positions; each of 33 to 35 takes a default and moves on by three
            std::vector { copy(0, 33, 0), put(33, u"40"), copy(33, 33, 36), copy(34, 34, 34), put(34, u"100"),
                copy(34, 34, 37), copy(35, 35, 35), put(35, u"0"), copy(35, 35, 38) } },
        { 4, { .lastFieldAbove = 37 }, Whole }, { 4, {}, Nothing },

        // 梁共通仕様
        { 5, { .lastFieldIs = 31 },
            std::vector {
                copy(0, 2, 0), put(3, u"100"), put(4, u"100"), put(5, u"100"), put(6, u"100"), copy(3, 31, 7) } },
        { 5, { .lastFieldAbove = 34, .versions = Versions { 6.5, 6.6 } },
            std::vector { copy(0, 32, 0), copy(33, ToLastField, 34) } }, // new field 33 keeps its value
        { 5, { .lastFieldAbove = 34 }, Whole }, { 5, {}, Nothing },

        { 6, {}, Whole }, // 階段共通仕様
        { 7, {}, Whole }, // 階段共通仕様２
        { 8, {}, Whole }, // 手摺共通仕様

        // 壁構造共通仕様
        { 9, { .lastFieldIs = 26 },
            std::vector { copy(0, 25, 0), put(26, u"0"), put(27, u""), put(28, u""), copy(26, 26, 29) } },
        { 9, { .lastFieldIs = 29 }, Whole }, { 9, {}, Nothing },

        // 壁構造共通仕様２, whatever its LastField
        { 10, { .versions = Versions { 6.4, 6.5 } },
            std::vector { copy(0, 17, 0), copy(18, ToLastField, 19) } }, // new field 18 keeps its value
        { 10, {}, Whole },

        // 壁梁共通仕様
        { 11, { .lastFieldIs = 15 },
            std::vector { copy(0, 10, 0), put(11, u"0"), copy(11, 11, 12), put(13, u"16"), copy(12, 15, 14) } },
        { 11, { .lastFieldIs = 17 }, Whole }, { 11, {}, Nothing },

        { 12, {}, Whole }, // ボイドスラブ共通仕様
        { 13, {}, Whole }, // 変形スラブ共通仕様
        { 14, {}, Whole }, // 鉄筋基本値
    };
    return table;
}

bool holds(const Condition& when, int lastField, const CarryOverContext& context)
{
    if (when.lastFieldIs != Any && lastField != when.lastFieldIs)
        return false;
    if (when.lastFieldAbove != Any && lastField <= when.lastFieldAbove)
        return false;
    if (when.versions
        && !(context.newVersion > when.versions->newAbove && context.oldVersion < when.versions->oldBelow))
        return false;
    if (when.voidSlab == VoidSlab::Present && !context.oldHasVoidSlab)
        return false;
    if (when.voidSlab == VoidSlab::Absent && context.oldHasVoidSlab)
        return false;
    return true;
}

} // namespace

const QStringList& commonSpecificationTables()
{
    static const QStringList names = { QStringLiteral("基礎共通仕様"), QStringLiteral("壁共通仕様"),
        QStringLiteral("壁共通仕様２"), QStringLiteral("スラブ共通仕様"), QStringLiteral("柱共通仕様"),
        QStringLiteral("梁共通仕様"), QStringLiteral("階段共通仕様"), QStringLiteral("階段共通仕様２"),
        QStringLiteral("手摺共通仕様"), QStringLiteral("壁構造共通仕様"), QStringLiteral("壁構造共通仕様２"),
        QStringLiteral("壁梁共通仕様"), QStringLiteral("ボイドスラブ共通仕様"), QStringLiteral("変形スラブ共通仕様"),
        QStringLiteral("鉄筋基本値") };
    return names;
}

int lastFilledField(const std::vector<db::Value>& row)
{
    for (int k = static_cast<int>(row.size()) - 1; k >= 0; --k) {
        const db::Value& value = row[static_cast<size_t>(k)];
        if (!value.isNull() && !(value.kind() == db::Value::Kind::Text && value.text().isEmpty()))
            return k;
    }
    return 0;
}

std::optional<std::vector<FieldAssignment>> planCarryOver(
    int tableIndex, const std::vector<db::Value>& oldRow, const CarryOverContext& context)
{
    const int lastField = lastFilledField(oldRow);
    const auto rule = std::ranges::find_if(rules(), [&](const Rule& candidate) {
        return candidate.table == tableIndex && holds(candidate.when, lastField, context);
    });
    if (rule == rules().end() || !rule->steps)
        return std::nullopt;

    std::vector<FieldAssignment> assignments;
    for (const Step& step : *rule->steps) {
        if (step.text) {
            assignments.push_back({ step.target, QString::fromUtf16(step.text) });
            continue;
        }
        const int last = std::min({ step.sourceLast, lastField, static_cast<int>(oldRow.size()) - 1 });
        for (int k = step.sourceFirst; k <= last; ++k)
            assignments.push_back({ step.target + (k - step.sourceFirst), oldRow[static_cast<size_t>(k)] });
    }
    return assignments;
}

} // namespace krm::takeoffdb
