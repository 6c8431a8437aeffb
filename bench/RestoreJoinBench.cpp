// Joins a set of 10 volumes of 100,000,000 bytes (1 GB) as the restore does, and concatenates the same
// volumes with cat, in alternating rounds of the same run; prints the median times and their ratio, the
// figure that counts: at most 1.3. Both read volumes that are in the page cache and write to the same disk;
// before each timed copy the outputs are removed and written back, so no copy pays for the one before.
//
//   restore_join_bench [work folder]   (default: a fresh folder below the system's temporary folder)

#include "backupset/BackupSetFormat.h"
#include "backupset/KindFiles.h"
#include "forms/QtEventPump.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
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

constexpr int kVolumes = 10;
constexpr qint64 kVolumeSize = krm::backupset::kHardDiskVolumeSize;
constexpr int kRounds = 7;

// No box is expected: every volume and the information file are there.
class NoBoxes final : public krm::MessageBoxes {
public:
    krm::MsgAnswer show(const krm::MessageBox& box) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(box.text));
        return krm::MsgAnswer::Cancel;
    }
};

bool writeVolume(const QString& path, int index)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 offset = 0; offset < kVolumeSize; offset += block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 4) {
            const quint32 word = static_cast<quint32>((index * kVolumeSize + offset + i) / 4);
            std::memcpy(block.data() + i, &word, 4);
        }
        const qint64 n = std::min<qint64>(block.size(), kVolumeSize - offset);
        if (file.write(block.constData(), n) != n)
            return false;
    }
    return true;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch(
        QCoreApplication::arguments().value(1, QDir::tempPath()) + QStringLiteral("/restore-join-XXXXXX"));
    if (!scratch.isValid()) {
        std::fprintf(stderr, "cannot make a work folder\n");
        return 2;
    }
    const QString c = scratch.filePath(QStringLiteral("c"));
    const QString d = scratch.filePath(QStringLiteral("d"));
    QDir().mkpath(c + QStringLiteral("/KRM/DATA"));
    const QString set = d + QLatin1Char('/') + krm::setnames::backupRoot() + QStringLiteral("/GENBA012");
    QDir().mkpath(set);
    qputenv("KRM_DRIVES", QStringLiteral("c=%1;d=%2").arg(c, d).toUtf8());
    krm::Drives::instance().reload();

    const krm::BackupKind kind = krm::BackupKind::Processing;
    QStringList volumes;
    for (int k = 0; k < kVolumes; ++k) {
        volumes << set + QLatin1Char('/') + krm::backupset::volumeFileName(kind, k);
        if (!writeVolume(volumes.last(), k)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(volumes.last()));
            return 2;
        }
    }
    QFile inf(set + QLatin1Char('/') + krm::setnames::informationFileName(krm::backupKindInfo(kind).stem));
    if (!inf.open(QIODevice::WriteOnly) || inf.write(krm::backupset::informationFileBytes(kind, kVolumes)) < 0)
        return 2;
    inf.close();

    const QString joined = c + krm::carrierFile(kind).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString concatenated = c + QStringLiteral("/KRM/DATA/cat.out");
    const auto runCat = [&] {
        QProcess cat;
        cat.setStandardOutputFile(concatenated);
        cat.start(QStringLiteral("cat"), volumes);
        return cat.waitForFinished(-1) && cat.exitStatus() == QProcess::NormalExit && cat.exitCode() == 0;
    };
    // Warm the page cache with the volumes, so that neither side pays for reading them from the disk.
    if (!runCat()) {
        std::fprintf(stderr, "cat failed\n");
        return 2;
    }

    NoBoxes boxes;
    krm::QtEventPump pump;
    krm::SetReader reader(boxes, pump, { QStringLiteral("d:"), 12 }, {});
    std::vector<double> ours;
    std::vector<double> theirs;
    const auto join = [&] {
        QElapsedTimer timer;
        timer.start();
        const std::optional<krm::RestoreOutcome> ended
            = reader.joinVolumes(kind, krm::setFolderOf(QStringLiteral("d:"), QStringLiteral("GENBA012")));
        ours.push_back(seconds(timer));
        if (ended || QFileInfo(joined).size() != kVolumes * kVolumeSize) {
            std::fprintf(stderr, "the join failed: %s\n", ended ? qPrintable(ended->reason) : "wrong length");
            return false;
        }
        return true;
    };
    const auto concatenate = [&] {
        QElapsedTimer timer;
        timer.start();
        if (!runCat())
            return false;
        theirs.push_back(seconds(timer));
        return true;
    };
    const auto clean = [&] {
        QFile::remove(joined);
        QFile::remove(concatenated);
        ::sync();
    };
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which goes first.
        clean();
        if (!(round % 2 == 0 ? join() : concatenate()))
            return 2;
        clean();
        if (!(round % 2 == 0 ? concatenate() : join()))
            return 2;
    }
    QFile::remove(joined);
    QFile::remove(concatenated);

    const double restore = median(ours);
    const double reference = median(theirs);
    const double ratio = restore / reference;
    std::printf("join of %d volumes, %.2f GB: restore %.3f s, cat %.3f s (medians of %d), ratio %.2f (target at most "
                "1.30): %s\n",
        kVolumes, kVolumes * kVolumeSize / 1e9, restore, reference, kRounds, ratio, ratio <= 1.3 ? "met" : "NOT MET");
    return ratio <= 1.3 ? 0 : 1;
}
