#include "backupset/KindCollectors.h"

#include "backupset/KindFiles.h"
#include "backupset/VolumeWriter.h"
#include "office/LiveDatabaseCopy.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

namespace krm {
namespace {

// A file that is there, readable or not: one that cannot be read fails its copy instead of being passed over.
bool isPresent(const QString& winPath)
{
    return winfs::fileLength(winPath).ok();
}

} // namespace

CollectorOptions CollectorOptions::backupProgram()
{
    CollectorOptions options;
    options.handDrawnSwitches = QStringLiteral("-n ");
    options.floorPlanDrive = QStringLiteral("c:");
    options.floorPlanSwitches = QStringLiteral("-n ");
    options.lowestFloor = LowestFloor;
    options.floorCompanions = FloorCompanions::Dat;
    options.floorDatabaseOptional = false;
    options.floorPlanSetsCurrentFolder = false;
    return options;
}

CollectorOptions CollectorOptions::resetProgram()
{
    CollectorOptions options;
    options.lowestFloor = LowestFloor;
    options.floorCompanions = FloorCompanions::All;
    options.floorDatabaseOptional = true;
    options.floorPlanSetsCurrentFolder = true;
    return options;
}

KindCollectors::KindCollectors(
    VolumeWriter& writer, ArchiverCall archiver, MessageBoxes& boxes, CollectorOptions options)
    : m_writer(writer)
    , m_archiver(std::move(archiver))
    , m_boxes(boxes)
    , m_options(std::move(options))
{
}

QString KindCollectors::floorPlanArchive() const
{
    return carrierFile(BackupKind::FloorPlan, m_options.floorPlanDrive);
}

KindCollectors::Packing KindCollectors::packingOf(BackupKind kind) const
{
    const BackupKindInfo& info = backupKindInfo(kind);
    Packing packing;
    packing.entersStaging = info.packsFromStaging;
    // The program's variants apply to the floor plan; the wooden data is packed alike by every program.
    if (kind == BackupKind::FloorPlan) {
        packing.drive = m_options.floorPlanDrive;
        packing.switches = m_options.floorPlanSwitches;
        packing.lowestFloor = m_options.lowestFloor;
        packing.companions = m_options.floorCompanions;
        packing.databasesOptional = m_options.floorDatabaseOptional;
        packing.entersStaging = packing.entersStaging || m_options.floorPlanSetsCurrentFolder;
    }
    return packing;
}

KindCollectors::Packed KindCollectors::pack(
    const QString& switches, const QString& archive, const QString& pattern, const QString& failureText)
{
    const QString commandLine
        = QStringLiteral(" ") + switches + QStringLiteral("a ") + archive + QLatin1Char(' ') + pattern;
    if (m_archiver(commandLine))
        return isPresent(archive) ? Packed::InPlace : Packed::NoArchive;
    // Nothing of a failed packing may be cut into volumes.
    if (isPresent(archive))
        (void)winfs::removeFile(archive); // a leftover is never cut into volumes: the kind has failed anyway
    m_boxes.inform(failureText);
    return Packed::Failed;
}

Status KindCollectors::prepareStaging(const QString& root, const QString& folder)
{
    (void)winfs::ensureFolder(root); // a root that cannot be made fails the staging folder below
    (void)winfs::ensureFolder(folder); // a folder that is not there fails its emptying
    // Files of an earlier run must not reach the new archive: a folder that cannot be emptied stops the kind.
    const auto removed = winfs::removeMatching(winpath::append(folder, QStringLiteral("*.*")));
    return removed.status();
}

Status KindCollectors::gather(const QString& from, const QString& to, bool required, bool database)
{
    if (!isPresent(from))
        return required ? Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(from))
                        : Status::success();
    // A database that another program may be writing is copied so that no commit tears it.
    return database ? copyLiveDatabase(from, to) : winfs::copyFile(from, to);
}

Status KindCollectors::gatherCompanions(const QString& floorFile, const QString& stagedName, FloorCompanions companions,
    std::optional<QStringList>& folderNames)
{
    if (companions == FloorCompanions::Dat)
        return gather(floorFile + FloorCompanion, stagedName + FloorCompanion, false, false);
    const QString folder = winpath::parent(floorFile);
    // The floor files' folder holds every project's: it is listed once for all floors.
    if (!folderNames) {
        auto listed = winfs::list(winpath::append(folder, QStringLiteral("*.*")));
        if (!listed)
            return listed.status();
        folderNames = std::move(*listed);
    }
    const QString prefix = winpath::fileName(floorFile) + QLatin1Char('.');
    for (const QString& name : *folderNames) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString extension = name.mid(prefix.size() - 1);
        if (Status copied = gather(winpath::append(folder, name), stagedName + extension, false, false); !copied)
            return copied;
    }
    return Status::success();
}

Status KindCollectors::removeOldArchive(const QString& archive)
{
    return isPresent(archive) ? winfs::removeFile(archive) : Status::success();
}

KindOutcome KindCollectors::gatheringFailed(BackupKind kind, const Status& status)
{
    m_boxes.inform(kindFailureMessage(kind, status.message()));
    return KindOutcome::failed(status.message());
}

Status KindCollectors::packHandDrawn(const SiteNames& names)
{
    const BackupKind kind = BackupKind::HandDrawn;
    const BackupKindInfo& info = backupKindInfo(kind);
    Status status = Drives::instance().setCurrentFolder(carrierFolder(kind));
    if (status)
        status = removeOldArchive(carrierFile(kind));
    if (!status)
        return status;
    const QString pattern = packedFiles(kind, names);
    if (pack(m_options.handDrawnSwitches, carrierFile(kind), pattern, info.packingErrorText) == Packed::Failed)
        return Status::failure(info.packingErrorText);
    return Status::success();
}

KindOutcome KindCollectors::backUpHandDrawn(const SiteNames& names)
{
    // A folder without a file has nothing to pack: the archiver would make no archive of it.
    const auto files = winfs::list(winpath::append(projectFolder(BackupKind::HandDrawn, names), QStringLiteral("*.*")));
    if (!files)
        return KindOutcome::failed(files.status().message());
    if (files->isEmpty())
        return KindOutcome::noData();
    const Status packed = packHandDrawn(names);
    return packed ? m_writer.Write_TegakiVolumes(names) : KindOutcome::failed(packed.message());
}

KindOutcome KindCollectors::packMembers(BackupKind kind, const SiteNames& names)
{
    const BackupKindInfo& info = backupKindInfo(kind);
    const Packing packing = packingOf(kind);
    const QString staging = stagingFolder(kind, packing.drive);
    Status status = prepareStaging(stagingRoot(kind, packing.drive), staging);
    std::optional<QStringList> floorFolderNames;
    for (const KindFile& file : kindFiles(kind, names, packing.lowestFloor)) {
        if (!status)
            break;
        const bool required = file.member->requiredInBackup && !packing.databasesOptional;
        status = gather(file.projectPath, winpath::append(staging, file.archivedName), required, file.member->database);
        if (status && file.member->perFloor && packing.companions)
            status = gatherCompanions(
                file.projectPath, winpath::append(staging, file.archivedName), *packing.companions, floorFolderNames);
    }
    if (status) {
        const auto staged = winfs::list(winpath::append(staging, QStringLiteral("*.*")));
        if (!staged)
            status = staged.status();
        else if (staged->isEmpty())
            return KindOutcome::noData(); // nothing of the kind to pack
    }
    if (status && packing.entersStaging)
        status = Drives::instance().setCurrentFolder(staging);
    const QString archive = carrierFile(kind, packing.drive);
    if (status)
        status = removeOldArchive(archive);
    if (!status)
        return gatheringFailed(kind, status);

    if (pack(packing.switches, archive, packedFiles(kind, names, packing.drive), info.packingErrorText)
        == Packed::Failed)
        return KindOutcome::failed(info.packingErrorText);
    return m_writer.writeKind(kind, names, archive);
}

} // namespace krm
