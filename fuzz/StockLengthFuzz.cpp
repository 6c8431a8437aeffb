// What the stock-length editor reads from its database: the groups of 固定定尺テーブル and each diameter's
// rows, any values in any column, into the rows it shows and compares.

#include "db/DbError.h"
#include "fixtures/CombinationDatabaseBuilder.h"
#include "fuzz/FuzzDatabase.h"
#include "fuzz/FuzzFiles.h"
#include "stocklength/CombinationStore.h"
#include "stocklength/DiameterGroups.h"
#include "stocklength/Diameters.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krm;
    using namespace krm::stocklength;
    fuzz::FuzzInput input(data, size);
    const QString host = fuzz::freshFile(QStringLiteral("ZRTeijyaku.mdb"));
    fixtures::buildCombinationDatabase(host, {});
    db::Database database = db::Database::open(host);
    fuzz::insertRows(database, CombinationTableName,
        { column::Material, column::Group, column::Diameter, column::From, column::To, column::Stock, column::Remark },
        input, 16);
    const int asked = static_cast<int>(input.integer());

    try {
        CombinationStore store(database);
        // What is read is not looked at: only a crash, a hang or a sanitizer report counts.
        (void)bordersBetween(storedGroupsOf(store.storedGroups()));
        std::vector<int> diameters(DiameterMillimetres.begin(), DiameterMillimetres.end());
        diameters.push_back(asked);
        for (const int diameter : diameters) {
            const LoadedRows loaded = LoadedRows::fromRecords(store.diameterRecords(diameter));
            RowTable screen;
            loaded.showIn(screen);
            (void)loaded.changedIn(screen);
        }
    } catch (const db::DbError&) {
    }
    return 0;
}
