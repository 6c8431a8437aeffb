#include "backupset/KindCollectors.h"

#include "backupset/SiteNames.h"
#include "backupset/VolumeWriter.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

namespace krm {
namespace {

const QString kHandDrawnPackingError = QStringLiteral("LHA 圧縮エラー");
const QString kFloorPlanPackingError
    = QStringLiteral("★☆　伏図データ 圧縮エラー　伏図データはバックアップされていません！！　☆★");
const QString kWoodenPackingError
    = QStringLiteral("★☆　木造データ 圧縮エラー　木造データはバックアップされていません！！　☆★");

// A file that is there, readable or not: one that cannot be read fails its copy instead of being passed over.
bool isPresent(const QString& winPath)
{
    return winfs::fileLength(winPath).ok();
}

// The floor text: -9 to -1 as they are, 0 to 99 in two digits.
QString floorText(int floor)
{
    return floor < 0 ? QString::number(floor) : QStringLiteral("%1").arg(floor, 2, 10, QLatin1Char('0'));
}

// The site suffix goes into file names: it must not steer them elsewhere.
bool isAcceptableSuffix(const QString& siteSuffix)
{
    return winpath::isValidName(QStringLiteral("x") + siteSuffix);
}

} // namespace

CollectorOptions CollectorOptions::backupProgram()
{
    CollectorOptions options;
    options.handDrawnSwitches = QStringLiteral("-n ");
    options.floorPlanDrive = QStringLiteral("c:");
    options.floorPlanSwitches = QStringLiteral("-n ");
    options.lowestFloor = -9;
    options.gathersFloorDatFiles = true;
    options.floorDatabaseOptional = false;
    options.floorPlanSetsCurrentFolder = false;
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
    return m_options.floorPlanDrive + QStringLiteral("\\krmlha\\heimen.lzh");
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
        winfs::removeFile(archive);
    m_boxes.inform(failureText);
    return Packed::Failed;
}

Status KindCollectors::prepareStaging(const QString& root, const QString& folder)
{
    winfs::ensureFolder(root);
    winfs::ensureFolder(folder);
    // Files of an earlier run must not reach the new archive: a folder that cannot be emptied stops the kind.
    const auto removed = winfs::removeMatching(winpath::append(folder, QStringLiteral("*.*")));
    return removed.status();
}

Status KindCollectors::gather(const QString& from, const QString& to, bool required)
{
    if (!isPresent(from))
        return required ? Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(from))
                        : Status::success();
    return winfs::copyFile(from, to);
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

Status KindCollectors::Pack_TegakiData(const QString& dataPath)
{
    if (!isAcceptableDataPath(dataPath))
        return Status::failure(refusedDataPathMessage(dataPath));
    const QString dataFolder = QStringLiteral("\\krm\\data");
    Status status = Drives::instance().setCurrentFolder(dataFolder);
    if (status)
        status = removeOldArchive(handDrawnArchive());
    if (!status)
        return status;
    const QString pattern = QStringLiteral("\\krm\\data\\%1\\*.*").arg(SiteNames::of(dataPath).siteFolderName);
    if (pack(m_options.handDrawnSwitches, handDrawnArchive(), pattern, kHandDrawnPackingError) == Packed::Failed)
        return Status::failure(kHandDrawnPackingError);
    return Status::success();
}

KindOutcome KindCollectors::Pack_HeimenData(const QString& dataPath, const QString& siteSuffix)
{
    if (!isAcceptableDataPath(dataPath))
        return KindOutcome::failed(refusedDataPathMessage(dataPath));
    if (!isAcceptableSuffix(siteSuffix))
        return KindOutcome::failed(refusedDataPathMessage(siteSuffix));
    const QString drive = m_options.floorPlanDrive;
    const QString staging = drive + QStringLiteral("\\krmlha\\heimen");
    Status status = prepareStaging(drive + QStringLiteral("\\KrmLha"), drive + QStringLiteral("\\KrmLha\\Heimen"));
    const QString siteNumber = siteSuffix.left(3);
    const QString plans = QStringLiteral("\\HEIMEN\\data\\");
    for (int floor = m_options.lowestFloor; status && floor <= 99; ++floor) {
        const QString stagedName = QStringLiteral("HEIMEN2DataFile") + floorText(floor);
        const QString from = plans + QStringLiteral("HEIMEN2DataFile") + siteNumber + floorText(floor);
        status = gather(from, winpath::append(staging, stagedName), false);
        if (status && m_options.gathersFloorDatFiles)
            status = gather(
                from + QStringLiteral(".dat"), winpath::append(staging, stagedName + QStringLiteral(".dat")), false);
    }
    if (status)
        status = gather(plans + QStringLiteral("HEIMEN3D") + siteSuffix,
            winpath::append(staging, QStringLiteral("HEIMEN3D")), !m_options.floorDatabaseOptional);
    if (status && m_options.floorPlanSetsCurrentFolder)
        status = Drives::instance().setCurrentFolder(staging);
    const QString archive = floorPlanArchive();
    if (status)
        status = removeOldArchive(archive);
    if (!status)
        return gatheringFailed(BackupKind::FloorPlan, status);

    if (pack(m_options.floorPlanSwitches, archive, winpath::append(staging, QStringLiteral("*.*")),
            kFloorPlanPackingError)
        == Packed::Failed)
        return KindOutcome::failed(kFloorPlanPackingError);
    return m_writer.Write_HeimenVolumes(dataPath, archive);
}

KindOutcome KindCollectors::Pack_MokuzoData(const QString& dataPath, const QString& siteSuffix)
{
    if (!isAcceptableDataPath(dataPath))
        return KindOutcome::failed(refusedDataPathMessage(dataPath));
    if (!isAcceptableSuffix(siteSuffix))
        return KindOutcome::failed(refusedDataPathMessage(siteSuffix));
    const QString staging = QStringLiteral("\\krmlha\\Mokuzo");
    Status status = prepareStaging(QStringLiteral("\\KrmLha"), QStringLiteral("\\KrmLha\\Mokuzo"));
    const QString siteNumber = siteSuffix.left(3);
    for (const QString& name : { QStringLiteral("MokuzoData"), QStringLiteral("MokuzoKoji") }) {
        if (status)
            status = gather(QStringLiteral("\\Krm\\Mokuzo\\") + name + siteNumber + QStringLiteral(".mdb"),
                winpath::append(staging, name), false);
    }
    if (status)
        status = Drives::instance().setCurrentFolder(staging);
    if (status)
        status = removeOldArchive(woodenArchive());
    if (!status)
        return gatheringFailed(BackupKind::Wooden, status);

    if (pack(QString(), woodenArchive(), winpath::append(staging, QStringLiteral("*.*")), kWoodenPackingError)
        == Packed::Failed)
        return KindOutcome::failed(kWoodenPackingError);
    return m_writer.Write_MokuzoVolumes(dataPath, woodenArchive());
}

} // namespace krm
