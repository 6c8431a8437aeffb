#pragma once
// The collectors of the kinds that are not single files: the hand-drawn folder, the floor-plan files and the
// wooden databases are gathered (under names without the project's number) into one LHA archive each, which
// the volume writer then cuts into volumes.
//
//   hand-drawn   \KRM\DATA\GENBA001\*.*                        -> \krm\data\genbabmp.lzh (own names)
//   floor plan   \HEIMEN\data\HEIMEN2DataFile001<floor>[.dat]  -> staging heimen\HEIMEN2DataFile<floor>[.dat]
//                \HEIMEN\data\HEIMEN3D001.MDB                  -> staging heimen\HEIMEN3D   -> heimen.lzh
//   wooden       \Krm\Mokuzo\MokuzoData001.mdb, MokuzoKoji001.mdb -> \krmlha\Mokuzo\MokuzoData, MokuzoKoji
//                                                                  -> \krmlha\Mokuzo.lzh
//
// A staging folder is emptied before it is filled; when it cannot be emptied, or a file cannot be gathered,
// the kind fails (its failure message is shown) and nothing is packed, so that no file of an earlier run
// reaches the new archive. The old archive is removed before packing. An archive counts only when the
// archiver reports success: after a failure the kind's packing message is shown, an archive the archiver
// may have left is removed, and no volume is written. A data path that isAcceptableDataPath refuses fails at
// once, with nothing touched and nothing shown.

#include "platform/ArchiverCall.h"
#include "backupset/BackupKinds.h"
#include "backupset/KindOutcome.h"
#include "platform/Result.h"

#include <QString>

namespace krm {

class MessageBoxes;
class VolumeWriter;

// Where the programs differ in gathering and packing.
struct CollectorOptions {
    QString handDrawnSwitches; // before the command a of the hand-drawn archive: "-n " or nothing
    QString floorPlanDrive; // "c:", or empty for the current drive: \krmlha\heimen\ and \krmlha\heimen.lzh
    QString floorPlanSwitches;
    int lowestFloor = -9;
    bool gathersFloorDatFiles = true;
    bool floorDatabaseOptional = false; // false: a missing HEIMEN3D file fails the gathering
    bool floorPlanSetsCurrentFolder = false; // the staging folder becomes the current folder before packing

    // The backup program: floors -9 to 99 with their .dat files, staging and archive on drive C: whatever
    // the current drive, the switch -n for the hand-drawn and floor-plan archives.
    static CollectorOptions backupProgram();
};

class KindCollectors {
public:
    KindCollectors(VolumeWriter& writer, ArchiverCall archiver, MessageBoxes& boxes,
        CollectorOptions options = CollectorOptions::backupProgram());

    // Pack_TegakiData: makes \krm\data\ the current folder (it stays so), removes the old genbabmp.lzh and
    // packs the hand-drawn folder into it. Success: the archive is in place (or the archiver made none: then
    // Write_TegakiVolumes finds no data). Failure: no archive is left and Write_TegakiVolumes must not be
    // called; the archiver's failure shows "LHA 圧縮エラー", the other failures show nothing.
    Status Pack_TegakiData(const QString& dataPath);

    // Backup_HeimenData, Pack_HeimenData: gather and pack the floor-plan files, then Write_HeimenVolumes.
    KindOutcome Backup_HeimenData(const QString& dataPath, const QString& siteSuffix)
    {
        return Pack_HeimenData(dataPath, siteSuffix);
    }
    KindOutcome Pack_HeimenData(const QString& dataPath, const QString& siteSuffix);

    // Backup_MokuzoData, Pack_MokuzoData: gather and pack the wooden databases, then Write_MokuzoVolumes.
    KindOutcome Backup_MokuzoData(const QString& dataPath, const QString& siteSuffix)
    {
        return Pack_MokuzoData(dataPath, siteSuffix);
    }
    KindOutcome Pack_MokuzoData(const QString& dataPath, const QString& siteSuffix);

    static QString handDrawnArchive() { return QStringLiteral("\\krm\\data\\genbabmp.lzh"); }
    QString floorPlanArchive() const;
    static QString woodenArchive() { return QStringLiteral("\\krmlha\\Mokuzo.lzh"); }

private:
    enum class Packed { InPlace, NoArchive, Failed };

    Packed pack(const QString& switches, const QString& archive, const QString& pattern, const QString& failureText);
    Status prepareStaging(const QString& root, const QString& folder);
    Status gather(const QString& from, const QString& to, bool required);
    Status removeOldArchive(const QString& archive);
    KindOutcome gatheringFailed(BackupKind kind, const Status& status);

    VolumeWriter& m_writer;
    ArchiverCall m_archiver;
    MessageBoxes& m_boxes;
    CollectorOptions m_options;
};

} // namespace krm
