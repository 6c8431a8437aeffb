// The weld tally on processing tables of 100,000 and 300,000 rows (45 floors, 30 parts, 40 % of the rows D19 and
// above, 圧接太さ mostly Null): the first tally, which stamps every weld row, and a recount on the stamped table,
// each against the plain GROUP BY that SQLite needs for the same counts, measured in alternating rounds of the
// same run, and the recount of a table whose codes stand in a text column. Prints the median times and their
// ratios; the first tally must stay under 1 s at 100,000 rows.
//
//   weld_tally_bench [rows ...]   (default: 100000 300000)

#include "weldtally/PartNameTable.h"
#include "weldtally/WeldTallyEngine.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 7;

// The processing rows, made by one INSERT from a counter: a multiplicative hash of the row number picks the
// floor (-1 .. 39, 76, 77, 78 and 基礎階), the part (1 .. 30), whether the bar is D19 or thicker (4 in 10), its
// diameter, 1 to 6 joints, and for 1 in 10 thick bars a joint onto the next diameter; thin bars have no joint.
// Every run builds the same table.
void fillProcessingTable(krm::db::Database& site, int rows)
{
    krm::db::Transaction transaction(site);
    site.execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
            "h(i, v) AS (SELECT i, (i * 2654435761) % 4294967291 FROM n), "
            "d(i, floor, part, thick, k, joints, joined) AS (SELECT i, v % 45, (v / 45) % 30, (v / 1350) % 10 < 4, "
            "(v / 13500) % 9, 1 + (v / 121500) % 6, (v / 729000) % 10 = 0 FROM h) "
            "INSERT INTO 加工テーブル (行NO, 追加No, 階, 部位, 太さ, 圧接, 圧接太さ) "
            "SELECT i, 0, CASE floor WHEN 41 THEN 76 WHEN 42 THEN 77 WHEN 43 THEN 78 WHEN 44 THEN 0 ELSE floor - 1 "
            "END, "
            "1 + part, "
            "CASE WHEN thick THEN CASE k WHEN 0 THEN 19 WHEN 1 THEN 22 WHEN 2 THEN 25 WHEN 3 THEN 29 WHEN 4 THEN 32 "
            "WHEN 5 THEN 35 WHEN 6 THEN 38 WHEN 7 THEN 41 ELSE 51 END "
            "ELSE CASE k % 3 WHEN 0 THEN 10 WHEN 1 THEN 13 ELSE 16 END END, "
            "CASE WHEN thick THEN joints ELSE 0 END, "
            "CASE WHEN thick AND joined THEN CASE k WHEN 0 THEN 22 WHEN 1 THEN 25 WHEN 2 THEN 29 WHEN 3 THEN 32 "
            "WHEN 4 THEN 35 WHEN 5 THEN 38 WHEN 6 THEN 41 WHEN 7 THEN 51 END END FROM d"),
        { krm::db::Value(rows) });
    transaction.commit();
}

double seconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int benchRows(const QString& folder, const krm::PartNameTable& partNames, int rows)
{
    const QString base = folder + QStringLiteral("/base-%1.mdb").arg(rows);
    const QString work = folder + QStringLiteral("/GENBA001.MDB");
    {
        krm::fixtures::buildSiteDatabase(base, {});
        krm::db::Database site = krm::db::Database::open(base);
        fillProcessingTable(site, rows);
    }
    std::vector<double> first, recount, textRecount, groupBy;
    int weldRows = 0;
    qint64 grandTotal = 0;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(work);
        if (!QFile::copy(base, work))
            return 2;
        krm::db::Database site = krm::db::Database::open(work);
        QElapsedTimer timer;
        timer.start();
        const krm::TallyGrid grid = krm::makeWeldTally(site, partNames);
        first.push_back(seconds(timer));

        timer.start();
        const krm::TallyGrid again = krm::makeWeldTally(site, partNames);
        recount.push_back(seconds(timer));
        if (!(again == grid)) {
            std::fprintf(stderr, "the recount differs from the first tally\n");
            return 1;
        }
        grandTotal = grid.number(grid.totalsRow(), krm::tallycol::RowTotal);

        timer.start();
        const krm::db::QueryResult sums
            = site.query(QStringLiteral("SELECT 階,部位,予備5,SUM(圧接) AS 圧接の合計 FROM 加工テーブル WHERE 太さ>=19 "
                                        "GROUP BY 階,部位,予備5 HAVING SUM(圧接)>0 ORDER BY 階<>0,階,部位,予備5"));
        groupBy.push_back(seconds(timer));
        qint64 referenceTotal = 0;
        for (const auto& row : sums.rows())
            referenceTotal += row[3].integer();
        if (referenceTotal != grandTotal) {
            std::fprintf(stderr, "GROUP BY gives %lld joints, the tally %lld\n", static_cast<long long>(referenceTotal),
                static_cast<long long>(grandTotal));
            return 1;
        }
        // The same table with 予備5 as a text column, as offices have it: stamped once, then counted again.
        site.execute(QStringLiteral("ALTER TABLE 加工テーブル DROP COLUMN 予備5"));
        site.execute(QStringLiteral("ALTER TABLE 加工テーブル ADD COLUMN 予備5 VARCHAR(50)"));
        krm::makeWeldTally(site, partNames);
        timer.start();
        const krm::TallyGrid fromText = krm::makeWeldTally(site, partNames);
        textRecount.push_back(seconds(timer));
        if (!(fromText == grid)) {
            std::fprintf(stderr, "the tally of the text column differs\n");
            return 1;
        }

        weldRows = site.query(QStringLiteral("SELECT COUNT(*) FROM 加工テーブル WHERE 太さ>=19 AND 圧接>0"))
                       .at(0, 0)
                       .toInteger()
                       .value_or(0);
    }
    const double reference = median(groupBy);
    std::printf("%d rows (%d weld rows, %lld joints), median of %d rounds:\n", rows, weldRows,
        static_cast<long long>(grandTotal), kRounds);
    std::printf("  GROUP BY (reference)        %8.3f s\n", reference);
    std::printf("  first tally, with stamping  %8.3f s  %6.2f x reference\n", median(first), median(first) / reference);
    std::printf(
        "  recount, stamped table      %8.3f s  %6.2f x reference\n", median(recount), median(recount) / reference);
    std::printf("  recount, stamped text codes %8.3f s  %6.2f x reference\n", median(textRecount),
        median(textRecount) / reference);
    QFile::remove(base);
    QFile::remove(work);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/weld-tally-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot make a work folder\n");
        return 2;
    }
    std::vector<int> sizes;
    for (const QString& argument : QCoreApplication::arguments().mid(1))
        sizes.push_back(argument.toInt());
    if (sizes.empty())
        sizes = { 100000, 300000 };

    const QString registryPath = scratch.filePath(QStringLiteral("BEXLIN.MDB"));
    krm::fixtures::RegistrySpec registry;
    for (int number = 1; number <= 30; ++number)
        registry.partNames.push_back({ number, QStringLiteral("部位%1").arg(number) });
    krm::fixtures::buildRegistry(registryPath, registry);
    krm::db::Database registryDb = krm::db::Database::open(registryPath);
    const krm::PartNameTable partNames = krm::PartNameTable::read(registryDb, 0);

    for (int rows : sizes) {
        const int status = benchRows(scratch.path(), partNames, rows);
        if (status != 0)
            return status;
    }
    return 0;
}
