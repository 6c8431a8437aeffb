// Scans media for the sets of a registry of 999 projects, in alternating rounds: one medium with every
// project's set (the scan stops when the list of 500 is full), one where the first 499 records are damaged
// (every record is read: the most work a scan can do) and one without sets. Prints the median times against
// a reference measured in the same run: the same 999 registry queries and 999 record files read whole by
// their exact host paths, with no path resolution, no decoding and no parsing.
//
//   media_scan_bench [rounds, default 15]

#include "backupset/ProjectRecordFile.h"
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

double medianMs(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

double timeMs(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    for (const char* drive : { "c", "d", "e", "f" })
        QDir().mkpath(dir.filePath(QString::fromLatin1(drive)));
    qputenv("KRM_DRIVES",
        QStringLiteral("c=%1;d=%2;e=%3;f=%4")
            .arg(dir.filePath("c"), dir.filePath("d"), dir.filePath("e"), dir.filePath("f"))
            .toUtf8());
    krm::Drives::instance().reload();

    const int projects = krm::LastScannedNumber;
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
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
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
        write(dir.filePath(QStringLiteral("f") + name), number < krm::RowStore::InitialRows ? record.left(20) : record);
        hostRecords.push_back(dir.filePath(QStringLiteral("d") + name));
    }
    QDir().mkpath(dir.filePath(QStringLiteral("e/") + krm::setnames::backupRoot()));

    krm::db::Database registry = krm::db::Database::open(registryPath);
    krm::SourceList list;
    std::vector<double> full, damaged, empty, reference;
    int listed = 0;
    int listedPastDamage = 0;
    qint64 referenceBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        full.push_back(timeMs([&] { listed = *krm::scanBackupMedia(registry, QStringLiteral("d:"), list); }));
        damaged.push_back(
            timeMs([&] { listedPastDamage = *krm::scanBackupMedia(registry, QStringLiteral("f:"), list); }));
        empty.push_back(timeMs([&] { (void)krm::scanBackupMedia(registry, QStringLiteral("e:"), list); }));
        reference.push_back(timeMs([&] {
            referenceBytes = 0;
            for (int number = 1; number <= projects; ++number) {
                const auto result = registry.query(
                    QStringLiteral("SELECT データパス FROM 工事テーブル WHERE 番号 = ?"), { krm::db::Value(number) });
                QFile file(hostRecords.at(static_cast<size_t>(number - 1)));
                if (result.rowCount() == 1 && file.open(QIODevice::ReadOnly))
                    referenceBytes += file.readAll().size();
            }
        }));
    }
    if (listed != krm::RowStore::InitialRows || listedPastDamage != projects - krm::RowStore::InitialRows + 1) {
        std::fprintf(stderr, "the scans listed %d and %d sets\n", listed, listedPastDamage);
        return 1;
    }

    const double scanFull = medianMs(full);
    const double scanDamaged = medianMs(damaged);
    const double scanEmpty = medianMs(empty);
    const double floor = medianMs(reference);
    std::printf("medium scan, %d projects, median of %d rounds\n", projects, rounds);
    std::printf("  medium with every set (lists the first %d): %8.1f ms\n", listed, scanFull);
    std::printf("  first 499 records damaged (reads all 999):  %8.1f ms\n", scanDamaged);
    std::printf("  medium without sets:                        %8.1f ms\n", scanEmpty);
    std::printf(
        "  reference (999 queries, %lld bytes read raw): %6.1f ms\n", static_cast<long long>(referenceBytes), floor);
    std::printf("  ratio worst scan / reference:               %8.2f\n", scanDamaged / floor);
    return 0;
}
