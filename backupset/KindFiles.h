#pragma once
// A project's files of each kind, its names in the set and the work files on this computer, from the kind table
// (BackupKinds.h) and the project's names (SiteNames.h). Every path is a Windows path.

#include "backupset/BackupKinds.h"
#include "backupset/SiteNames.h"

#include <QString>

#include <vector>

namespace krm {

// The floor label: -9 to -1 as they are, 0 to 99 in two digits.
QString floorLabel(int floor);
inline constexpr int LowestFloor = -9;
inline constexpr int HighestFloor = 99;
// The companion a floor file may have beside it.
inline const QString FloorCompanion = QStringLiteral(".dat");

// One file of an archived kind: where it lies in the project's folders and its name in the archive.
struct KindFile {
    QString projectPath;
    QString archivedName;
    const KindMember* member = nullptr;
    int floor = 0; // members per floor
};

// The files of an archived kind (floor plan, wooden), in the table's order: each member once, or once per floor
// from lowestFloor to 99 for the floor files.
std::vector<KindFile> kindFiles(BackupKind kind, const SiteNames& names, int lowestFloor = LowestFloor);

// The value that names the kind's files in prompts and calls: the data path, the takeoff name or the suffix.
QString kindArgument(BackupKind kind, const SiteNames& names);

// What tells the backup run that the project has the kind: a file, or a pattern of the kind's folder; empty
// when the kind always runs (its writer then finds whether there is data).
QString presenceOf(BackupKind kind, const SiteNames& names);

// A database kind's database in the data folder; the hand-drawn kind's folder.
QString projectDatabase(BackupKind kind, const SiteNames& names);
QString projectFolder(BackupKind kind, const SiteNames& names);

// The archive of an archived kind, or the joined database of a restore (on the drive given, else the current
// one), and the folder it lies in.
QString carrierFile(BackupKind kind, const QString& drive = QString());
QString carrierFolder(BackupKind kind, const QString& drive = QString());
// The staging folder of an archived kind, and the folder it lies in.
QString stagingFolder(BackupKind kind, const QString& drive = QString());
QString stagingRoot(BackupKind kind, const QString& drive = QString());
// What the kind's archive is packed from: its own files' pattern, or every file of its staging folder.
QString packedFiles(BackupKind kind, const SiteNames& names, const QString& drive = QString());

// The folder of all sets on a drive, and the set of a site folder name in it ("GENBA001").
QString backupRootOn(const QString& drive);
QString setFolderOf(const QString& drive, const QString& siteFolderName);

} // namespace krm
