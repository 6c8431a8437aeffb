// Backs up a site database of 1 GiB (its processing table and a table of pseudo-random blobs; the writer
// copies it under a read transaction and checks the copy, as every backup of a site database does, then cuts
// 11 volumes, their medium prompts answered OK) into a backup set on another folder of the same file system, and copies
// the same file there with cp, in alternating rounds; prints the median times, their ratio and the peak resident memory
// after a small and after the large source, so that a memory that grows with the source shows. A second pass puts the
// set on a tmpfs (another file system: the copy goes through the writer's buffer). Figures: the writer against cp to
// the other file system (at most 1.05 x) and against the bare split on the same one (at most 1.1 x); the peak memory
// after the large source against the small one.
//
//   backup_volumes_bench [--quick] [--rounds N, default 7] [size in MiB, default 1024]

#include "backupset/BackupProfile.h"
#include "backupset/BackupSetFormat.h"
#include "backupset/VolumeWriter.h"
#include "bench/BenchSupport.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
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
#include <cstring>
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

// A site database of about size bytes: the processing table, and pseudo-random blobs of 1 MiB that no
// compression would shrink. Gives its length.
qint64 writeSource(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    try {
        krm::db::Database database = krm::db::Database::create(path);
        database.execute(QStringLiteral("CREATE TABLE 加工テーブル (行NO INTEGER)"));
        database.execute(QStringLiteral("CREATE TABLE 図面データ (データ BLOB)"));
        krm::db::Transaction transaction(database);
        std::mt19937_64 random(20261216);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qint64 done = 0; done < size; done += block.size()) {
            for (qsizetype i = 0; i < block.size(); i += sizeof(quint64)) {
                const quint64 word = random();
                std::memcpy(block.data() + i, &word, sizeof word);
            }
            database.execute(QStringLiteral("INSERT INTO 図面データ VALUES (?)"), { krm::db::Value::blob(block) });
        }
        transaction.commit();
    } catch (const krm::db::DbError&) {
        return 0;
    }
    return QFileInfo(path).size();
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
        qint64 left = std::min(krm::backupset::HardDiskVolumeSize, size - offset);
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
        || outcome.volumes != krm::backupset::volumeCount(size, krm::backupset::HardDiskVolumeSize))
        krm::bench::fail(QStringLiteral("the writer failed: %1").arg(outcome.reason));
    dropOutput(targetRoot + QLatin1Char('/') + krm::setnames::backupRoot());
    return seconds;
}

double timeCp(const QString& source, const QString& targetRoot)
{
    QDir().mkpath(targetRoot + QStringLiteral("/copy"));
    QElapsedTimer timer;
    timer.start();
    if (QProcess::execute(QStringLiteral("cp"), { source, targetRoot + QStringLiteral("/copy/GENBA001.MDB") }) != 0)
        krm::bench::fail(QStringLiteral("cp failed"));
    const double seconds = timer.nsecsElapsed() / 1e9;
    dropOutput(targetRoot + QStringLiteral("/copy"));
    return seconds;
}

// One pass: the set goes to drive d: at targetRoot; the two copies take turns at going first.
Figures measure(const QString& cRoot, const QString& targetRoot, qint64 size, int rounds)
{
    qputenv("KRM_DRIVES", QStringLiteral("c=%1;d=%2").arg(cRoot, targetRoot).toUtf8());
    krm::Drives::instance().reload();
    const QString source = cRoot + QStringLiteral("/KRM/DATA/GENBA001.MDB");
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
    return { krm::bench::median(writerTimes), krm::bench::median(cpTimes), krm::bench::median(splitTimes) };
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    krm::bench::setName(QStringLiteral("backup_volumes_bench"));
    const krm::bench::Options options = krm::bench::parseOptions(app.arguments().mid(1), 7);
    const qint64 mib = options.quick ? 8 : options.arguments.value(0, QStringLiteral("1024")).toLongLong();
    const qint64 smallMib = options.quick ? 2 : 64;
    const qint64 requested = mib * 1024 * 1024;
    if (mib < 1)
        krm::bench::fail(QStringLiteral("the size is given in MiB, at least 1"));

    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/backup-bench-XXXXXX"));
    const QString cRoot = work.filePath(QStringLiteral("c"));
    const QString dRoot = work.filePath(QStringLiteral("d"));
    QDir().mkpath(dRoot);
    // The data folder as the programs spell it, so the record and the source lie in the one folder.
    const QString dataFolder = cRoot + QStringLiteral("/KRM/DATA");
    const QString source = dataFolder + QStringLiteral("/GENBA001.MDB");
    QDir().mkpath(dataFolder);
    QFile record(cRoot + krm::setnames::projectRecordPath().replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!record.open(QIODevice::WriteOnly) || record.write("1,\"bench\",\"GENBA001.MDB\"\r\n") <= 0)
        krm::bench::fail(QStringLiteral("cannot write the project record ") + record.fileName());
    record.close();

    // Memory after a small source, then after the large one: flat means the same figure.
    const qint64 smallSize = writeSource(source, smallMib * 1024 * 1024);
    if (smallSize == 0)
        krm::bench::fail(QStringLiteral("cannot write the source"));
    measure(cRoot, dRoot, smallSize, 1);
    const long smallPeak = peakRssKiB();
    const qint64 size = writeSource(source, requested);
    if (size == 0)
        krm::bench::fail(QStringLiteral("cannot write the source"));
    warmCache(source);

    std::printf("source %lld bytes, %d rounds, medians\n", static_cast<long long>(size), options.rounds);
    const Figures sameFs = measure(cRoot, dRoot, size, options.rounds);
    QTemporaryDir shm(QStringLiteral("/dev/shm/backup-bench-XXXXXX"));
    if (!shm.isValid())
        krm::bench::fail(QStringLiteral("no tmpfs at /dev/shm for the other file system"));
    const Figures otherFs = measure(cRoot, shm.path(), size, options.rounds);
    krm::bench::figure(QStringLiteral("volume writer, to another file system"), otherFs.writer, QStringLiteral("cp"),
        otherFs.cp, QStringLiteral("s"), 1.05);
    krm::bench::figure(QStringLiteral("volume writer, same file system"), sameFs.writer, QStringLiteral("bare split"),
        sameFs.bareSplit, QStringLiteral("s"), 1.1);
    krm::bench::figure(QStringLiteral("volume writer, same file system"), sameFs.writer, QStringLiteral("cp"),
        sameFs.cp, QStringLiteral("s"));
    krm::bench::figure(QStringLiteral("peak memory after %1 MiB").arg(mib), double(peakRssKiB()),
        QStringLiteral("after %1 MiB").arg(smallMib), double(smallPeak), QStringLiteral("KiB"), 1.1);
    return krm::bench::finish();
}
