#include "restore/RestorePlacing.h"

#include "backupset/DatabaseHandOver.h"
#include "backupset/KindFiles.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/TableRows.h"
#include "db/Transaction.h"
#include "lha/Unlha.h"
#include "office/OfficePaths.h"
#include "office/TargetDatabaseLock.h"
#include "office/TextNumbers.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "platform/WorkNames.h"

#include <deque>
#include <utility>
#include <vector>

namespace krm::restore {
namespace {

const QString ExtractionError = QStringLiteral("LHA 解凍エラー");
const QString WoodenTable = QStringLiteral("木造基本");
const QString WoodenNumber = QStringLiteral("工事番号");

// A file that is there, readable or not.
bool isPresent(const QString& winPath)
{
    return winfs::fileLength(winPath).ok();
}

// A staging folder that is not empty would pass an earlier run's files off as the archive's.
Status emptyStaging(const QString& root, const QString& staging)
{
    (void)winfs::ensureFolder(root); // a root that cannot be made fails its staging folder next
    if (Status made = winfs::ensureFolder(staging); !made)
        return made;
    const QString everything = winpath::append(staging, QStringLiteral("*.*"));
    const auto removed = winfs::removeMatching(everything, winfs::Hidden::Listed);
    if (!removed)
        return removed.status();
    const auto left = winfs::list(everything, winfs::Entries::Files, winfs::Hidden::Listed);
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
    return carrierFile(kind);
}

RestoreOutcome RestorePlacing::place(BackupKind kind, const SiteNames& names)
{
    const BackupKindInfo& info = backupKindInfo(kind);
    if (!info.archived)
        return placeDatabase(kind, names);
    if (!info.members.empty())
        return placeMembers(kind, names);
    return Extract_TegakiArchive(names);
}

RestoreOutcome RestorePlacing::fail(BackupKind kind, const QString& reason)
{
    m_boxes.inform(restoreFailureMessage(kind, reason));
    return RestoreOutcome::failed(reason);
}

std::optional<RestoreOutcome> RestorePlacing::extractIntoStaging(BackupKind kind)
{
    const QString staging = stagingFolder(kind);
    if (Status emptied = emptyStaging(stagingRoot(kind), staging); !emptied)
        return fail(kind, emptied.message());
    // The archiver extracts into the current folder; the archive lies beside the staging folder.
    if (Status entered = Drives::instance().setCurrentFolder(staging); !entered)
        return fail(kind, entered.message());
    if (!m_archiver(backupKindInfo(kind).extractCommand)) {
        // The extractor's reason on a second line: the member and why.
        const QString why = lha::takeUnlhaFailure();
        m_boxes.inform(why.isEmpty() ? ExtractionError : ExtractionError + QLatin1Char('\r') + why);
        return RestoreOutcome::failed(QStringLiteral("%1: %2").arg(joinedFile(kind), ExtractionError));
    }
    return std::nullopt;
}

RestoreOutcome RestorePlacing::placeDatabase(BackupKind kind, const SiteNames& names)
{
    const QString joined = joinedFile(kind);
    const QString target = winpath::append(dataFolder(), winpath::fileName(projectDatabase(kind, names)));
    if (Status good = checkDatabaseFile(joined, backupKindInfo(kind).requiredTables); !good) {
        // What the volumes joined into is no usable database: nothing of it is kept.
        (void)winfs::removeFile(joined); // gone or not, it is never placed
        return fail(kind, good.message());
    }
    // A joined database that cannot be placed is not left in the data folder: the next restore joins it again.
    const auto refuse = [&](const Status& failure) {
        (void)winfs::removeFile(joined);
        return fail(kind, failure.message());
    };
    TargetDatabaseLock lock;
    if (Status held = lock.acquire(target, QStringLiteral("リストア")); !held)
        return refuse(held);
    if (Status cleared = lock.removeStrayJournal(target); !cleared)
        return refuse(cleared);
    if (Status copied = winfs::copyFile(joined, target); !copied)
        return refuse(copied);
    lock.release();
    const auto digest = placedDigest(target);
    // The data is in place; a joined file that stays behind is replaced by the next restore.
    (void)winfs::removeFile(joined); // the next restore replaces one that stays
    return RestoreOutcome::placed(digest.valueOr(QByteArray()));
}

RestoreOutcome RestorePlacing::Extract_TegakiArchive(const SiteNames& names)
{
    const BackupKind kind = BackupKind::HandDrawn;
    const QString folder = projectFolder(kind, names);
    const QString staging = stagingFolder(kind);
    if (auto failed = extractIntoStaging(kind))
        return *failed;
    // Names with a leading point are drawings too.
    const auto staged
        = winfs::list(winpath::append(staging, QStringLiteral("*.*")), winfs::Entries::Files, winfs::Hidden::Listed);
    if (!staged)
        return fail(kind, staged.message());
    if (Status made = winfs::ensureFolder(folder); !made)
        return fail(kind, made.message());
    auto old
        = winfs::list(winpath::append(folder, QStringLiteral("*.*")), winfs::Entries::Files, winfs::Hidden::Listed);
    if (!old)
        return fail(kind, old.message());
    old->removeIf([](const QString& name) { return worknames::isWorkName(name); });

    // Afterwards the folder holds exactly the archive's files.
    for (const QString& name : *staged) {
        if (Status copied = winfs::copyFile(winpath::append(staging, name), winpath::append(folder, name)); !copied)
            return fail(kind, copied.message());
    }
    for (const QString& name : *old) {
        if (staged->contains(name, Qt::CaseInsensitive))
            continue;
        if (Status removed = winfs::removeFile(winpath::append(folder, name)); !removed)
            return fail(kind, removed.message());
    }
    // The staging folder goes; what cannot be removed of it is emptied at the next restore.
    (void)winfs::removeMatching(winpath::append(staging, QStringLiteral("*.*")), winfs::Hidden::Listed);
    (void)Drives::instance().setCurrentFolder(folder); // the program's own; the next kind sets its own
    (void)winfs::removeFolder(staging);
    return RestoreOutcome::placed();
}

RestoreOutcome RestorePlacing::placeMembers(BackupKind kind, const SiteNames& names)
{
    if (auto failed = extractIntoStaging(kind))
        return *failed;
    const QString staging = stagingFolder(kind);
    // What the archive brought, read once for every floor's companions.
    const auto stagedFiles = winfs::list(winpath::append(staging, QStringLiteral("*.*")));
    if (!stagedFiles)
        return fail(kind, stagedFiles.message());

    struct Placed {
        QString staged;
        QString target;
        const KindMember* member = nullptr;
        TargetDatabaseLock lock;
    };
    std::deque<Placed> databases; // one by one: a database the archive lacks leaves the target's own
    std::vector<std::pair<QString, QString>> floorFiles; // as a set: a floor the archive lacks loses its files
    QStringList stale;
    QStringList folders;
    for (const KindFile& file : kindFiles(kind, names)) {
        const QString folder = winpath::parent(file.projectPath);
        if (!folders.contains(folder)) {
            if (Status made = winfs::ensureFolder(folder); !made)
                return fail(kind, made.message());
            folders << folder;
        }
        const QString staged = winpath::append(staging, file.archivedName);
        if (!file.member->perFloor) {
            if (winfs::fileExists(staged)) {
                Placed& database = databases.emplace_back();
                database.staged = staged;
                database.target = file.projectPath;
                database.member = file.member;
            }
            continue;
        }
        // The bare file and its .dat always; any other companion the archive brings (the reset's sets carry
        // every name.*) is placed too.
        QStringList companions { QString(), FloorCompanion };
        for (const QString& name : *stagedFiles) {
            if (!name.startsWith(file.archivedName + QLatin1Char('.'), Qt::CaseInsensitive))
                continue;
            const QString extension = name.mid(file.archivedName.size());
            if (!companions.contains(extension, Qt::CaseInsensitive))
                companions << extension;
        }
        for (const QString& companion : companions) {
            const QString target = file.projectPath + companion;
            if (winfs::fileExists(staged + companion))
                floorFiles.emplace_back(staged + companion, target);
            else if (isPresent(target))
                stale << target;
        }
    }

    // Each database of the archive must be one before anything of the target is touched.
    for (const Placed& database : databases) {
        if (Status good = checkDatabaseFile(database.staged); !good)
            return fail(kind, good.message());
    }
    // The wooden project database is renumbered on its staged copy before it is placed. One that refuses (one
    // without 木造基本) is still placed as the archive brought it, and only the renumbering is reported.
    Status renumbered;
    for (Placed& database : databases) {
        if (database.member->renumbered)
            renumbered = renumberWoodenProject(database.staged, leadingNumber(names.siteNumber()));
    }
    for (Placed& database : databases) {
        if (Status held = database.lock.acquire(database.target, QStringLiteral("リストア")); !held)
            return fail(kind, held.message());
        if (Status cleared = database.lock.removeStrayJournal(database.target); !cleared)
            return fail(kind, cleared.message());
    }
    for (const auto& [staged, target] : floorFiles) {
        if (Status copied = winfs::copyFile(staged, target); !copied)
            return fail(kind, copied.message());
    }
    for (Placed& database : databases) {
        if (Status copied = winfs::copyFile(database.staged, database.target); !copied)
            return fail(kind, copied.message());
        database.lock.release();
    }
    for (const QString& target : stale) {
        if (Status removed = winfs::removeFile(target); !removed)
            return fail(kind, removed.message());
    }
    // The data is in place; an archive that stays behind is replaced by the next restore.
    (void)winfs::removeFile(joinedFile(kind));
    // Every file is in place: the kind is restored, and only the renumbering is reported.
    if (!renumbered)
        m_boxes.inform(
            QStringLiteral("木造データは戻しましたが、工事番号を書き換えられませんでした。\r") + renumbered.message());
    return RestoreOutcome::placed();
}

Status RestorePlacing::renumberWoodenProject(const QString& stagedKoji, qint64 newNumber) const
{
    const auto host = winfs::hostPath(stagedKoji);
    if (!host)
        return host.status();
    const QString where = WoodenNumber + QStringLiteral(" = ?");
    try {
        db::Database database = db::Database::open(*host);
        db::Transaction transaction(database);
        // The project's own wooden row, if any, gives way to the one that is brought in.
        if (m_sourceNumber != newNumber) {
            db::TableRows own = db::TableRows::read(database, WoodenTable, where, { newNumber });
            if (!own.isEmpty())
                own.remove(0);
        }
        db::TableRows source = db::TableRows::read(database, WoodenTable, where, { m_sourceNumber });
        if (!source.isEmpty()) {
            db::RowEditor row = source.edit(0);
            row.set(WoodenNumber, newNumber);
            row.update();
        }
        transaction.commit();
        return Status::success();
    } catch (const db::DbError& error) {
        return Status::failure(QStringLiteral("%1: %2").arg(stagedKoji, error.text()));
    }
}

} // namespace krm::restore
