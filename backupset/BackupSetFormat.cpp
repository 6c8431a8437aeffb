#include "backupset/BackupSetFormat.h"

#include "backupset/KindFiles.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "platform/Cp932.h"
#include "platform/WinPath.h"

#include <limits>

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

std::optional<InformationFile> parseInformationFile(const QByteArray& bytes)
{
    const auto text = cp932::decode(bytes);
    if (!text)
        return std::nullopt;
    const std::vector<RecordToken> values = splitRecord(*text);
    if (values.size() < 3)
        return std::nullopt;
    bool isNumber = false;
    const int count = values[1].text.toInt(&isNumber);
    if (!isNumber || count < std::numeric_limits<qint16>::min() || count > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return InformationFile { count, values[2].text };
}

} // namespace krm::backupset
