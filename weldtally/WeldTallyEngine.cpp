#include "weldtally/WeldTallyEngine.h"

#include "weldtally/PartNameTable.h"
#include "weldtally/WeldKinds.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace krm::weldtally {
namespace {

// A group of rows: their floor, part and code.
struct GroupKey {
    qint64 floor, part, code;
    bool operator==(const GroupKey&) const = default;
};

// Grid order: floor 0 before every other floor; then floor code, part number and code ascending.
bool comesBefore(const GroupKey& a, const GroupKey& b)
{
    return std::tuple(a.floor != 0, a.floor, a.part, a.code) < std::tuple(b.floor != 0, b.floor, b.part, b.code);
}

// Hashed, not ordered: a row's group is looked up for every weld row, and sorted only once, at the end.
struct GroupKeyHash {
    size_t operator()(const GroupKey& key) const noexcept
    {
        size_t hash = std::hash<qint64>()(key.floor);
        for (const qint64 value : { key.part, key.code })
            hash = hash * 1000003u ^ std::hash<qint64>()(value);
        return hash;
    }
};

// A stored code is the same when it has the same value, whatever type the column stores it as (an office's
// 予備5 may be a text column holding "1922").
bool sameCode(const db::Value& stored, qint64 code)
{
    // The text the column holds after a stamp, compared before it is read as a number.
    if (stored.kind() == db::Value::Kind::Text && stored.text() == QString::number(code))
        return true;
    const std::optional<double> value = stored.toReal();
    return value && *value == static_cast<double>(code);
}

// The code a weld row is to be stamped with from its 太さ, 圧接 and 圧接太さ; none for a row that is no weld.
std::optional<qint64> weldCodeOf(const db::Value& diameter, const db::Value& joints, const db::Value& otherDiameter)
{
    const std::optional<qint64> count = joints.toInteger();
    if (!count || *count <= 0)
        return std::nullopt;
    return sizePairCode(diameter.toInteger().value_or(0), otherDiameter.toInteger());
}

// The sums per group of the rows with 太さ >= 19, each row given as its 階, 部位, 太さ, 圧接, 圧接太さ and 予備5.
class WeldSums {
public:
    // Adds the row's joints to the sum of its code; gives that code when the row is to be stamped with it
    // (the stored one differs), else nothing.
    std::optional<qint64> add(const std::vector<db::Value>& row)
    {
        const qint64 floor = row[0].toInteger().value_or(0);
        const qint64 part = row[1].toInteger().value_or(0);
        const std::optional<qint64> joints = row[3].toInteger();
        const std::optional<qint64> weldCode = weldCodeOf(row[2], row[3], row[4]);
        // A row that is no weld counts under the code it holds; rows without a code form a group of their own
        // whose sum is never positive.
        const std::optional<qint64> code = weldCode ? weldCode : row[5].toInteger();
        if (joints && code) {
            // Both within a Long before they are added: the sum cannot pass 64 bits, and is checked in turn.
            qint64& sum = m_sums[{ floor, part, *code }];
            if (!isTallyCount(*joints) || !isTallyCount(sum + *joints))
                throw countOverflow(QStringLiteral("階 %1 部位 %2").arg(floor).arg(part));
            sum += *joints;
        }
        return weldCode && !sameCode(row[5], *weldCode) ? weldCode : std::nullopt;
    }

    // The groups whose sum is positive, in grid order, each with its sum.
    std::vector<std::pair<GroupKey, qint64>> countedGroups() const
    {
        std::vector<std::pair<GroupKey, qint64>> counted;
        for (const auto& group : m_sums) {
            if (group.second > 0)
                counted.push_back(group);
        }
        std::sort(
            counted.begin(), counted.end(), [](const auto& a, const auto& b) { return comesBefore(a.first, b.first); });
        return counted;
    }

private:
    std::unordered_map<GroupKey, qint64, GroupKeyHash> m_sums;
};

const QString WeldRows
    = QStringLiteral("SELECT 階, 部位, 太さ, 圧接, 圧接太さ, 予備5 FROM 加工テーブル WHERE 太さ>=19");

// The sums of a table whose weld rows all hold their codes, read without writing; none as soon as a row is
// found that is to be stamped.
std::optional<WeldSums> sumsOfStampedTable(db::Database& site)
{
    // Streamed: the rows are looked at once, so none is kept.
    WeldSums sums;
    bool stamped = true;
    site.forEachRowWhile(WeldRows, {}, [&](const db::QueryResult::Row& row) {
        stamped = !sums.add(row);
        return stamped;
    });
    return stamped ? std::optional<WeldSums>(std::move(sums)) : std::nullopt;
}

// The stamping and the counting as one statement under the write lock, so that what is stamped is what is
// counted: the engine hands every row with 太さ >= 19 once to the function, which adds it to the sums and gives
// its new code, or Null where the stored value stands. A row whose value stands is written back as it was,
// which leaves its page untouched.
const QString StampFunction = QStringLiteral("weld_tally_row");
const QString StampStatement = QStringLiteral(
    "UPDATE 加工テーブル SET 予備5 = COALESCE(weld_tally_row(階, 部位, 太さ, 圧接, 圧接太さ, 予備5), 予備5) "
    "WHERE 太さ>=19");

WeldSums stampAndSum(db::Database& site)
{
    WeldSums sums;
    // The function's own error, which the engine would only pass on as a text.
    std::optional<db::DbError> refused;
    site.defineFunction(
        StampFunction, 6,
        [&sums, &refused](const std::vector<db::Value>& row) {
            try {
                const std::optional<qint64> code = sums.add(row);
                return code ? db::Value(*code) : db::Value();
            } catch (const db::DbError& error) {
                refused = error;
                throw;
            }
        },
        db::Database::FunctionUse::SeesEveryCall);
    // The function gathers into this frame's sums: it goes with them.
    struct Removal {
        db::Database& site;
        ~Removal() { site.removeFunction(StampFunction, 6); }
    } removal { site };
    db::Transaction transaction(site);
    try {
        site.execute(StampStatement);
    } catch (const db::DbError&) {
        if (refused)
            throw *refused;
        throw;
    }
    transaction.commit();
    return sums;
}

} // namespace

int countWeldGroups(db::Database& site)
{
    // DISTINCT keeps the few pairs in a small index; a GROUP BY would sort every weld row first.
    const db::QueryResult count
        = site.query(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT IFNULL(階,0), "
                                    "IFNULL(部位,0) FROM 加工テーブル WHERE 太さ>=19 AND 圧接>0)"));
    return static_cast<int>(count.at(0, 0).integer());
}

bool hasWeldRows(db::Database& site)
{
    // Stops at the first weld row instead of visiting them all.
    const db::QueryResult found
        = site.query(QStringLiteral("SELECT EXISTS(SELECT 1 FROM 加工テーブル WHERE 太さ>=19 AND 圧接>0)"));
    return found.at(0, 0).integer() != 0;
}

TallyGrid makeWeldTally(db::Database& site, const PartNameTable& partNames)
{
    // A stamped table is only read, so a read-only site database can be tallied.
    std::optional<WeldSums> scan = sumsOfStampedTable(site);
    if (!scan)
        scan = stampAndSum(site);
    // Each new floor or part starts a row.
    const std::vector<std::pair<GroupKey, qint64>> counted = scan->countedGroups();
    const auto startsRow = [&counted](size_t i) {
        return i == 0 || counted[i - 1].first.floor != counted[i].first.floor
            || counted[i - 1].first.part != counted[i].first.part;
    };
    int dataRows = 0;
    for (size_t i = 0; i < counted.size(); ++i)
        dataRows += startsRow(i) ? 1 : 0;

    TallyGrid grid(dataRows);
    int row = -1;
    for (size_t i = 0; i < counted.size(); ++i) {
        const auto& [group, joints] = counted[i];
        if (startsRow(i)) {
            ++row;
            grid.setNumber(row, tallycol::FloorCode, group.floor);
            grid.setNumber(row, tallycol::PartNo, group.part);
            grid.setPartName(row, partNames.nameOf(group.part));
        }
        grid.setNumber(row, tallycol::SizeCode, group.code);
        const int column = columnOfCode(group.code);
        if (column >= 0)
            grid.setNumber(row, column, joints);
    }
    grid.labelFloors();
    grid.recomputeTotals();
    return grid;
}

} // namespace krm::weldtally
