#include "backupset/BackupSetFormat.h"

#include "backupset/KindFiles.h"
#include "backupset/SiteNames.h"
#include "platform/WinPath.h"

namespace krm::backupset {

bool isFloppyDrive(const QString& drive, Qt::CaseSensitivity sensitivity)
{
    return drive.compare(QLatin1String("a:"), sensitivity) == 0;
}

QString backupFolder(const QString& drive, const SiteNames& names)
{
    return setFolderOf(drive, names.siteFolderName());
}

QString volumeFileName(BackupKind kind, int k)
{
    return QStringLiteral("%1.%2").arg(backupKindInfo(kind).stem).arg(k + 1, 3, 10, QLatin1Char('0'));
}

QString volumePath(const QString& folder, BackupKind kind, int k)
{
    return winpath::append(folder, volumeFileName(kind, k));
}

QString informationFilePath(const QString& folder, BackupKind kind)
{
    return winpath::append(folder, setnames::informationFileName(backupKindInfo(kind).stem));
}

QString projectRecordCopyPath(const QString& folder)
{
    return winpath::append(folder, setnames::projectRecordCopy());
}

int volumeCount(qint64 sourceLength, qint64 volumeSize)
{
    if (sourceLength <= 0)
        return 0;
    return static_cast<int>((sourceLength + volumeSize - 1) / volumeSize);
}

QByteArray informationFileBytes(BackupKind kind, int count)
{
    // Titles and digits are ASCII, so their CP932 form is the same bytes.
    return '"' + backupKindInfo(kind).title.toLatin1() + "\"\r\n" + QByteArray::number(count) + "\r\n\"\"\r\n";
}

} // namespace krm::backupset
