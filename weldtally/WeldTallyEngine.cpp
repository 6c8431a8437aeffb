#include "weldtally/WeldTallyEngine.h"

#include "weldtally/PartNameTable.h"
#include "weldtally/WeldKinds.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <map>
#include <tuple>
#include <vector>

namespace krm::weldtally {
namespace {

// Floor 0 sorts before every other floor; then floor code, part number and code ascending.
using GroupKey = std::tuple<bool, qint64, qint64, qint64>;

// What one read of the weld rows gives: whether any stored code differs from its row's, and the sums per group.
struct WeldScan {
    bool stampsDiffer = false;
    std::map<GroupKey, qint64> sums;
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

// The stamping as one statement: the engine's function gives a row's new code, or Null where the stored one
// stands, by the same rules as the reading.
const QString StampFunction = QStringLiteral("weld_stamp");
const QString StampStatement = QStringLiteral(
    "UPDATE 加工テーブル SET 予備5 = weld_stamp(太さ, 圧接, 圧接太さ, 予備5) WHERE 太さ>=19 AND weld_stamp(太さ, 圧接, "
    "圧接太さ, 予備5) IS NOT NULL");

void writeStamps(db::Database& site)
{
    site.defineFunction(StampFunction, 4, [](const std::vector<db::Value>& row) {
        const std::optional<qint64> code = weldCodeOf(row[0], row[1], row[2]);
        return code && !sameCode(row[3], *code) ? db::Value(*code) : db::Value();
    });
    site.execute(StampStatement);
}

// Changes when another connection has written the file since the last reading on this one.
qint64 dataVersion(db::Database& site)
{
    return site.query(QStringLiteral("PRAGMA data_version")).at(0, 0).integer();
}

WeldScan scanWeldRows(db::Database& site)
{
    // Streamed: the rows are looked at once, so none is kept.
    WeldScan scan;
    site.forEachRow(QStringLiteral("SELECT 階, 部位, 太さ, 圧接, 圧接太さ, 予備5 FROM 加工テーブル WHERE 太さ>=19"), {},
        [&scan](const db::QueryResult::Row& row) {
            const qint64 floor = row[0].toInteger().value_or(0);
            const qint64 part = row[1].toInteger().value_or(0);
            const std::optional<qint64> joints = row[3].toInteger();
            std::optional<qint64> code = weldCodeOf(row[2], row[3], row[4]);
            if (code)
                scan.stampsDiffer = scan.stampsDiffer || !sameCode(row[5], *code);
            else
                code = row[5].toInteger();
            // Rows without a code form a group of their own whose sum is never positive.
            if (joints && code) {
                // Both within a Long before they are added: the sum cannot pass 64 bits, and is checked in turn.
                qint64& sum = scan.sums[{ floor != 0, floor, part, *code }];
                if (!isTallyCount(*joints) || !isTallyCount(sum + *joints))
                    throw countOverflow(QStringLiteral("階 %1 部位 %2").arg(floor).arg(part));
                sum += *joints;
            }
        });
    return scan;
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
    // A stamped table is only read, so a read-only site database can be tallied. Where codes must be written,
    // the write lock is taken and the rows are read again if another program changed the file since the first
    // reading: what is stamped is what is counted.
    const qint64 readVersion = dataVersion(site);
    WeldScan scan = scanWeldRows(site);
    if (scan.stampsDiffer) {
        db::Transaction transaction(site);
        if (dataVersion(site) != readVersion)
            scan = scanWeldRows(site);
        if (scan.stampsDiffer)
            writeStamps(site);
        transaction.commit();
    }
    const std::map<GroupKey, qint64>& sums = scan.sums;

    // The groups with a positive sum, in grid order; each new floor or part starts a row.
    struct Group {
        qint64 floor, part, code, joints;
    };
    std::vector<Group> counted;
    for (const auto& [key, joints] : sums) {
        if (joints > 0)
            counted.push_back({ std::get<1>(key), std::get<2>(key), std::get<3>(key), joints });
    }
    const auto startsRow = [&counted](size_t i) {
        return i == 0 || counted[i - 1].floor != counted[i].floor || counted[i - 1].part != counted[i].part;
    };
    int dataRows = 0;
    for (size_t i = 0; i < counted.size(); ++i)
        dataRows += startsRow(i) ? 1 : 0;

    TallyGrid grid(dataRows);
    int row = -1;
    for (size_t i = 0; i < counted.size(); ++i) {
        const Group& group = counted[i];
        if (startsRow(i)) {
            ++row;
            grid.setNumber(row, tallycol::FloorCode, group.floor);
            grid.setNumber(row, tallycol::PartNo, group.part);
            grid.setPartName(row, partNames.nameOf(group.part));
        }
        grid.setNumber(row, tallycol::SizeCode, group.code);
        const int column = columnOfCode(group.code);
        if (column >= 0)
            grid.setNumber(row, column, group.joints);
    }
    grid.labelFloors();
    grid.recomputeTotals();
    return grid;
}

} // namespace krm::weldtally
