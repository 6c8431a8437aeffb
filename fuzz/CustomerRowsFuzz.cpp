// The customer rows the label printer reads from T_取引先: a table with any of its columns missing and any
// values in the others, read whole, by a number range and by one number.

#include "customerprint/CustomerRows.h"
#include "db/DbError.h"
#include "db/TableSchema.h"
#include "fuzz/FuzzDatabase.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krm;
    using namespace krm::customerprint;
    fuzz::FuzzInput input(data, size);
    db::Database database = fuzz::freshDatabase(QStringLiteral("BEXLIN.MDB"));
    const QStringList all = { QStringLiteral("会社コード"), QStringLiteral("会社名"), QStringLiteral("郵便番号"),
        QStringLiteral("住所1"), QStringLiteral("住所2"), QStringLiteral("TEL1"), QStringLiteral("FAX") };
    // Each column there or not, as older and foreign registries have them.
    const int present = input.byte();
    QStringList columns;
    QStringList declared;
    for (int i = 0; i < all.size(); ++i) {
        if (i == 0 || (present >> i) & 1) {
            columns << all[i];
            declared << db::quoteIdentifier(all[i])
                    + (i == 0 ? QStringLiteral(" INTEGER") : QStringLiteral(" VARCHAR(50)"));
        }
    }
    database.execute(QStringLiteral("CREATE TABLE T_取引先 (%1)").arg(declared.join(QLatin1Char(','))));
    fuzz::insertRows(database, QStringLiteral("T_取引先"), columns, input, 12);
    const auto first = static_cast<qint32>(input.integer());
    const auto last = static_cast<qint32>(input.integer());

    try {
        // The rows are not looked at: only a crash, a hang or a sanitizer report counts.
        (void)customersOf(allCustomerRows(database));
        (void)customersInRange(database, first, last);
        (void)customerNumbered(database, first);
    } catch (const db::DbError&) {
    }
    return 0;
}
