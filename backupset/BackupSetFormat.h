#pragma once
// The layout of a backup set on its drive, for the writers and the reader alike.
//
//   drive\krmback\                       one folder for all sets
//   drive\krmback\GENBA001\              the set of one project (the site folder name of its data path)
//       kojfile.dat                      byte copy of the project record file
//       kbackup.inf                      per kind: information file (three lines, see below)
//       kbackup.001, kbackup.002, ...    per kind: the source cut into volumes, joined in name order
//
// Volume k (from 0) holds the source's bytes from k * VolumeSize on, VolumeSize of them, the last volume
// the rest. The information file is CP932 text with CR LF in the record-file form: the kind's title in
// double quotes, the volume count in decimal digits, and an empty text (two double quotes).

#include "backupset/BackupKinds.h"

#include <QByteArray>
#include <QString>

namespace krm {

struct SiteNames;

namespace backupset {

// VolumeSize on the floppy drive a: and on every other drive.
inline constexpr qint64 kFloppyVolumeSize = 1'200'000;
inline constexpr qint64 kHardDiskVolumeSize = 100'000'000;
// CopyBlockSize: the unit in which volumes are copied.
inline constexpr qint64 kCopyBlockSize = 10'000;
// Volume numbers have three digits.
inline constexpr int kMaxVolumeCount = 999;

// The name of the project record file's copy in every set.
inline const QString kProjectRecordCopyName = QStringLiteral("kojfile.dat");

// Floppy behaviour: exactly "a:".
bool isFloppyDrive(const QString& drive);

// "d:\krmback".
QString backupRoot(const QString& drive);
// "d:\krmback\GENBA001".
QString backupFolder(const QString& drive, const SiteNames& names);

// "kbackup.001" for k = 0.
QString volumeFileName(BackupKind kind, int k);
QString volumePath(const QString& folder, BackupKind kind, int k);
QString informationFilePath(const QString& folder, BackupKind kind);
QString projectRecordCopyPath(const QString& folder);

// VolumeCount: the length divided by the volume size, rounded up; 0 for an empty source.
int volumeCount(qint64 sourceLength, qint64 volumeSize);

// The three lines of the information file, CP932 with CR LF.
QByteArray informationFileBytes(BackupKind kind, int volumeCount);

} // namespace backupset
} // namespace krm
