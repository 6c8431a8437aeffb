#include "backupset/SetVerification.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/DatabaseHandOver.h"
#include "lha/ArchiveReader.h"
#include "lha/MemberName.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace krm {
namespace {

constexpr qint64 CopyBlock = 1 << 20;

// Removes the work file or folder it names when it goes.
class WorkEntry {
public:
    explicit WorkEntry(QString hostPath)
        : m_hostPath(std::move(hostPath))
    {
    }
    // What cannot be removed keeps its hidden work name, which no reader of a set takes for a file of the set.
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
        const QByteArray block = volume.read(CopyBlock);
        if (block.isEmpty() || joined.write(block) != block.size())
            return Status::failure(QStringLiteral("%1: 確認用のファイルを書き込めません。").arg(winPath));
    }
    return Status::success();
}

// Every member decoded, its name, length and CRC checked as an extraction would check them; nothing is written.
Status testArchive(const QString& hostPath)
{
    if (QFileInfo(hostPath).size() == 0)
        return Status::failure(QStringLiteral("%1 は LHA 書庫ではありません（空のファイルです）。").arg(hostPath));
    lha::ArchiveReader reader;
    if (Status opened = reader.open(hostPath); !opened)
        return opened;
    for (;;) {
        const auto next = reader.next();
        if (!next)
            return next.status();
        if (!next->has_value())
            return Status::success();
        if (const auto name = lha::flatMemberName(**next); !name)
            return name.status();
        if (Status read = reader.read([](const char*, std::size_t) { return Status::success(); }); !read)
            return read;
    }
}

} // namespace

Status verifyWrittenKind(const QString& setFolder, BackupKind kind, int volumeCount, const QString& sourcePath)
{
    const BackupKindInfo& info = backupKindInfo(kind);
    const QString infPath = backupset::informationFilePath(setFolder, kind);
    const auto inf = winfs::readRegularFile(infPath, backupset::MaxInformationFileBytes);
    if (!inf)
        return inf.status();
    // The set's mark follows the three lines.
    if (!inf->startsWith(backupset::informationFileBytes(kind, volumeCount)))
        return Status::failure(
            QStringLiteral("%1: ボリューム数 %2 の情報ではありません。").arg(infPath).arg(volumeCount));

    const auto setHost = winfs::hostPath(setFolder);
    if (!setHost)
        return setHost.status();
    const auto sourceLength = winfs::fileLength(sourcePath);
    if (!sourceLength)
        return sourceLength.status();
    qint64 total = 0;
    for (int k = 0; k < volumeCount; ++k) {
        const QString volume = backupset::volumePath(setFolder, kind, k);
        if (Status links = winfs::refuseLinks(volume); !links)
            return links;
        const auto length = winfs::fileLength(volume);
        if (!length)
            return length.status();
        total += *length;
    }
    if (total != *sourceLength)
        return Status::failure(
            QStringLiteral("%1: ボリュームの合計 %2 バイトが元のファイル %3 の %4 バイトと合いません。")
                .arg(setFolder)
                .arg(total)
                .arg(sourcePath)
                .arg(*sourceLength));

    const QString firstVolume = backupset::volumePath(setFolder, kind, 0);
    // An archive in one volume is tested where it lies; anything else is joined into a work file first, which
    // needs the room of the joined volumes.
    const bool inPlace = info.archived && volumeCount == 1;
    std::optional<WorkEntry> joinedFile;
    QString tested;
    if (inPlace) {
        const auto host = winfs::hostPath(firstVolume);
        if (!host)
            return host.status();
        tested = *host;
    } else {
        const auto room = winfs::freeSpaceOfHost(*setHost);
        if (room && *room < total)
            return Status::failure(QStringLiteral("%1: 確認には %2 KB の空きが要りますが、%3 KB しかありません。")
                                       .arg(setFolder)
                                       .arg((total + 1023) / 1024)
                                       .arg(*room / 1024));
        joinedFile.emplace(*setHost + QLatin1Char('/') + worknames::make(info.stem, QStringLiteral("tmp")));
        QFile joined(joinedFile->hostPath());
        if (!joined.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return Status::failure(QStringLiteral("%1: 確認用のファイルを作れません。").arg(setFolder));
        for (int k = 0; k < volumeCount; ++k) {
            if (Status appended = appendVolume(backupset::volumePath(setFolder, kind, k), joined); !appended)
                return appended;
        }
        // What the volumes were found to hold together, not what they held when their lengths were read.
        if (joined.size() != *sourceLength)
            return Status::failure(
                QStringLiteral("%1: ボリュームの合計 %2 バイトが元のファイル %3 の %4 バイトと合いません。")
                    .arg(setFolder)
                    .arg(joined.size())
                    .arg(sourcePath)
                    .arg(*sourceLength));
        tested = joinedFile->hostPath();
    }

    if (!info.archived) {
        const QString joinedWinPath = winpath::append(setFolder, QFileInfo(tested).fileName());
        // The joined copy is gone with the check: the message names the volumes it was joined from.
        const Status checked = checkDatabaseFile(joinedWinPath, info.requiredTables);
        return checked ? checked : Status::failure(QString(checked.message()).replace(joinedWinPath, firstVolume));
    }
    // The work copy is gone by the time the message is read: it is named by its first volume.
    if (Status sound = testArchive(tested); !sound)
        return Status::failure(
            QStringLiteral("%1: %2").arg(firstVolume, QString(sound.message()).replace(tested, firstVolume)));
    return Status::success();
}

} // namespace krm
