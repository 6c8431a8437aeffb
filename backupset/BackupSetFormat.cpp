/*
 * Builds and reads the names and bytes of a backup set: paths of volumes, information files and
 * the record copy under a set folder, the volume count for a source length, and the information
 * file with its optional set mark. A writer passes informationFileBytes a mark made from
 * newSetIdentity and the volume numbers it put on the medium; parseInformationFile reads such a
 * file back and keeps the mark only when both extra values parse.
 */
#include "backupset/BackupSetFormat.h"

#include "backupset/KindFiles.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "platform/Cp932.h"
#include "platform/WinPath.h"

#include <QByteArrayList>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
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
    // The number is k + 1 padded to three digits: k = 0 gives stem.001, k = 998 gives stem.999.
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
    // Rounds up, so volumeSize must be above zero: 1,200,001 bytes on floppy volumes give
    // (1,200,001 + 1,199,999) / 1,200,000 = 2 volumes, exactly 1,200,000 bytes give 1.
    if (sourceLength <= 0)
        return 0;
    return static_cast<int>((sourceLength + volumeSize - 1) / volumeSize);
}

QByteArray informationFileBytes(BackupKind kind, int count)
{
    // Titles and digits are ASCII, so their CP932 form is the same bytes.
    return '"' + backupKindInfo(kind).title.toLatin1() + "\"\r\n" + QByteArray::number(count) + "\r\n\"\"\r\n";
}

namespace {

constexpr int IdentityDigits = 32;

// Only small hexadecimal letters count, the form newSetIdentity writes; an identity with capitals
// leaves the file without a mark.
bool isIdentity(const QString& text)
{
    if (text.size() != IdentityDigits)
        return false;
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// "1-3 5": consecutive numbers as one range.
QByteArray volumeRanges(const std::vector<int>& volumes)
{
    QByteArrayList ranges;
    // Expects ascending numbers. For 1 2 3 5: i = 0 runs last to 2 and gives "1-3", then i = 3
    // gives "5", joined "1-3 5"; an empty list gives empty bytes.
    for (size_t i = 0; i < volumes.size();) {
        size_t last = i;
        while (last + 1 < volumes.size() && volumes[last + 1] == volumes[last] + 1)
            ++last;
        ranges << (last == i ? QByteArray::number(volumes[i])
                             : QByteArray::number(volumes[i]) + '-' + QByteArray::number(volumes[last]));
        i = last + 1;
    }
    return ranges.join(' ');
}

std::optional<std::vector<int>> parseVolumeRanges(const QString& text)
{
    std::vector<int> volumes;
    for (const QString& range : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList ends = range.split(QLatin1Char('-'));
        bool firstOk = false;
        bool lastOk = false;
        const int first = ends.value(0).toInt(&firstOk);
        // A range without a dash is one number; "4-" splits into "4" and an empty text whose toInt
        // fails, so the whole list is rejected.
        const int last = ends.size() == 2 ? ends.value(1).toInt(&lastOk) : first;
        if (!firstOk || (ends.size() == 2 && !lastOk) || ends.size() > 2 || first < 1 || last < first
            || last > MaxVolumeCount)
            return std::nullopt;
        for (int n = first; n <= last; ++n)
            volumes.push_back(n);
    }
    // Sorted and without duplicates so that SetMark::holds can search by halves: "2 1-3" yields 1
    // 2 3.
    std::sort(volumes.begin(), volumes.end());
    volumes.erase(std::unique(volumes.begin(), volumes.end()), volumes.end());
    return volumes;
}

} // namespace

bool SetMark::holds(int volumeNumber) const
{
    return std::binary_search(volumes.begin(), volumes.end(), volumeNumber);
}

QString newSetIdentity()
{
    QString identity;
    // Two 64-bit random values, each padded to 16 hexadecimal digits, make the 32 small-letter
    // digits isIdentity accepts.
    for (int i = 0; i < 2; ++i)
        identity += QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return identity;
}

QByteArray informationFileBytes(BackupKind kind, int count, const SetMark& mark)
{
    return informationFileBytes(kind, count) + '"' + mark.identity.toLatin1() + "\"\r\n\"" + volumeRanges(mark.volumes)
        + "\"\r\n";
}

std::optional<InformationFile> parseInformationFile(const QByteArray& bytes)
{
    // Bytes that do not decode as CP932 are no information file.
    const auto text = cp932::decode(bytes);
    if (!text)
        return std::nullopt;
    const std::vector<RecordToken> values = splitRecord(*text);
    if (values.size() < 3)
        return std::nullopt;
    bool isNumber = false;
    const int count = values[1].text.toInt(&isNumber);
    // The count must fit a signed 16-bit number, -32768 to 32767.
    if (!isNumber || count < std::numeric_limits<qint16>::min() || count > std::numeric_limits<qint16>::max())
        return std::nullopt;
    InformationFile information { count, values[2].text };
    // A mark needs both extra values: an identity without a valid volume list leaves mark empty,
    // and the file reads as one written without marks.
    if (values.size() >= 5 && isIdentity(values[3].text)) {
        if (auto volumes = parseVolumeRanges(values[4].text))
            information.mark = SetMark { values[3].text, std::move(*volumes) };
    }
    return information;
}

} // namespace krm::backupset
