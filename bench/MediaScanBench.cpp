// Scans media for the sets of a registry of 999 projects, in alternating rounds: one medium with every
// project's set (the scan stops when the list of 500 is full), one where the first 499 records are damaged
// (every record is read: the most work a scan can do) and one without sets. Prints the median times against
// a reference measured in the same run: the same 999 registry queries and 999 record files read whole by
// their exact host paths, with no path resolution, no decoding and no parsing.
//
//   media_scan_bench [rounds, default 15]

#include "backupset/ProjectRecordFile.h"
#include "bench/BenchSupport.h"
#include "db/Database.h"
#include "fixtures/RegistryBuilder.h"
#include "platform/Drives.h"
#include "restore/MediaScan.h"
#include "restore/SourceList.h"

#include <QCoreApplication>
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
    for (const char* drive : { "c", "d", "e", "f" })
        QDir().mkpath(dir.filePath(QString::fromLatin1(drive)));
    qputenv("KRM_DRIVES",
        QStringLiteral("c=%1;d=%2;e=%3;f=%4")
            .arg(dir.filePath("c"), dir.filePath("d"), dir.filePath("e"), dir.filePath("f"))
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
    const std::vector<double> medians = krm::bench::alternate(rounds,
        {
            [&] { return scan(QStringLiteral("d:"), listed); },
            [&] { return rawReads(krm::restore::RowStore::InitialRows); },
            [&] { return scan(QStringLiteral("f:"), listedPastDamage); },
            [&] { return rawReads(projects); },
            [&] { return scan(QStringLiteral("e:"), none); },
        });
    if (listed != krm::restore::RowStore::InitialRows
        || listedPastDamage != projects - krm::restore::RowStore::InitialRows + 1 || none != 0)
        krm::bench::fail(
            QStringLiteral("the scans listed %1, %2 and %3 sets").arg(listed).arg(listedPastDamage).arg(none));

    std::printf("medium scan, %d projects, median of %d rounds\n", projects, rounds);
    krm::bench::figure(QStringLiteral("medium scan, every set (lists the first %1)").arg(listed), medians[0] * 1e3,
        QStringLiteral("raw reads"), medians[1] * 1e3, QStringLiteral("ms"), 2.0);
    krm::bench::figure(
        QStringLiteral("medium scan, first %1 records damaged").arg(krm::restore::RowStore::InitialRows - 1),
        medians[2] * 1e3, QStringLiteral("raw reads"), medians[3] * 1e3, QStringLiteral("ms"), 2.0);
    std::printf("  medium without sets: %.1f ms\n", medians[4] * 1e3);
    return krm::bench::finish();
}
