#include "restore/RestorePlacing.h"

#include "backupset/DatabaseHandOver.h"
#include "backupset/SiteNames.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "db/Transaction.h"
#include "office/TextNumbers.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

namespace krm {
namespace {

const QString kExtractionError = QStringLiteral("LHA 解凍エラー");
const QString kDataFolder = QStringLiteral("\\KRM\\DATA");
const QString kHandDrawnStaging = QStringLiteral("\\KRM\\DATA\\.genbabmp");
const QString kFloorPlanRoot = QStringLiteral("\\krmlha");
const QString kFloorPlanStaging = QStringLiteral("\\krmlha\\heimen");
const QString kWoodenStaging = QStringLiteral("\\krmlha\\Mokuzo");
const QString kPlansFolder = QStringLiteral("\\HEIMEN\\data");
const QString kWoodenFolder = QStringLiteral("\\KRM\\Mokuzo");
const QString kFloorFile = QStringLiteral("HEIMEN2DataFile");
const QString kWoodenTable = QStringLiteral("木造基本");
const QString kWoodenNumber = QStringLiteral("工事番号");

// The floor label: -9 to -1 as they are, 0 to 99 in two digits.
QString floorLabel(int floor)
{
    return floor < 0 ? QString::number(floor) : QStringLiteral("%1").arg(floor, 2, 10, QLatin1Char('0'));
}

// A file that is there, readable or not.
bool isPresent(const QString& winPath)
{
    return winfs::fileLength(winPath).ok();
}

// The wooden value names its files by its last seven characters (a whole data path gives its site suffix).
QString woodenSuffix(const QString& value)
{
    return value.size() > 7 ? value.right(7) : value;
}

// A staging folder that is not empty would pass an earlier run's files off as the archive's.
Status emptyStaging(const QString& root, const QString& staging)
{
    winfs::ensureFolder(root);
    if (Status made = winfs::ensureFolder(staging); !made)
        return made;
    const auto removed = winfs::removeMatching(winpath::append(staging, QStringLiteral("*.*")));
    if (!removed)
        return removed.status();
    const auto left = winfs::list(winpath::append(staging, QStringLiteral("*.*")));
    if (!left)
        return left.status();
    if (!left->isEmpty())
        return Status::failure(QStringLiteral("%1: 作業フォルダを空にできません。").arg(staging));
    return Status::success();
}

} // namespace

RestorePlacing::RestorePlacing(MessageBoxes& boxes, ArchiverCall archiver, qint64 sourceNumber)
    : m_boxes(boxes)
    , m_archiver(std::move(archiver))
    , m_sourceNumber(sourceNumber)
{
}

QString RestorePlacing::joinedFile(BackupKind kind)
{
    switch (kind) {
    case BackupKind::Processing:
        return QStringLiteral("\\krm\\data\\kbackup.mdb");
    case BackupKind::Takeoff:
        return QStringLiteral("\\krm\\data\\Hbackup.mdb");
    case BackupKind::HandDrawn:
        return QStringLiteral("\\krm\\data\\genbabmp.lzh");
    case BackupKind::FloorPlan:
        return QStringLiteral("\\krmlha\\heimen.lzh");
    case BackupKind::Wooden:
        return QStringLiteral("\\krmlha\\mokuzo.lzh");
    }
    return {};
}

Status RestorePlacing::checkNames(BackupKind kind, const QString& dataPath, const QString& argument)
{
    if (!isAcceptableDataPath(dataPath))
        return Status::failure(refusedDataPathMessage(dataPath));
    return checkArgument(kind, argument);
}

Status RestorePlacing::checkArgument(BackupKind kind, const QString& argument)
{
    // The argument ends file names: with the prefix it is given, it must be one plain name.
    QString name;
    switch (kind) {
    case BackupKind::Processing:
    case BackupKind::HandDrawn:
        return Status::success();
    case BackupKind::Takeoff:
        name = argument;
        break;
    case BackupKind::FloorPlan:
        name = QStringLiteral("HEIMEN3D") + argument;
        break;
    case BackupKind::Wooden:
        name = QStringLiteral("MokuzoData") + woodenSuffix(argument);
        break;
    }
    return winpath::isValidName(name) ? Status::success() : Status::failure(refusedDataPathMessage(argument));
}

RestoreOutcome RestorePlacing::place(BackupKind kind, const QString& dataPath, const QString& argument)
{
    if (Status names = checkNames(kind, dataPath, argument); !names)
        return RestoreOutcome::failed(names.message());
    switch (kind) {
    case BackupKind::Processing:
        return placeDatabase(kind, dataPath);
    case BackupKind::Takeoff:
        return placeDatabase(kind, argument);
    case BackupKind::HandDrawn:
        return Extract_TegakiArchive(dataPath);
    case BackupKind::FloorPlan:
        return Place_HeimenFiles(argument);
    case BackupKind::Wooden:
        return Place_MokuzoData(argument);
    }
    return RestoreOutcome::failed(QString());
}

RestoreOutcome RestorePlacing::fail(BackupKind kind, const QString& reason)
{
    m_boxes.inform(restoreFailureMessage(kind, reason));
    return RestoreOutcome::failed(reason);
}

std::optional<RestoreOutcome> RestorePlacing::extractIntoStaging(
    BackupKind kind, const QString& root, const QString& staging, const QString& commandLine)
{
    if (Status emptied = emptyStaging(root, staging); !emptied)
        return fail(kind, emptied.message());
    // The archiver extracts into the current folder.
    if (Status entered = Drives::instance().setCurrentFolder(staging); !entered)
        return fail(kind, entered.message());
    if (!m_archiver(commandLine)) {
        m_boxes.inform(kExtractionError);
        return RestoreOutcome::failed(QStringLiteral("%1: %2").arg(joinedFile(kind), kExtractionError));
    }
    return std::nullopt;
}

RestoreOutcome RestorePlacing::placeDatabase(BackupKind kind, const QString& targetName)
{
    const Status names
        = kind == BackupKind::Processing ? checkNames(kind, targetName, {}) : checkArgument(kind, targetName);
    if (!names)
        return RestoreOutcome::failed(names.message());
    const QString joined = joinedFile(kind);
    const QString target = winpath::append(kDataFolder, targetName);
    if (Status good = checkDatabaseFile(joined); !good) {
        // What the volumes joined into is no usable database: nothing of it is kept.
        winfs::removeFile(joined);
        return fail(kind, good.message());
    }
    TargetDatabaseLock lock;
    if (Status held = lock.acquire(target); !held)
        return fail(kind, held.message());
    if (Status copied = winfs::copyFile(joined, target); !copied)
        return fail(kind, copied.message());
    lock.release();
    // The data is in place; a joined file that stays behind is replaced by the next restore.
    winfs::removeFile(joined);
    return RestoreOutcome::placed();
}

RestoreOutcome RestorePlacing::Extract_TegakiArchive(const QString& dataPath)
{
    const BackupKind kind = BackupKind::HandDrawn;
    if (Status names = checkNames(kind, dataPath, {}); !names)
        return RestoreOutcome::failed(names.message());
    const QString folder = winpath::append(kDataFolder, SiteNames::of(dataPath).siteFolderName);
    if (auto failed
        = extractIntoStaging(kind, kDataFolder, kHandDrawnStaging, QStringLiteral(" -n e ..\\genbabmp.lzh")))
        return *failed;
    const auto staged = winfs::list(winpath::append(kHandDrawnStaging, QStringLiteral("*.*")));
    if (!staged)
        return fail(kind, staged.message());
    if (Status made = winfs::ensureFolder(folder); !made)
        return fail(kind, made.message());
    const auto old = winfs::list(winpath::append(folder, QStringLiteral("*.*")));
    if (!old)
        return fail(kind, old.message());

    // Afterwards the folder holds exactly the archive's files.
    for (const QString& name : *staged) {
        if (Status copied = winfs::copyFile(winpath::append(kHandDrawnStaging, name), winpath::append(folder, name));
            !copied)
            return fail(kind, copied.message());
    }
    for (const QString& name : *old) {
        if (staged->contains(name, Qt::CaseInsensitive))
            continue;
        if (Status removed = winfs::removeFile(winpath::append(folder, name)); !removed)
            return fail(kind, removed.message());
    }
    winfs::removeMatching(winpath::append(kHandDrawnStaging, QStringLiteral("*.*")));
    Drives::instance().setCurrentFolder(folder);
    winfs::removeFolder(kHandDrawnStaging);
    return RestoreOutcome::placed();
}

RestoreOutcome RestorePlacing::Place_HeimenFiles(const QString& siteSuffix)
{
    const BackupKind kind = BackupKind::FloorPlan;
    if (Status names = checkArgument(kind, siteSuffix); !names)
        return RestoreOutcome::failed(names.message());
    if (auto failed = extractIntoStaging(kind, kFloorPlanRoot, kFloorPlanStaging, QStringLiteral(" e ..\\heimen.lzh")))
        return *failed;
    if (Status made = winfs::ensureFolder(kPlansFolder); !made)
        return fail(kind, made.message());

    const QString siteNumber = siteSuffix.left(3);
    const QString stagedDatabase = winpath::append(kFloorPlanStaging, QStringLiteral("HEIMEN3D"));
    const QString targetDatabase = winpath::append(kPlansFolder, QStringLiteral("HEIMEN3D") + siteSuffix);
    const bool hasDatabase = winfs::fileExists(stagedDatabase);
    TargetDatabaseLock lock;
    if (hasDatabase) {
        if (Status held = lock.acquire(targetDatabase); !held)
            return fail(kind, held.message());
    }

    // The floor files are replaced as a set: a floor the archive does not hold loses its old files.
    QStringList stale;
    for (int floor = -9; floor <= 99; ++floor) {
        for (const QString& extension : { QString(), QStringLiteral(".dat") }) {
            const QString staged = winpath::append(kFloorPlanStaging, kFloorFile + floorLabel(floor) + extension);
            const QString target
                = winpath::append(kPlansFolder, kFloorFile + siteNumber + floorLabel(floor) + extension);
            if (winfs::fileExists(staged)) {
                if (Status copied = winfs::copyFile(staged, target); !copied)
                    return fail(kind, copied.message());
            } else if (isPresent(target)) {
                stale << target;
            }
        }
    }
    // A set without the floor-plan database leaves the target's own in place.
    if (hasDatabase) {
        if (Status copied = winfs::copyFile(stagedDatabase, targetDatabase); !copied)
            return fail(kind, copied.message());
    }
    lock.release();
    for (const QString& target : stale) {
        if (Status removed = winfs::removeFile(target); !removed)
            return fail(kind, removed.message());
    }
    winfs::removeFile(joinedFile(kind));
    return RestoreOutcome::placed();
}

RestoreOutcome RestorePlacing::Place_MokuzoData(const QString& siteSuffix)
{
    const BackupKind kind = BackupKind::Wooden;
    if (Status names = checkArgument(kind, siteSuffix); !names)
        return RestoreOutcome::failed(names.message());
    const QString suffix = woodenSuffix(siteSuffix);
    if (auto failed = extractIntoStaging(kind, kFloorPlanRoot, kWoodenStaging, QStringLiteral(" e ..\\mokuzo.lzh")))
        return *failed;
    if (Status made = winfs::ensureFolder(kWoodenFolder); !made)
        return fail(kind, made.message());

    struct Placed {
        QString staged;
        QString target;
        TargetDatabaseLock lock;
    };
    Placed files[] = {
        { winpath::append(kWoodenStaging, QStringLiteral("MokuzoData")),
            winpath::append(kWoodenFolder, QStringLiteral("MokuzoData") + suffix), {} },
        { winpath::append(kWoodenStaging, QStringLiteral("MokuzoKoji")),
            winpath::append(kWoodenFolder, QStringLiteral("MokuzoKoji") + suffix), {} },
    };
    Placed& koji = files[1];
    // Renumbered on the staged copy before it is placed. A database that refuses (one without 木造基本) is
    // still placed as the archive brought it, and only the renumbering is reported.
    Status renumbered;
    if (winfs::fileExists(koji.staged))
        renumbered = renumberWoodenProject(koji.staged, leadingNumber(suffix.left(3)));
    // A file the archive lacks leaves the target's own in place.
    for (Placed& file : files) {
        if (!winfs::fileExists(file.staged))
            continue;
        if (Status held = file.lock.acquire(file.target); !held)
            return fail(kind, held.message());
    }
    for (Placed& file : files) {
        if (!winfs::fileExists(file.staged))
            continue;
        if (Status copied = winfs::copyFile(file.staged, file.target); !copied)
            return fail(kind, copied.message());
        file.lock.release();
    }
    winfs::removeFile(joinedFile(kind));
    if (!renumbered) {
        m_boxes.inform(
            QStringLiteral("木造データは戻しましたが、工事番号を書き換えられませんでした。\r") + renumbered.message());
        return RestoreOutcome::failed(renumbered.message());
    }
    return RestoreOutcome::placed();
}

Status RestorePlacing::renumberWoodenProject(const QString& stagedKoji, qint64 newNumber) const
{
    const auto host = winfs::hostPath(stagedKoji);
    if (!host)
        return host.status();
    const QString where = kWoodenNumber + QStringLiteral(" = ?");
    try {
        db::Database database = db::Database::open(*host);
        db::Transaction transaction(database);
        // The project's own wooden row, if any, gives way to the one that is brought in.
        if (m_sourceNumber != newNumber) {
            db::TableRows own = db::TableRows::read(database, kWoodenTable, where, { newNumber });
            if (!own.isEmpty())
                own.remove(0);
        }
        db::TableRows source = db::TableRows::read(database, kWoodenTable, where, { m_sourceNumber });
        if (!source.isEmpty()) {
            db::RowEditor row = source.edit(0);
            row.set(kWoodenNumber, newNumber);
            row.update();
        }
        transaction.commit();
        return Status::success();
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1: %2（%3）").arg(stagedKoji, error.description(), error.detail()));
    }
}

} // namespace krm
