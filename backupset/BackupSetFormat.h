#pragma once
// The format of a backup set, for the writers and the reader alike: volume sizes, the names of volumes,
// information files and the record copy in a set's folder, and the information file's three lines (the kind's
// title in double quotes, the volume count in decimal digits, an empty text: CP932 with CR LF in the record-file
// form). Volume k (from 0) holds the source's bytes from k * VolumeSize on, VolumeSize of them, the last volume
// the rest; volumes are joined in name order. The names themselves are in the kind table (BackupKinds.cpp).

#include "backupset/BackupKinds.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace krm {

class SiteNames;

namespace backupset {

// VolumeSize on the floppy drive a: and on every other drive.
inline constexpr qint64 FloppyVolumeSize = 1'200'000;
inline constexpr qint64 HardDiskVolumeSize = 100'000'000;
// CopyBlockSize: the unit in which volumes are copied.
inline constexpr qint64 CopyBlockSize = 10'000;
// Volume numbers have three digits.
inline constexpr int MaxVolumeCount = 999;
// An information file is a few lines: anything larger is no set's.
inline constexpr qint64 MaxInformationFileBytes = 4096;

// The floppy drive a:. The drive lists give small letters; where the restore also takes a capital A: as the
// floppy drive, it says so with Qt::CaseInsensitive.
bool isFloppyDrive(const QString& drive, Qt::CaseSensitivity sensitivity = Qt::CaseSensitive);

// The set of a project on a drive: the drive's set folder and the site folder name of the data path.
QString backupFolder(const QString& drive, const SiteNames& names);

// The kind's volume k (from 0): its stem and k + 1 in three digits.
QString volumeFileName(BackupKind kind, int k);
QString volumePath(const QString& folder, BackupKind kind, int k);
QString informationFilePath(const QString& folder, BackupKind kind);
QString projectRecordCopyPath(const QString& folder);

// VolumeCount: the length divided by the volume size, rounded up; 0 for an empty source.
int volumeCount(qint64 sourceLength, qint64 volumeSize);

// The three lines of the information file, CP932 with CR LF.
QByteArray informationFileBytes(BackupKind kind, int volumeCount);

// Which set a volume belongs to. Every information file the writers make carries, after its three lines, two
// more that a reader of three values never reaches: the identity of the set (32 hexadecimal digits, new for
// every set written) and the numbers of the kind's volumes that this set put beside it on this medium, as
// ranges ("1-3", "2", "1 4-5"). A set written before carries neither, and restores as it did.
struct SetMark {
    QString identity;
    std::vector<int> volumes; // volume numbers (k + 1), ascending
    bool holds(int volumeNumber) const;
};
QString newSetIdentity();
// The three lines and the set's mark.
QByteArray informationFileBytes(BackupKind kind, int volumeCount, const SetMark& mark);

// What an information file read back says: its volume count and its text (the title is not compared), and the
// set's mark where it has one.
struct InformationFile {
    int volumeCount = 0;
    QString text;
    std::optional<SetMark> mark {};
};
// The three values as the writer writes them; nothing when the bytes are no CP932 text, hold fewer than three
// values, or a count that is no 16-bit number. A fourth value that is no identity, or a fifth that is no list
// of volume numbers, leaves the file without a mark.
std::optional<InformationFile> parseInformationFile(const QByteArray& bytes);

} // namespace backupset
} // namespace krm
