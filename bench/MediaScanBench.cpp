// Scans media for the sets of a registry of 999 projects, in alternating rounds: one medium with every
// project's set (the scan stops when the list of 500 is full), one where the first 499 records are damaged
// (every record is read: the most work a scan can do) and one without sets. Prints the median times against
// a reference measured in the same run: the same 999 registry queries and 999 record files read whole by
// their exact host paths, with no path resolution, no decoding and no parsing. Then a medium with the current
// sets of projects 1 to 100 and 520 sets the reset kept of project 1 (the list fills with kept sets after the
// current ones, the rest counted) against the same medium without the kept sets.
//
//   media_scan_bench [rounds, default 15]

#include "backupset/KeptSets.h"
#include "backupset/ProjectRecordFile.h"
#include "bench/BenchSupport.h"
#include "db/Database.h"
#include "fixtures/RegistryBuilder.h"
#include "platform/Drives.h"
#include "restore/MediaScan.h"
#include "restore/SourceList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int CurrentSetsBesideKept = 100;
constexpr int KeptSetsOfOne = 520;

QString folderName(int number)
{
    return QStringLiteral("GENBA%1").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    krm::bench::setName(QStringLiteral("media_scan_bench"));
    const int rounds = krm::bench::parseOptions(app.arguments().mid(1), 15).rounds;

    QTemporaryDir dir;
    for (const char* drive : { "c", "d", "e", "f", "g", "h" })
        QDir().mkpath(dir.filePath(QString::fromLatin1(drive)));
    qputenv("KRM_DRIVES",
        QStringLiteral("c=%1;d=%2;e=%3;f=%4;g=%5;h=%6")
            .arg(dir.filePath("c"), dir.filePath("d"), dir.filePath("e"), dir.filePath("f"), dir.filePath("g"),
                dir.filePath("h"))
            .toUtf8());
    krm::Drives::instance().reload();

    const int projects = krm::restore::LastScannedNumber;
    const QString registryPath = dir.filePath(QStringLiteral("c/BEXLIN.MDB"));
    std::vector<krm::fixtures::ProjectSpec> rows;
    for (int number = 1; number <= projects; ++number)
        rows.push_back(krm::fixtures::project(number, QStringLiteral("工事%1 本町ビル新築工事").arg(number)));
    krm::fixtures::buildRegistry(registryPath, { .projects = std::move(rows) });

    // d: holds every project's set (as the backup writes it), e: none, f: every set, the first 499 damaged.
    std::vector<QString> hostRecords;
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            krm::bench::fail(QStringLiteral("cannot write ") + path);
    };
    for (int number = 1; number <= projects; ++number) {
        krm::ProjectRow row;
        row.setValue(krm::field::Number, krm::db::Value(number));
        row.setValue(krm::field::Name, krm::db::Value(QStringLiteral("工事%1 本町ビル新築工事").arg(number)));
        row.setValue(krm::field::DataPath, krm::db::Value(folderName(number) + QStringLiteral(".MDB")));
        const QByteArray record = *krm::encodeProjectRecord(row);
        const QString name = QLatin1Char('/') + krm::setnames::backupRoot() + QLatin1Char('/') + folderName(number)
            + QLatin1Char('/') + krm::setnames::projectRecordCopy();
        write(dir.filePath(QStringLiteral("d") + name), record);
        write(dir.filePath(QStringLiteral("f") + name),
            number < krm::restore::RowStore::InitialRows ? record.left(20) : record);
        hostRecords.push_back(dir.filePath(QStringLiteral("d") + name));
        // g: and h: the current sets of the first projects; g: also project 1's kept sets.
        if (number <= CurrentSetsBesideKept) {
            write(dir.filePath(QStringLiteral("g") + name), record);
            write(dir.filePath(QStringLiteral("h") + name), record);
        }
        if (number == 1) {
            for (int i = 0; i < KeptSetsOfOne; ++i) {
                const QString kept
                    = krm::keptSetName(folderName(1), QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(60 * i));
                write(dir.filePath(QStringLiteral("g/") + krm::setnames::backupRoot() + QLatin1Char('/') + kept
                          + QLatin1Char('/') + krm::setnames::projectRecordCopy()),
                    record);
            }
        }
    }
    QDir().mkpath(dir.filePath(QStringLiteral("e/") + krm::setnames::backupRoot()));

    krm::db::Database registry = krm::db::Database::open(registryPath);
    krm::restore::SourceList list;
    int listed = 0;
    int listedPastDamage = 0;
    // The floor of a scan: the registry's data paths and the records read whole by their host paths.
    const auto rawReads = [&](int records) {
        return krm::bench::timeSeconds([&] {
            qint64 bytes = 0;
            const auto result = registry.query(
                QStringLiteral("SELECT 番号, データパス FROM 工事テーブル WHERE 番号 BETWEEN 1 AND ? ORDER BY 番号"),
                { krm::db::Value(projects) });
            for (int i = 0; i < std::min(records, result.rowCount()); ++i) {
                QFile file(hostRecords.at(static_cast<size_t>(i)));
                if (!result.at(i, 1).isNull() && file.open(QIODevice::ReadOnly))
                    bytes += file.readAll().size();
            }
            if (bytes == 0)
                krm::bench::fail(QStringLiteral("the raw reads found no record"));
        });
    };
    const auto scan = [&](const QString& drive, int& count) {
        return krm::bench::timeSeconds([&] { count = *krm::restore::scanBackupMedia(registry, drive, list); });
    };
    int none = 0;
    int listedWithKept = 0;
    int leftOutWithKept = 0;
    int listedWithoutKept = 0;
    const std::vector<double> medians = krm::bench::alternate(rounds,
        {
            [&] { return scan(QStringLiteral("d:"), listed); },
            [&] { return rawReads(krm::restore::RowStore::InitialRows); },
            [&] { return scan(QStringLiteral("f:"), listedPastDamage); },
            [&] { return rawReads(projects); },
            [&] { return scan(QStringLiteral("e:"), none); },
            [&] {
                const double seconds = scan(QStringLiteral("g:"), listedWithKept);
                leftOutWithKept = list.leftOutCount();
                return seconds;
            },
            [&] { return scan(QStringLiteral("h:"), listedWithoutKept); },
        });
    if (listed != krm::restore::RowStore::InitialRows
        || listedPastDamage != projects - krm::restore::RowStore::InitialRows + 1 || none != 0)
        krm::bench::fail(
            QStringLiteral("the scans listed %1, %2 and %3 sets").arg(listed).arg(listedPastDamage).arg(none));
    if (listedWithKept != krm::restore::RowStore::InitialRows
        || leftOutWithKept != CurrentSetsBesideKept + KeptSetsOfOne - krm::restore::RowStore::InitialRows
        || listedWithoutKept != CurrentSetsBesideKept)
        krm::bench::fail(QStringLiteral("the scans beside kept sets listed %1 (%2 left out) and %3 sets")
                             .arg(listedWithKept)
                             .arg(leftOutWithKept)
                             .arg(listedWithoutKept));

    std::printf("medium scan, %d projects, median of %d rounds\n", projects, rounds);
    krm::bench::figure(QStringLiteral("medium scan, every set (lists the first %1)").arg(listed), medians[0] * 1e3,
        QStringLiteral("raw reads"), medians[1] * 1e3, QStringLiteral("ms"), 2.0);
    krm::bench::figure(
        QStringLiteral("medium scan, first %1 records damaged").arg(krm::restore::RowStore::InitialRows - 1),
        medians[2] * 1e3, QStringLiteral("raw reads"), medians[3] * 1e3, QStringLiteral("ms"), 2.0);
    std::printf("  medium without sets: %.1f ms\n", medians[4] * 1e3);
    krm::bench::figure(QStringLiteral("medium scan, %1 current sets and %2 kept sets of project 1 (lists %3)")
                           .arg(CurrentSetsBesideKept)
                           .arg(KeptSetsOfOne)
                           .arg(listedWithKept),
        medians[5] * 1e3, QStringLiteral("the same without kept sets"), medians[6] * 1e3, QStringLiteral("ms"));
    return krm::bench::finish();
}
