// Backs up a site database of 1 GiB (pseudo-random bytes under the database's name: the writer copies
// bytes; 11 volumes, their medium prompts answered OK) into a backup set on another folder of the same file
// system, and copies the same file there with cp, in alternating rounds; prints the median times, their
// ratio and the peak resident memory after a small and after the large source, so that a memory that grows
// with the source shows. A second pass puts the set on a tmpfs (another file system: the copy goes through
// the writer's buffer).
//
//   backup_volumes_bench [size in MiB, default 1024] [rounds, default 7]

#include "backupset/BackupProfile.h"
#include "backupset/BackupSetFormat.h"
#include "backupset/VolumeWriter.h"
#include "forms/QtEventPump.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The bench answers every medium prompt with OK, as a user with a hard disk does.
class AnsweringBoxes final : public krm::MessageBoxes {
public:
    krm::MsgAnswer show(const krm::MessageBox& box) override
    {
        return box.buttons == krm::MsgButtons::YesNo ? krm::MsgAnswer::Yes : krm::MsgAnswer::Ok;
    }
};

long peakRssKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool writeSource(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::mt19937_64 random(20261216);
    std::vector<quint64> block(1 << 17);
    for (qint64 done = 0; done < size;) {
        for (quint64& word : block)
            word = random();
        const qint64 n = std::min<qint64>(size - done, static_cast<qint64>(block.size() * sizeof(quint64)));
        if (file.write(reinterpret_cast<const char*>(block.data()), n) != n)
            return false;
        done += n;
    }
    return true;
}

// Both copies start from a source in the page cache.
void warmCache(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray block(1 << 20, Qt::Uninitialized);
    while (file.read(block.data(), block.size()) > 0) { }
}

void dropOutput(const QString& folder)
{
    QDir(folder).removeRecursively();
    ::sync(); // write-back of one round must not slow the next
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double writer = 0;
    double cp = 0;
    double bareSplit = 0;
};

// The floor of the format: the same volumes cut by in-kernel copies, with no information file, record copy,
// temporary name or event round; what any writer of these sets costs at the least on this file system.
double timeBareSplit(const QString& source, const QString& targetRoot, qint64 size)
{
    const QString folder = targetRoot + QStringLiteral("/split");
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY);
    for (qint64 offset = 0, k = 1; in >= 0 && offset < size; ++k) {
        const QString name
            = folder + QLatin1Char('/') + krm::backupset::volumeFileName(krm::BackupKind::Processing, int(k - 1));
        const int out = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        qint64 left = std::min(krm::backupset::kHardDiskVolumeSize, size - offset);
        offset += left;
        while (out >= 0 && left > 0) {
            const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
            if (copied <= 0)
                break;
            left -= copied;
        }
        if (out >= 0)
            ::close(out);
    }
    if (in >= 0)
        ::close(in);
    const double seconds = timer.nsecsElapsed() / 1e9;
    dropOutput(folder);
    return seconds;
}

double timeWriter(const QString& targetRoot, qint64 size, AnsweringBoxes& boxes)
{
    krm::QtEventPump pump;
    krm::VolumeWriter writer(krm::BackupProfile::backupProgram(QStringLiteral("d:")), boxes, pump);
    QElapsedTimer timer;
    timer.start();
    const krm::KindOutcome outcome
        = writer.Write_VovizVolumes(krm::ProjectDataPath::check(1, QStringLiteral("GENBA001.MDB"))->names());
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (outcome.state != krm::KindOutcome::State::Written
        || outcome.volumes != krm::backupset::volumeCount(size, krm::backupset::kHardDiskVolumeSize))
        std::fprintf(stderr, "writer failed: %s\n", qPrintable(outcome.reason));
    dropOutput(targetRoot + QLatin1Char('/') + krm::setnames::backupRoot());
    return seconds;
}

double timeCp(const QString& source, const QString& targetRoot)
{
    QDir().mkpath(targetRoot + QStringLiteral("/copy"));
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QStringLiteral("cp"), { source, targetRoot + QStringLiteral("/copy/GENBA001.MDB") }) != 0)
        std::fprintf(stderr, "cp failed\n");
    const double seconds = timer.nsecsElapsed() / 1e9;
    dropOutput(targetRoot + QStringLiteral("/copy"));
    return seconds;
}

// One pass: the set goes to drive d: at targetRoot; the two copies take turns at going first.
Figures measure(const QString& cRoot, const QString& targetRoot, qint64 size, int rounds)
{
    qputenv("KRM_DRIVES", QStringLiteral("c=%1;d=%2").arg(cRoot, targetRoot).toUtf8());
    krm::Drives::instance().reload();
    const QString source = cRoot + QStringLiteral("/krm/data/GENBA001.MDB");
    AnsweringBoxes boxes;
    std::vector<double> writerTimes, cpTimes, splitTimes;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            writerTimes.push_back(timeWriter(targetRoot, size, boxes));
            cpTimes.push_back(timeCp(source, targetRoot));
        } else {
            cpTimes.push_back(timeCp(source, targetRoot));
            writerTimes.push_back(timeWriter(targetRoot, size, boxes));
        }
        // In-kernel copies between file systems are not offered everywhere; the floor is measured on one.
        splitTimes.push_back(timeBareSplit(source, targetRoot, size));
    }
    return { median(writerTimes), median(cpTimes), median(splitTimes) };
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 mib = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1024;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 7;
    const qint64 size = mib * 1024 * 1024;

    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/backup-bench-XXXXXX"));
    const QString cRoot = work.filePath(QStringLiteral("c"));
    const QString dRoot = work.filePath(QStringLiteral("d"));
    QDir().mkpath(dRoot);
    const QString source = cRoot + QStringLiteral("/krm/data/GENBA001.MDB");
    QDir().mkpath(cRoot + QStringLiteral("/krm/data"));
    QFile record(cRoot + krm::setnames::projectRecordPath().replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!record.open(QIODevice::WriteOnly) || record.write("1,\"bench\",\"GENBA001.MDB\"\r\n") <= 0)
        return 1;
    record.close();

    // Memory after a small source, then after the large one: flat means the same figure.
    if (!writeSource(source, 64LL * 1024 * 1024))
        return 1;
    measure(cRoot, dRoot, 64LL * 1024 * 1024, 1);
    const long smallPeak = peakRssKiB();
    if (!writeSource(source, size))
        return 1;
    warmCache(source);

    const Figures sameFs = measure(cRoot, dRoot, size, rounds);
    std::printf("source %lld bytes, %d rounds, medians\n", static_cast<long long>(size), rounds);
    std::printf("same file system:    writer %.3f s   cp %.3f s   ratio %.2f   (bare split into the volumes %.3f s:"
                " %.2f x cp; writer %.2f x bare split)\n",
        sameFs.writer, sameFs.cp, sameFs.writer / sameFs.cp, sameFs.bareSplit, sameFs.bareSplit / sameFs.cp,
        sameFs.writer / sameFs.bareSplit);

    QTemporaryDir shm(QStringLiteral("/dev/shm/backup-bench-XXXXXX"));
    if (shm.isValid()) {
        const Figures otherFs = measure(cRoot, shm.path(), size, rounds);
        std::printf("to tmpfs (other fs): writer %.3f s   cp %.3f s   ratio %.2f\n", otherFs.writer, otherFs.cp,
            otherFs.writer / otherFs.cp);
    }
    std::printf("peak RSS: %ld KiB after a 64 MiB source, %ld KiB after all %lld MiB runs\n", smallPeak, peakRssKiB(),
        static_cast<long long>(mib));
    return 0;
}
