/*
 * Keeps one temporary folder per process for the fuzz targets and hands out paths in it, cleared
 * of what an earlier input left there.
 */
#include "fuzz/FuzzFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace krm::fuzz {
namespace {

const QTemporaryDir& runFolder()
{
    // In memory where the machine has it: the database targets sync every commit.
    static const QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
            ? QStringLiteral("/dev/shm/krm-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/krm-fuzz-XXXXXX"));
    // Without a usable run folder no target can run, so the process ends at once.
    if (!folder.isValid())
        std::abort();
    return folder;
}

} // namespace

QString freshFile(const QString& name)
{
    const QString path = runFolder().filePath(name);
    QFile::remove(path);
    // The companion files with -journal, -wal and -shm suffixes are removed too, so a new database
    // starts without an earlier one's leftovers.
    for (const char* companion : { "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(companion));
    return path;
}

QString freshFolder(const QString& name)
{
    const QString path = runFolder().filePath(name);
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

void writeFile(const QString& hostPath, const QByteArray& bytes)
{
    QFile file(hostPath);
    // A failed open or a short write aborts the run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace krm::fuzz
