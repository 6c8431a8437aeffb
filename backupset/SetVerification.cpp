#include "backupset/SetVerification.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/DatabaseHandOver.h"
#include "lha/ArchiveExtractor.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace krm {
namespace {

constexpr qint64 kCopyBlock = 1 << 20;

// Removes the work file or folder it names when it goes.
class WorkEntry {
public:
    explicit WorkEntry(QString hostPath)
        : m_hostPath(std::move(hostPath))
    {
    }
    ~WorkEntry() { (void)worknames::removeTree(m_hostPath); }
    WorkEntry(const WorkEntry&) = delete;
    WorkEntry& operator=(const WorkEntry&) = delete;
    const QString& hostPath() const { return m_hostPath; }

private:
    QString m_hostPath;
};

Status appendVolume(const QString& winPath, QFile& joined)
{
    if (Status links = winfs::refuseLinks(winPath); !links)
        return links;
    const auto host = winfs::hostPath(winPath);
    if (!host)
        return host.status();
    QFile volume(*host);
    if (!volume.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("%1: 読み込めません。").arg(winPath));
    while (!volume.atEnd()) {
        const QByteArray block = volume.read(kCopyBlock);
        if (block.isEmpty() || joined.write(block) != block.size())
            return Status::failure(QStringLiteral("%1: 確認用のファイルを書き込めません。").arg(winPath));
    }
    return Status::success();
}

} // namespace

Status verifyWrittenKind(const QString& setFolder, BackupKind kind, int volumeCount, const QString& sourcePath)
{
    const BackupKindInfo& info = backupKindInfo(kind);
    const QString infPath = backupset::informationFilePath(setFolder, kind);
    const auto inf = winfs::readRegularFile(infPath, 1024);
    if (!inf)
        return inf.status();
    if (*inf != backupset::informationFileBytes(kind, volumeCount))
        return Status::failure(
            QStringLiteral("%1: ボリューム数 %2 の情報ではありません。").arg(infPath).arg(volumeCount));

    const auto setHost = winfs::hostPath(setFolder);
    if (!setHost)
        return setHost.status();
    const WorkEntry joinedFile(*setHost + QLatin1Char('/') + worknames::make(info.stem, QStringLiteral("tmp")));
    QFile joined(joinedFile.hostPath());
    if (!joined.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Status::failure(QStringLiteral("%1: 確認用のファイルを作れません。").arg(setFolder));
    for (int k = 0; k < volumeCount; ++k) {
        if (Status appended = appendVolume(backupset::volumePath(setFolder, kind, k), joined); !appended)
            return appended;
    }
    joined.close();

    const auto sourceLength = winfs::fileLength(sourcePath);
    if (!sourceLength)
        return sourceLength.status();
    if (joined.size() != *sourceLength)
        return Status::failure(
            QStringLiteral("%1: ボリュームの合計 %2 バイトが元のファイル %3 の %4 バイトと合いません。")
                .arg(setFolder)
                .arg(joined.size())
                .arg(sourcePath)
                .arg(*sourceLength));

    const QString joinedWinPath = winpath::append(setFolder, QFileInfo(joinedFile.hostPath()).fileName());
    const QString firstVolume = backupset::volumePath(setFolder, kind, 0);
    if (!info.archived) {
        // The joined copy is gone with the check: the message names the volumes it was joined from.
        const Status checked = checkDatabaseFile(joinedWinPath, info.requiredTables);
        return checked ? checked : Status::failure(QString(checked.message()).replace(joinedWinPath, firstVolume));
    }

    const WorkEntry extracted(*setHost + QLatin1Char('/') + worknames::make(info.stem, QStringLiteral("tmp")));
    if (!QDir().mkdir(extracted.hostPath()))
        return Status::failure(QStringLiteral("%1: 確認用のフォルダを作れません。").arg(setFolder));
    // The joined work copy is gone by the time the message is read: it is named by its first volume.
    if (Status tested = lha::extractFlat(joinedFile.hostPath(), extracted.hostPath()); !tested)
        return Status::failure(QStringLiteral("%1: %2").arg(
            firstVolume, QString(tested.message()).replace(joinedFile.hostPath(), firstVolume)));
    return Status::success();
}

} // namespace krm
