// The weld tally on processing tables of 100,000 and 300,000 rows (45 floors, 30 parts, 40 % of the rows D19 and
// above, 圧接太さ mostly Null): the first tally, which stamps every weld row, and a recount on the stamped table,
// measured in alternating rounds of the same run against what SQLite alone needs for the same work: one UPDATE
// that stamps every weld row with its code written as an SQL expression, then the plain GROUP BY of the counts.
// Targets: the first tally at most 1.1 x SQLite's stamping and GROUP BY, the recount at most 1.0 x the GROUP BY.
// The recount of a table whose codes stand in a text column is shown beside them.
//
//   weld_tally_bench [--quick] [--rounds N, default 7] [rows ...]   (default: 100000 300000)

#include "weldtally/PartNameTable.h"
#include "weldtally/WeldTallyEngine.h"

#include "bench/BenchSupport.h"
#include "db/Database.h"
#include "fixtures/ManyProcessingRows.h"
#include "fixtures/RegistryBuilder.h"
#include "fixtures/SiteDatabaseBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// The grouped sums of the tally, by SQLite.
const QString GroupBy = QStringLiteral("SELECT 階,部位,予備5,SUM(圧接) AS 圧接の合計 FROM 加工テーブル WHERE 太さ>=19 "
                                       "GROUP BY 階,部位,予備5 HAVING SUM(圧接)>0 ORDER BY 階<>0,階,部位,予備5");

// The size-pair code as SQLite can work it out itself: the diameter, or the two diameters' digits, the smaller
// first, read as one number.
const QString StampBySql
    = QStringLiteral("UPDATE 加工テーブル SET 予備5 = CASE WHEN 圧接太さ IS NULL OR 圧接太さ = 太さ THEN 太さ "
                     "ELSE CAST(MIN(太さ, 圧接太さ) || MAX(太さ, 圧接太さ) AS INTEGER) END WHERE 圧接>0 AND 太さ>=19");

qint64 sumOf(const krm::db::QueryResult& sums)
{
    qint64 total = 0;
    for (const auto& row : sums.rows())
        total += row[3].integer();
    return total;
}

struct Times {
    std::vector<double> first, recount, textRecount, groupBy, sqliteAlone;
};

void benchRows(const QString& folder, const krm::weldtally::PartNameTable& partNames, int rows, int rounds)
{
    const QString base = folder + QStringLiteral("/base-%1.mdb").arg(rows);
    const QString work = folder + QStringLiteral("/GENBA001.MDB");
    {
        krm::fixtures::buildSiteDatabase(base, {});
        krm::db::Database site = krm::db::Database::open(base);
        krm::fixtures::addManyProcessingRows(site, rows);
    }
    const auto freshCopy = [&] {
        QFile::remove(work);
        if (!QFile::copy(base, work))
            krm::bench::fail(QStringLiteral("cannot copy ") + base);
        return krm::db::Database::open(work);
    };
    Times times;
    qint64 grandTotal = 0;
    int weldRows = 0;
    const auto ours = [&] {
        krm::db::Database site = freshCopy();
        krm::weldtally::TallyGrid grid;
        times.first.push_back(krm::bench::timeSeconds([&] { grid = krm::weldtally::makeWeldTally(site, partNames); }));
        krm::weldtally::TallyGrid again;
        times.recount.push_back(
            krm::bench::timeSeconds([&] { again = krm::weldtally::makeWeldTally(site, partNames); }));
        if (!(again == grid))
            krm::bench::fail(QStringLiteral("the recount differs from the first tally"));
        grandTotal = grid.number(grid.totalsRow(), krm::weldtally::tallycol::RowTotal);
        krm::db::QueryResult sums;
        times.groupBy.push_back(krm::bench::timeSeconds([&] { sums = site.query(GroupBy); }));
        if (sumOf(sums) != grandTotal)
            krm::bench::fail(QStringLiteral("GROUP BY gives %1 joints, the tally %2").arg(sumOf(sums)).arg(grandTotal));
        // The same table with 予備5 as a text column, as offices have it: stamped once, then counted again.
        site.execute(QStringLiteral("ALTER TABLE 加工テーブル DROP COLUMN 予備5"));
        site.execute(QStringLiteral("ALTER TABLE 加工テーブル ADD COLUMN 予備5 VARCHAR(50)"));
        (void)krm::weldtally::makeWeldTally(site, partNames); // the stamping run; only the count after it is timed
        krm::weldtally::TallyGrid fromText;
        times.textRecount.push_back(
            krm::bench::timeSeconds([&] { fromText = krm::weldtally::makeWeldTally(site, partNames); }));
        if (!(fromText == grid))
            krm::bench::fail(QStringLiteral("the tally of the text column differs"));
        weldRows
            = static_cast<int>(site.query(QStringLiteral("SELECT COUNT(*) FROM 加工テーブル WHERE 太さ>=19 AND 圧接>0"))
                                   .at(0, 0)
                                   .integer());
    };
    const auto sqliteAlone = [&] {
        krm::db::Database site = freshCopy();
        krm::db::QueryResult sums;
        times.sqliteAlone.push_back(krm::bench::timeSeconds([&] {
            site.execute(StampBySql);
            sums = site.query(GroupBy);
        }));
        if (grandTotal != 0 && sumOf(sums) != grandTotal)
            krm::bench::fail(
                QStringLiteral("SQLite's stamping gives %1 joints, the tally %2").arg(sumOf(sums)).arg(grandTotal));
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            ours();
            sqliteAlone();
        } else {
            sqliteAlone();
            ours();
        }
    }
    QFile::remove(base);
    QFile::remove(work);

    std::printf("%d rows (%d weld rows, %lld joints), median of %d rounds:\n", rows, weldRows,
        static_cast<long long>(grandTotal), rounds);
    const double groupBy = krm::bench::median(times.groupBy);
    krm::bench::figure(QStringLiteral("first tally, %1 rows").arg(rows), krm::bench::median(times.first),
        QStringLiteral("SQLite UPDATE + GROUP BY"), krm::bench::median(times.sqliteAlone), QStringLiteral("s"), 1.1);
    krm::bench::figure(QStringLiteral("first tally, %1 rows").arg(rows), krm::bench::median(times.first),
        QStringLiteral("GROUP BY"), groupBy, QStringLiteral("s"));
    krm::bench::figure(QStringLiteral("recount, %1 rows").arg(rows), krm::bench::median(times.recount),
        QStringLiteral("GROUP BY"), groupBy, QStringLiteral("s"), 1.0);
    krm::bench::figure(QStringLiteral("recount of text codes, %1 rows").arg(rows),
        krm::bench::median(times.textRecount), QStringLiteral("GROUP BY"), groupBy, QStringLiteral("s"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    krm::bench::setName(QStringLiteral("weld_tally_bench"));
    const krm::bench::Options options = krm::bench::parseOptions(app.arguments().mid(1), 7);
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/weld-tally-XXXXXX"));
    if (!scratch.isValid())
        krm::bench::fail(QStringLiteral("cannot make a work folder"));
    std::vector<int> sizes;
    for (const QString& argument : options.arguments)
        sizes.push_back(argument.toInt());
    if (sizes.empty())
        sizes = options.quick ? std::vector<int> { 2000 } : std::vector<int> { 100000, 300000 };

    const QString registryPath = scratch.filePath(QStringLiteral("BEXLIN.MDB"));
    krm::fixtures::RegistrySpec registry;
    for (int number = 1; number <= 30; ++number)
        registry.partNames.push_back({ number, QStringLiteral("部位%1").arg(number) });
    krm::fixtures::buildRegistry(registryPath, registry);
    krm::db::Database registryDb = krm::db::Database::open(registryPath);
    const krm::weldtally::PartNameTable partNames = krm::weldtally::PartNameTable::read(registryDb, 0);

    for (int rows : sizes)
        benchRows(scratch.path(), partNames, rows, options.rounds);
    return krm::bench::finish();
}
