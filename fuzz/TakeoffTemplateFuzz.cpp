// What the template converter reads of a takeoff template: its layout version (any value in
// データーベースバージョン) and each settings row it carries over (any values, any length, any versions).

#include "db/DbError.h"
#include "fuzz/FuzzDatabase.h"
#include "takeoffdb/CarryOverRules.h"
#include "takeoffdb/TemplateVersion.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krm;
    using namespace krm::takeoffdb;
    fuzz::FuzzInput input(data, size);
    db::Database database = fuzz::freshDatabase(QStringLiteral("Hiroikhn.mdb"));
    database.execute(QStringLiteral("CREATE TABLE データーベースバージョン (バージョン VARCHAR(50))"));
    fuzz::insertRows(database, QStringLiteral("データーベースバージョン"), { QStringLiteral("バージョン") }, input, 3);
    CarryOverContext context;
    context.oldVersion = readTemplateVersion(database);
    context.newVersion = leadingDecimal(input.text());
    context.oldHasVoidSlab = input.byte() % 2 == 1;

    const int table = input.choice(static_cast<int>(commonSpecificationTables().size()));
    std::vector<db::Value> oldRow;
    const int fields = input.choice(90);
    for (int k = 0; k < fields && !input.atEnd(); ++k)
        oldRow.push_back(input.value());
    const int last = lastFilledField(oldRow);
    if (last < 0 || (!oldRow.empty() && last >= static_cast<int>(oldRow.size())))
        std::abort();
    if (const auto plan = planCarryOver(table, oldRow, context)) {
        for (const FieldAssignment& assignment : *plan) {
            if (assignment.target < 0)
                std::abort();
        }
    }
    return 0;
}
