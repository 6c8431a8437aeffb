#pragma once
// The collectors of the kinds that are not single files: the hand-drawn folder, the floor-plan files and the
// wooden databases are gathered (under their names in the archive, without the project's number: the kind
// table, BackupKinds.h) into one LHA archive each, which the volume writer then cuts into volumes.
//
// A staging folder is emptied before it is filled; when it cannot be emptied, or a file cannot be gathered,
// the kind fails (its failure message is shown) and nothing is packed, so that no file of an earlier run
// reaches the new archive. A staging folder that stays empty (a project without any file of the kind) is no
// data: nothing is packed and nothing written. A database is gathered as LiveDatabaseCopy.h copies it: under a read
// transaction, and checked. The old archive is removed before packing. An archive counts only when the archiver reports
// success: after a failure the kind's packing message is shown, an archive the archiver may have left is removed, and
// no volume is written. The project's names come from its checked data path (SiteNames.h).

#include "backupset/BackupKinds.h"
#include "backupset/KindOutcome.h"
#include "backupset/SiteNames.h"
#include "platform/ArchiverCall.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace krm {

class MessageBoxes;
class VolumeWriter;

// Which files beside a floor file are gathered with it.
enum class FloorCompanions {
    Dat, // name.dat only, under the archived name + ".dat"
    All, // every name.*, each under the archived name + its own extension: whatever the reset's wipe deletes
};

// Where the programs differ in gathering and packing.
struct CollectorOptions {
    QString handDrawnSwitches; // before the command a of the hand-drawn archive: "-n " or nothing
    QString floorPlanDrive; // "c:", or empty for the current drive: of the floor plan's staging folder and archive
    QString floorPlanSwitches;
    int lowestFloor = -9;
    FloorCompanions floorCompanions = FloorCompanions::Dat;
    bool floorDatabaseOptional = false; // false: a missing HEIMEN3D file fails the gathering
    bool floorPlanSetsCurrentFolder = false; // the staging folder becomes the current folder before packing

    // The backup program: floors -9 to 99 with their .dat files, staging and archive on drive C: whatever
    // the current drive, the switch -n for the hand-drawn and floor-plan archives.
    static CollectorOptions backupProgram();
    // The reset program: floors -9 to 99 with every companion name.* (all that its wipe deletes), staging
    // and archive on the current drive, no switches, HEIMEN3D only when it exists, the staging folder made
    // the current folder before packing.
    static CollectorOptions resetProgram();
};

class KindCollectors {
public:
    KindCollectors(VolumeWriter& writer, ArchiverCall archiver, MessageBoxes& boxes,
        CollectorOptions options = CollectorOptions::backupProgram());

    // Packs the hand-drawn folder, then writes its volumes unless the packing failed: the failure is then the
    // kind's, and no volume is written. A folder that holds no file (or is not there) is no data: nothing is
    // packed, written or shown.
    KindOutcome backUpHandDrawn(const SiteNames& names);

    // Gathers and packs the floor-plan files, then writes their volumes.
    KindOutcome Backup_HeimenData(const SiteNames& names) { return packMembers(BackupKind::FloorPlan, names); }
    // Gathers and packs the wooden databases, then writes their volumes.
    KindOutcome Backup_MokuzoData(const SiteNames& names) { return packMembers(BackupKind::Wooden, names); }

    // Where this program packs the floor plan (on c: in the backup program).
    QString floorPlanArchive() const;

private:
    enum class Packed { InPlace, NoArchive, Failed };
    // How one archived kind is gathered and packed by this program.
    struct Packing {
        QString drive; // of the staging folder and the archive; empty: the current drive
        QString switches;
        int lowestFloor = -9;
        std::optional<FloorCompanions> companions; // of the floor files; none for the other kinds
        bool databasesOptional = false;
        bool entersStaging = false;
    };

    // Pack_TegakiData: makes the archive's folder the current folder (it stays so), removes the old archive and
    // packs the hand-drawn folder into it. Success: the archive is in place (or the archiver made none: then
    // the volume writer finds no data). Failure: no archive is left; the archiver's failure shows
    // "LHA 圧縮エラー", the other failures show nothing.
    Status packHandDrawn(const SiteNames& names);

    Packing packingOf(BackupKind kind) const;
    // Gathers the files of an archived kind into its staging folder, packs them and writes its volumes.
    KindOutcome packMembers(BackupKind kind, const SiteNames& names);

    Packed pack(const QString& switches, const QString& archive, const QString& pattern, const QString& failureText);
    Status prepareStaging(const QString& root, const QString& folder);
    Status gather(const QString& from, const QString& to, bool required, bool database);
    // folderNames: the listing of the floor files' folder, read on first use and kept for the other floors.
    Status gatherCompanions(const QString& floorFile, const QString& stagedName, FloorCompanions companions,
        std::optional<QStringList>& folderNames);
    Status removeOldArchive(const QString& archive);
    KindOutcome gatheringFailed(BackupKind kind, const Status& status);

    VolumeWriter& m_writer;
    ArchiverCall m_archiver;
    MessageBoxes& m_boxes;
    CollectorOptions m_options;
};

} // namespace krm
