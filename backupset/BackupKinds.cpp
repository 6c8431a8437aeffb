#include "backupset/BackupKinds.h"

#include "office/OfficePaths.h"

// The layout of a backup set on its drive (the writers and the reader alike):
//
//   drive\krmback\                       one folder for all sets
//   drive\krmback\GENBA001\              the set of one project (the site folder name of its data path)
//       kojfile.dat                      byte copy of the project record file \KRM\DATA\KOJFILE.DAT
//       kbackup.inf                      per kind: information file (three lines: title, count, text)
//       kbackup.001, kbackup.002, ...    per kind: the source cut into volumes, joined in name order
//
// The kinds, with the files of project GENBA001.MDB (site folder GENBA001, site number 001, site suffix
// 001.MDB, takeoff name Hiroi001.MDB):
//
//   kind         stem       project's files                              travels as
//   processing   kbackup    \krm\data\GENBA001.MDB                        the database (joined: kbackup.mdb)
//   takeoff      Hbackup    \krm\data\Hiroi001.MDB                        the database (joined: Hbackup.mdb)
//   hand-drawn   KBbackup   every file of \KRM\DATA\GENBA001\             \krm\data\genbabmp.lzh
//   floor plan   Heibackup  \HEIMEN\data\HEIMEN2DataFile001<floor>[.dat]  \krmlha\heimen.lzh, staged in
//                           (floors -9 to 99), \HEIMEN\data\HEIMEN3D001.MDB  \krmlha\heimen\ without the number
//   wooden       Mokbackup  \KRM\Mokuzo\MokuzoData001.MDB, MokuzoKoji001.MDB  \krmlha\Mokuzo.lzh, staged in
//                                                                          \krmlha\Mokuzo\ without the number

namespace krm {
namespace {

const QString TailWithHardDisk = QStringLiteral("番目のメディアを入れて下さい（ハードディスクならそのままＯＫ）");
const QString Tail = QStringLiteral("番目のメディアを入れて下さい");

const std::array<BackupKindInfo, 5>& table()
{
    static const std::array<BackupKindInfo, 5> kinds { {
        {
            .kind = BackupKind::Processing,
            .stem = QStringLiteral("kbackup"),
            .title = QStringLiteral("kakoubackup Information File"),
            .promptWord = QStringLiteral("加工帳データ "),
            .mediumPromptTail = TailWithHardDisk,
            .successText = QStringLiteral("加工帳のバックアップできました。"),
            .noDataText = QStringLiteral("加工帳のデータがありませんでした。"),
            .restoreName = QStringLiteral("加工帳データ"),
            .restoreNoDataText = QStringLiteral("加工帳データはありません！！！"),
            .restoreLeadIn = QStringLiteral("加工帳データを [ "),
            .argument = KindArgument::DataPath,
            .projectDatabase = QStringLiteral("\\krm\\data\\{dataPath}"),
            .requiredTables = { QStringLiteral("加工テーブル") },
            .sourceRequired = true,
            .carrier = QStringLiteral("\\krm\\data\\kbackup.mdb"),
        },
        {
            .kind = BackupKind::Takeoff,
            .stem = QStringLiteral("Hbackup"),
            .title = QStringLiteral("hiroibackup Information File"),
            .promptWord = QStringLiteral("ひろいデータ "),
            .mediumPromptTail = Tail,
            .successText = QStringLiteral("ひろいデータのバックアップできました。"),
            .noDataText = QStringLiteral("ひろいデータはありませんでした！！！"),
            .restoreName = QStringLiteral("ひろいデータ"),
            .restoreNoDataText = QStringLiteral("ひろいデータはありません！！"),
            .restoreLeadIn = QStringLiteral("のひろいデータを [ "),
            .argument = KindArgument::TakeoffName,
            .projectDatabase = QStringLiteral("\\krm\\data\\{takeoff}"),
            .requiredTables = { QStringLiteral("登録名") },
            .carrier = QStringLiteral("\\krm\\data\\Hbackup.mdb"),
        },
        {
            .kind = BackupKind::HandDrawn,
            .stem = QStringLiteral("KBbackup"),
            .title = QStringLiteral("TEGAKIKAKOU Information File"),
            .promptWord = QStringLiteral("手書き加工帳データ "),
            .mediumPromptTail = TailWithHardDisk,
            .successText = QStringLiteral("手書き加工帳のバックアップできました。"),
            .noDataText = QStringLiteral("手書き加工帳のデータがありませんでした。"),
            .packingErrorText = QStringLiteral("LHA 圧縮エラー"),
            .restoreName = QStringLiteral("手書き加工帳形状データ"),
            .restoreNoDataText = QStringLiteral("手書き加工帳データはありません！！"),
            .restoreLeadIn = QStringLiteral("手書き加工帳形状データを [ "),
            .argument = KindArgument::DataPath,
            .projectFolder = dataFile(QStringLiteral("{folder}")),
            .presencePattern = QStringLiteral("*.bmp"),
            .archived = true,
            .carrier = QStringLiteral("\\krm\\data\\genbabmp.lzh"),
            // Hidden beside the archive, so the extraction's own command line still finds the archive.
            .staging = dataFile(QStringLiteral(".genbabmp")),
            .packedFiles = QStringLiteral("\\krm\\data\\{folder}\\*.*"),
            .extractCommand = QStringLiteral(" -n e ..\\genbabmp.lzh"),
        },
        {
            .kind = BackupKind::FloorPlan,
            .stem = QStringLiteral("Heibackup"),
            .title = QStringLiteral("heimenbackup Information File"),
            .promptWord = QStringLiteral("伏図データ "),
            .mediumPromptTail = Tail,
            .successText = QStringLiteral("伏図データのバックアップできました。"),
            .noDataText = QStringLiteral("伏図データはありませんでした！！！"),
            .packingErrorText = QStringLiteral("★☆　伏図データ 圧縮エラー　伏図データはバックアップされていません！！　☆★"),
            .restoreName = QStringLiteral("伏図データ"),
            .restoreNoDataText = QStringLiteral("伏図データはありません！！"),
            .restoreLeadIn = QStringLiteral("の伏図データを [ "),
            .argument = KindArgument::SiteSuffix,
            .members = {
                { .projectPath = QStringLiteral("\\HEIMEN\\data\\HEIMEN2DataFile{number}{floor}"),
                    .archivedName = QStringLiteral("HEIMEN2DataFile{floor}"),
                    .perFloor = true },
                { .projectPath = QStringLiteral("\\HEIMEN\\data\\HEIMEN3D{suffix}"),
                    .archivedName = QStringLiteral("HEIMEN3D"),
                    .database = true,
                    .marksPresence = true,
                    .requiredInBackup = true },
            },
            .archived = true,
            .carrier = QStringLiteral("\\krmlha\\heimen.lzh"),
            .staging = QStringLiteral("\\krmlha\\heimen"),
            .extractCommand = QStringLiteral(" e ..\\heimen.lzh"),
        },
        {
            .kind = BackupKind::Wooden,
            .stem = QStringLiteral("Mokbackup"),
            .title = QStringLiteral("Mokmenbackup Information File"),
            .promptWord = QStringLiteral("木造データ "),
            .mediumPromptTail = Tail,
            .packingErrorText = QStringLiteral("★☆　木造データ 圧縮エラー　木造データはバックアップされていません！！　☆★"),
            .restoreName = QStringLiteral("木造データ"),
            .restoreNoDataText = QStringLiteral("木造データはありません！！"),
            .restoreLeadIn = QStringLiteral("の木造データを [ "),
            .argument = KindArgument::SiteSuffix,
            .members = {
                { .projectPath = QStringLiteral("\\KRM\\Mokuzo\\MokuzoData{suffix}"),
                    .archivedName = QStringLiteral("MokuzoData"),
                    .database = true },
                { .projectPath = QStringLiteral("\\KRM\\Mokuzo\\MokuzoKoji{suffix}"),
                    .archivedName = QStringLiteral("MokuzoKoji"),
                    .database = true,
                    .renumbered = true,
                    .marksPresence = true },
            },
            .archived = true,
            .carrier = QStringLiteral("\\krmlha\\Mokuzo.lzh"),
            .staging = QStringLiteral("\\krmlha\\Mokuzo"),
            .extractCommand = QStringLiteral(" e ..\\mokuzo.lzh"),
            .packsFromStaging = true,
        },
    } };
    return kinds;
}

} // namespace

const BackupKindInfo& backupKindInfo(BackupKind kind)
{
    return table().at(static_cast<std::size_t>(kind));
}

const std::array<BackupKind, 5>& allBackupKinds()
{
    static const std::array<BackupKind, 5> kinds { BackupKind::Processing, BackupKind::Takeoff, BackupKind::HandDrawn,
        BackupKind::FloorPlan, BackupKind::Wooden };
    return kinds;
}

QString kindFailureMessage(BackupKind kind, const QString& reason)
{
    const QString name = backupKindInfo(kind).promptWord.trimmed();
    return QStringLiteral("★☆　%1 エラー　%1はバックアップされていません！！　☆★\r%2").arg(name, reason);
}

namespace setnames {

QString backupRoot()
{
    return QStringLiteral("krmback");
}

QString projectRecordPath()
{
    return dataFile(QStringLiteral("KOJFILE.DAT"));
}

QString projectRecordCopy()
{
    return QStringLiteral("kojfile.dat");
}

QString informationFileName(const QString& stem)
{
    return stem + QStringLiteral(".inf");
}

} // namespace setnames

} // namespace krm
