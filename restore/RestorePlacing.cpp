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

#include <QSet>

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
    const RestoreOutcome result = stage(kind, names);
    return result.state == RestoreOutcome::State::Staged ? placeStaged(kind) : result;
}

RestoreOutcome RestorePlacing::stage(BackupKind kind, const SiteNames& names)
{
    m_staged.erase(kind);
    const BackupKindInfo& info = backupKindInfo(kind);
    if (!info.archived)
        return stageDatabase(kind, names);
    if (!info.members.empty())
        return stageMembers(kind, names);
    return stageHandDrawn(names);
}

QString RestorePlacing::stagedDatabase(BackupKind kind) const
{
    if (backupKindInfo(kind).archived || !m_staged.contains(kind))
        return QString();
    return joinedFile(kind);
}

RestoreOutcome RestorePlacing::staged(BackupKind kind, Plan plan)
{
    m_staged[kind] = std::move(plan);
    return RestoreOutcome::staged();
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
    return place(kind, names);
}

RestoreOutcome RestorePlacing::Extract_TegakiArchive(const SiteNames& names)
{
    return place(BackupKind::HandDrawn, names);
}

RestoreOutcome RestorePlacing::stageDatabase(BackupKind kind, const SiteNames& names)
{
    const QString joined = joinedFile(kind);
    const QString target = winpath::append(dataFolder(), winpath::fileName(projectDatabase(kind, names)));
    // The joined file was just written whole: a journal or write-ahead log beside it is one a killed stamp of an
    // earlier restore left, and would be applied to the new file, rolling it into that one's pages.
    if (Status removed = removeStrayCompanions(joined); !removed)
        return fail(kind, removed.message());
    if (Status good = checkDatabaseFile(joined, backupKindInfo(kind).requiredTables); !good) {
        // What the volumes joined into is no usable database: nothing of it is kept.
        (void)winfs::removeFile(joined); // gone or not, it is never placed
        return fail(kind, good.message());
    }
    const auto joinedHost = winfs::hostPath(joined);
    const auto targetHost = winfs::hostPath(target);
    if (!joinedHost || !targetHost)
        return fail(kind, joinedHost ? targetHost.message() : joinedHost.message());
    Plan plan;
    plan.files.push_back({ *joinedHost, *targetHost, joined, target, true });
    plan.carrierToRemove = joined;
    return staged(kind, std::move(plan));
}

RestoreOutcome RestorePlacing::stageHandDrawn(const SiteNames& names)
{
    const BackupKind kind = BackupKind::HandDrawn;
    const QString folder = projectFolder(kind, names);
    const QString staging = stagingFolder(kind);
    if (auto failed = extractIntoStaging(kind))
        return *failed;
    if (Status made = winfs::ensureFolder(folder); !made)
        return fail(kind, made.message());
    // Both folders are listed once: an archive of thousands of drawings is placed without a search of the
    // folder for each.
    auto stagedFiles = winfs::FolderListing::of(staging);
    auto targets = winfs::FolderListing::of(folder);
    if (!stagedFiles || !targets)
        return fail(kind, stagedFiles ? targets.message() : stagedFiles.message());
    // Names with a leading point are drawings too.
    const auto stagedNames
        = winfs::list(winpath::append(staging, QStringLiteral("*.*")), winfs::Entries::Files, winfs::Hidden::Listed);
    if (!stagedNames)
        return fail(kind, stagedNames.message());
    auto old
        = winfs::list(winpath::append(folder, QStringLiteral("*.*")), winfs::Entries::Files, winfs::Hidden::Listed);
    if (!old)
        return fail(kind, old.message());

    // Afterwards the folder holds exactly the archive's files.
    Plan plan;
    QSet<QString> placedNames;
    for (const QString& name : *stagedNames) {
        const auto from = stagedFiles->hostPath(name);
        const auto to = targets->hostPath(name);
        if (!from || !to)
            return fail(kind, from ? to.message() : from.message());
        plan.files.push_back({ *from, *to, winpath::append(staging, name), winpath::append(folder, name), false });
        placedNames.insert(name.toCaseFolded());
    }
    for (const QString& name : *old) {
        if (!worknames::isWorkName(name) && !placedNames.contains(name.toCaseFolded()))
            plan.stale << winpath::append(folder, name);
    }
    plan.stagingToRemove = staging;
    plan.currentFolderAfter = folder; // the program's own; the next kind sets its own
    return staged(kind, std::move(plan));
}

RestoreOutcome RestorePlacing::stageMembers(BackupKind kind, const SiteNames& names)
{
    if (auto failed = extractIntoStaging(kind))
        return *failed;
    const QString staging = stagingFolder(kind);
    // What the archive brought, read once for every floor's companions.
    const auto stagedFiles = winfs::list(winpath::append(staging, QStringLiteral("*.*")));
    if (!stagedFiles)
        return fail(kind, stagedFiles.message());

    Plan plan;
    std::vector<std::pair<StagedFile, const KindMember*>> databases; // one by one: a database the archive lacks
                                                                     // leaves the target's own
    QStringList folders;
    const auto file = [&](const QString& staged, const QString& target, bool database) -> Result<StagedFile> {
        const auto stagedHost = winfs::hostPath(staged);
        if (!stagedHost)
            return stagedHost.status();
        const auto targetHost = winfs::hostPath(target);
        if (!targetHost)
            return targetHost.status();
        return StagedFile { *stagedHost, *targetHost, staged, target, database };
    };
    for (const KindFile& kindFile : kindFiles(kind, names)) {
        const QString folder = winpath::parent(kindFile.projectPath);
        if (!folders.contains(folder)) {
            if (Status made = winfs::ensureFolder(folder); !made)
                return fail(kind, made.message());
            folders << folder;
        }
        const QString staged = winpath::append(staging, kindFile.archivedName);
        if (!kindFile.member->perFloor) {
            if (winfs::fileExists(staged)) {
                auto database = file(staged, kindFile.projectPath, true);
                if (!database)
                    return fail(kind, database.message());
                databases.emplace_back(*database, kindFile.member);
            }
            continue;
        }
        // The bare file and its .dat always; any other companion the archive brings (the reset's sets carry
        // every name.*) is placed too.
        QStringList companions { QString(), FloorCompanion };
        for (const QString& name : *stagedFiles) {
            if (!name.startsWith(kindFile.archivedName + QLatin1Char('.'), Qt::CaseInsensitive))
                continue;
            const QString extension = name.mid(kindFile.archivedName.size());
            if (!companions.contains(extension, Qt::CaseInsensitive))
                companions << extension;
        }
        for (const QString& companion : companions) {
            const QString target = kindFile.projectPath + companion;
            if (winfs::fileExists(staged + companion)) {
                auto floorFile = file(staged + companion, target, false);
                if (!floorFile)
                    return fail(kind, floorFile.message());
                plan.files.push_back(*floorFile);
            } else if (isPresent(target)) {
                plan.stale << target;
            }
        }
    }

    // Each database of the archive must be one before anything of the target is touched.
    for (const auto& [database, member] : databases) {
        if (Status good = checkDatabaseFile(database.staged); !good)
            return fail(kind, good.message());
    }
    // The wooden project database is renumbered on its staged copy before it is placed. One that refuses (one
    // without 木造基本) is still placed as the archive brought it, and only the renumbering is reported.
    for (const auto& [database, member] : databases) {
        if (member->renumbered)
            plan.renumbered = renumberWoodenProject(database.staged, leadingNumber(names.siteNumber()));
        plan.files.push_back(database);
    }
    plan.carrierToRemove = joinedFile(kind);
    return staged(kind, std::move(plan));
}

RestoreOutcome RestorePlacing::placeStaged(BackupKind kind)
{
    const auto found = m_staged.find(kind);
    if (found == m_staged.end())
        return fail(kind, QStringLiteral("リストアするデータが用意されていません。"));
    const Plan plan = std::move(found->second);
    m_staged.erase(found);
    // A joined database that cannot be placed is not left in the data folder: the next restore joins it again.
    const bool joinedDatabase = !backupKindInfo(kind).archived;
    const auto refuse = [&](const Status& failure) {
        if (joinedDatabase)
            (void)winfs::removeFile(plan.carrierToRemove);
        return fail(kind, failure.message());
    };

    // Every target database is held before the first file goes, the other files first, then the databases.
    std::deque<TargetDatabaseLock> locks;
    for (const StagedFile& file : plan.files) {
        if (!file.database)
            continue;
        TargetDatabaseLock& lock = locks.emplace_back();
        if (Status held = lock.acquire(file.target, QStringLiteral("リストア")); !held)
            return refuse(held);
        if (Status cleared = lock.removeStrayJournal(file.target); !cleared)
            return refuse(cleared);
    }
    for (const StagedFile& file : plan.files) {
        if (file.database)
            continue;
        if (Status copied = winfs::copyHostFile(file.stagedHost, file.targetHost, file.staged, file.target); !copied)
            return refuse(copied);
    }
    auto lock = locks.begin();
    for (const StagedFile& file : plan.files) {
        if (!file.database)
            continue;
        if (Status copied = winfs::copyHostFile(file.stagedHost, file.targetHost, file.staged, file.target); !copied)
            return refuse(copied);
        (lock++)->release();
    }
    for (const QString& target : plan.stale) {
        if (Status removed = winfs::removeFile(target); !removed)
            return refuse(removed);
    }
    // The data is in place; a carrier that stays behind is replaced by the next restore.
    if (!plan.carrierToRemove.isEmpty())
        (void)winfs::removeFile(plan.carrierToRemove);
    if (!plan.stagingToRemove.isEmpty()) {
        // The staging folder goes; what cannot be removed of it is emptied at the next restore.
        (void)winfs::removeMatching(
            winpath::append(plan.stagingToRemove, QStringLiteral("*.*")), winfs::Hidden::Listed);
    }
    if (!plan.currentFolderAfter.isEmpty())
        (void)Drives::instance().setCurrentFolder(plan.currentFolderAfter);
    if (!plan.stagingToRemove.isEmpty())
        (void)winfs::removeFolder(plan.stagingToRemove);
    // Every file is in place: the kind is restored, and only the renumbering is reported.
    if (!plan.renumbered)
        m_boxes.inform(QStringLiteral("木造データは戻しましたが、工事番号を書き換えられませんでした。\r")
            + plan.renumbered.message());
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
