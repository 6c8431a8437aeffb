// Joins a set of 10 volumes of 100,000,000 bytes (1 GB) as the restore does, and concatenates the same
// volumes with cat, in alternating rounds of the same run; prints the median times and their ratio, the
// figure that counts: at most 1.05. Both read volumes that are in the page cache and write to the same disk;
// before each timed copy the outputs are removed and written back, so no copy pays for the one before.
//
//   restore_join_bench [--quick] [--rounds N, default 7] [work folder]
//   (default work folder: a fresh one below the system's temporary folder)

#include "backupset/BackupSetFormat.h"
#include "backupset/KindFiles.h"
#include "bench/BenchSupport.h"
#include "forms/QtEventPump.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "restore/RestorePlacing.h"
#include "restore/SetReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 VolumeSize = krm::backupset::HardDiskVolumeSize;

// No box is expected: every volume and the information file are there.
class NoBoxes final : public krm::MessageBoxes {
public:
    krm::MsgAnswer show(const krm::MessageBox& box) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box.text));
        return krm::MsgAnswer::Cancel;
    }
};

bool writeVolume(const QString& path, int index, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 offset = 0; offset < size; offset += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 4) {
            const quint32 word = static_cast<quint32>((index * VolumeSize + offset + i) / 4);
            std::memcpy(block.data() + i, &word, 4);
        }
        const qint64 n = std::min<qint64>(block.size(), size - offset);
        if (file.write(block.constData(), n) != n)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    krm::bench::setName(QStringLiteral("restore_join_bench"));
    const krm::bench::Options options = krm::bench::parseOptions(app.arguments().mid(1), 7);
    // Quick: one volume of 4 MiB, the last volume of a set being the only one that may be short.
    const int volumeCount = options.quick ? 1 : 10;
    const qint64 lastVolumeSize = options.quick ? qint64(4) << 20 : VolumeSize;
    QTemporaryDir scratch(options.arguments.value(0, QDir::tempPath()) + QStringLiteral("/restore-join-XXXXXX"));
    if (!scratch.isValid())
        krm::bench::fail(QStringLiteral("cannot make a work folder"));
    const QString c = scratch.filePath(QStringLiteral("c"));
    const QString d = scratch.filePath(QStringLiteral("d"));
    QDir().mkpath(c + QStringLiteral("/KRM/DATA"));
    const QString set = d + QLatin1Char('/') + krm::setnames::backupRoot() + QStringLiteral("/GENBA012");
    QDir().mkpath(set);
    qputenv("KRM_DRIVES", QStringLiteral("c=%1;d=%2").arg(c, d).toUtf8());
    krm::Drives::instance().reload();

    const krm::BackupKind kind = krm::BackupKind::Processing;
    QStringList volumes;
    qint64 total = 0;
    for (int k = 0; k < volumeCount; ++k) {
        const qint64 size = k + 1 == volumeCount ? lastVolumeSize : VolumeSize;
        volumes << set + QLatin1Char('/') + krm::backupset::volumeFileName(kind, k);
        if (!writeVolume(volumes.last(), k, size))
            krm::bench::fail(QStringLiteral("cannot write ") + volumes.last());
        total += size;
    }
    QFile inf(set + QLatin1Char('/') + krm::setnames::informationFileName(krm::backupKindInfo(kind).stem));
    if (!inf.open(QIODevice::WriteOnly) || inf.write(krm::backupset::informationFileBytes(kind, volumeCount)) < 0)
        krm::bench::fail(QStringLiteral("cannot write ") + inf.fileName());
    inf.close();

    // The joined file where the restore puts it, found as the restore finds it.
    const auto joined = krm::winfs::hostPath(krm::restore::RestorePlacing::joinedFile(kind));
    if (!joined)
        krm::bench::fail(joined.message());
    const QString concatenated = c + QStringLiteral("/KRM/DATA/cat.out");
    const auto runCat = [&] { krm::bench::runProgram(QStringLiteral("cat"), volumes, c, concatenated); };
    // Warm the page cache with the volumes, so that neither side pays for reading them from the disk.
    runCat();

    NoBoxes boxes;
    krm::QtEventPump pump;
    krm::restore::SetReader reader(boxes, pump, { QStringLiteral("d:"), 12 }, {});
    const auto clean = [&] {
        QFile::remove(*joined);
        QFile::remove(concatenated);
        ::sync();
    };
    const auto [restore, reference] = krm::bench::alternate(
        options.rounds,
        [&] {
            clean();
            std::optional<krm::restore::RestoreOutcome> ended;
            const double seconds = krm::bench::timeSeconds([&] {
                ended = reader.joinVolumes(kind, krm::setFolderOf(QStringLiteral("d:"), QStringLiteral("GENBA012")));
            });
            if (ended)
                krm::bench::fail(QStringLiteral("the join failed: ") + ended->reason);
            if (QFileInfo(*joined).size() != total)
                krm::bench::fail(
                    QStringLiteral("the joined file holds %1 bytes, not %2").arg(QFileInfo(*joined).size()).arg(total));
            return seconds;
        },
        [&] {
            clean();
            return krm::bench::timeSeconds(runCat);
        });
    clean();

    std::printf("join of %d volumes, %lld bytes, medians of %d rounds\n", volumeCount, static_cast<long long>(total),
        options.rounds);
    krm::bench::figure(
        QStringLiteral("restore join"), restore, QStringLiteral("cat"), reference, QStringLiteral("s"), 1.05);
    return krm::bench::finish();
}
