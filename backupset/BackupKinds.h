#pragma once
// The five data kinds of a backup set, as one table: how a kind is named in the set and shown to the user,
// which files of a project belong to it, and how it travels (a database cut into volumes as it stands, or an
// LHA archive of its files gathered into a staging folder). The collectors, the volume writer, the set reader,
// the placing, the runs and the reset's wipe take every name from here (KindFiles.h derives a project's paths
// from it); the table itself and the layout of a set are written out in BackupKinds.cpp.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace krm {

enum class BackupKind { Processing, Takeoff, HandDrawn, FloorPlan, Wooden };

// The value that names a kind's files in its prompts and in the calls of the runs.
enum class KindArgument { DataPath, TakeoffName, SiteSuffix };

// One file (or, for the floor files, one file per floor) of an archived kind. The paths are templates:
// {dataPath}, {folder} (site folder name), {number} (site number), {suffix} (site suffix), {takeoff} (takeoff
// name) and {floor} (floor label) stand for the project's names.
struct KindMember {
    QString projectPath {}; // in the project's folders: "\HEIMEN\data\HEIMEN3D{suffix}"
    QString archivedName {}; // in the archive and the staging folder: "HEIMEN3D"
    bool perFloor = false; // one per floor from the lowest to 99, replaced as a set
    bool database = false; // a database: not replaced while another program holds it
    bool renumbered = false; // the wooden project database: its project row takes the target's number
    bool marksPresence = false; // the backup run backs the kind up only when this file is there
    bool requiredInBackup = false; // the backup program's gathering fails without it
};

struct BackupKindInfo {
    BackupKind kind = BackupKind::Processing;
    // In the set: volumes stem.001, stem.002, ..., information file stem.inf with the title as its line 1.
    QString stem {};
    QString title {};
    // Shown to the user.
    QString promptWord {}; // "加工帳データ ": kind prompt, medium prompt and closing messages, trailing blank kept
    QString mediumPromptTail {}; // the medium prompt reads count + "個中" + (k + 1) + mediumPromptTail
    QString successText {}; // closing messages under floppy behaviour; empty: the kind shows none
    QString noDataText {};
    QString packingErrorText {}; // the archiver failed to pack the kind
    QString restoreName {}; // the kind in the restore's messages
    QString restoreNoDataText {}; // a set without the kind's first volume
    QString restoreLeadIn {}; // the restore's kind prompt: source name + lead-in + value + " ]にリストアします。"
    KindArgument argument = KindArgument::DataPath;
    // What the kind is in the project.
    QString projectDatabase {}; // a database kind: the database the volumes are cut from
    QStringList requiredTables {}; // a database kind: the tables a restored database must hold (the stamp's)
    QString projectFolder {}; // the hand-drawn kind: every file of this folder, under its own name
    QString presencePattern {}; // the hand-drawn kind: backed up only when files of this pattern are there
    std::vector<KindMember> members {}; // the floor-plan and wooden kinds
    bool sourceRequired = false; // the project's row names the source: missing is a failure, not "no data"
    // How the kind travels (paths on the current drive, spelled as the programs spell them).
    bool archived = false;
    QString carrier {}; // the archive, or for a database kind the joined database of a restore
    QString staging {}; // archived kinds: where the archive's files are gathered and extracted
    QString packedFiles {}; // what the archive is packed from, when not the staging folder's files
    QString extractCommand {}; // the restore's command line, run in the staging folder
    bool packsFromStaging = false; // the staging folder is the current folder when the archive is packed
};

const BackupKindInfo& backupKindInfo(BackupKind kind);

// Every kind, in the order of the table.
const std::array<BackupKind, 5>& allBackupKinds();

// The message of a kind that could not be backed up, in the form of the packing errors:
// "★☆　加工帳データ エラー　加工帳データはバックアップされていません！！　☆★" + CR + the reason.
QString kindFailureMessage(BackupKind kind, const QString& reason);

// Names of a set that belong to no kind.
namespace setnames {
// The folder of all sets on a drive, below its root.
QString backupRoot();
// The project record file in the data folder, and its copy in every set.
QString projectRecordPath();
QString projectRecordCopy();
// The information file of a stem.
QString informationFileName(const QString& stem);
} // namespace setnames

} // namespace krm
