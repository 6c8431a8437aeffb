// What the weld tally reads from a site database: the processing table it counts (any values in its floor,
// part, diameter, joint and code columns) and the saved-tally store it lists and loads.

#include "db/DbError.h"
#include "fixtures/SiteDatabaseBuilder.h"
#include "fuzz/FuzzDatabase.h"
#include "fuzz/FuzzFiles.h"
#include "weldtally/PartNameTable.h"
#include "weldtally/SavedTallies.h"
#include "weldtally/SavedTallyTables.h"
#include "weldtally/TallyTableModel.h"
#include "weldtally/WeldTallyEngine.h"

#include <cstdint>

namespace {

using namespace krm;
using namespace krm::weldtally;

// Every cell as the grid shows it; the texts are not looked at, only a crash, a hang or a sanitizer report counts.
void showAll(const TallyGrid& grid)
{
    for (int row = 0; row < grid.rowCount(); ++row) {
        for (int column = 0; column < tallycol::Count; ++column)
            (void)TallyTableModel::cellText(grid, row, column);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const QString host = fuzz::freshFile(QStringLiteral("GENBA001.MDB"));
    fixtures::buildSiteDatabase(host, { .rows = {} });
    db::Database site = db::Database::open(host);
    fuzz::insertRows(site, QStringLiteral("加工テーブル"),
        { QStringLiteral("行NO"), QStringLiteral("階"), QStringLiteral("部位"), QStringLiteral("太さ"),
            QStringLiteral("圧接"), QStringLiteral("圧接太さ"), QStringLiteral("予備5") },
        input, 12);

    ensureSavedTallyTables(site);
    // Keys from a few stamps, so that names and rows meet; every other value as the input gives it.
    const auto stamp = [](const QString& column, fuzz::FuzzInput& in) -> std::optional<db::Value> {
        if (column == QLatin1String("作成日"))
            return in.choice(4) == 0 ? in.value() : db::Value(QStringLiteral("2024010%1").arg(in.choice(3)));
        if (column == QLatin1String("作成時間"))
            return in.choice(4) == 0 ? in.value() : db::Value(QStringLiteral("08000%1").arg(in.choice(2)));
        return std::nullopt;
    };
    QStringList weldColumns;
    for (const db::ColumnInfo& column : site.columns(QStringLiteral("圧接")))
        weldColumns << column.name;
    fuzz::insertRows(site, QStringLiteral("圧接"), weldColumns, input, 8, stamp);
    fuzz::insertRows(site, QStringLiteral("圧接名称"),
        { QStringLiteral("作成日"), QStringLiteral("作成時間"), QStringLiteral("圧接集計名称"),
            QStringLiteral("メモ１"), QStringLiteral("メモ２") },
        input, 4, stamp);

    const PartNameTable partNames;
    try {
        (void)hasWeldRows(site); // what the start-up asks before the tally; not looked at either
        showAll(makeWeldTally(site, partNames));
    } catch (const db::DbError&) {
        // Refused with a message in the program.
    }
    try {
        for (const SavedTallyEntry& entry : listSavedTallies(site)) {
            if (const std::optional<LoadedTally> loaded = loadTally(site, entry.key, partNames))
                showAll(loaded->grid);
        }
    } catch (const db::DbError&) {
    }
    return 0;
}
