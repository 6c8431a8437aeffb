/*
 * Carries out the wipe of one project and names what it may touch. Reset_Project runs the steps in
 * a fixed order, and each step returns a Status. Up to the images step, the first failure returns
 * through the fail lambda. After that, the row step and the second pass only record their failures
 * in passedOver. Database work runs through databaseStep, which turns a db::DbError into a failed
 * Status with its numbered text, usually on the guard's held connection (heldStep). wipeScope
 * lists the same paths the steps delete or write, so the guard can cover both passes.
 */
#include "reset/ProjectWipe.h"

#include "backupset/KindFiles.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "office/DatabaseFiles.h"
#include "office/FamilyState.h"
#include "office/OfficePaths.h"
#include "office/ProjectTable.h"
#include "office/SelectedSiteDatabase.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "reset/FloorPlanMarkReset.h"
#include "reset/RegistrationClearing.h"
#include "reset/ResetTarget.h"
#include "reset/RowBlanking.h"
#include "reset/TakeoffTableEmptying.h"
#include "reset/WipeGuard.h"
#include "reset/WipeView.h"

namespace krm::reset {
namespace {

// A single space: the status line is cleared by showing it.
const QString Cleared = QStringLiteral(" ");

// A database step run as a status: the engine's refusal becomes its text.
template <typename Step> Status databaseStep(Step step)
{
    try {
        step();
        return Status::success();
    } catch (const db::DbError& error) {
        return Status::failure(error.numberedText());
    }
}

// A step on the held connection of a database.
template <typename Step> Status heldStep(WipeGuard& guard, const QString& database, Step step)
{
    // The connection is not opened here: a database the guard does not hold fails the step before
    // the step's body runs.
    const Result<db::Database*> held = guard.held(database);
    if (!held)
        return held.status();
    return databaseStep([&] { step(**held); });
}

// The floor-plan database is the first kind file whose member is marked as a database; if none is,
// the last file of the list is used.
const KindFile& floorPlanDatabase(const std::vector<KindFile>& files)
{
    for (const KindFile& file : files) {
        if (file.member->database)
            return file;
    }
    return files.back();
}

QString inHandDrawnFolder(const SiteNames& names, const char* pattern)
{
    // The pattern starts with a backslash, as in "\\*.jpg", so it is appended straight to the
    // folder.
    return projectFolder(BackupKind::HandDrawn, names) + QString::fromLatin1(pattern);
}

QString rowChangedText(const ResetTarget& target)
{
    // Recorded in passedOver when the registry row no longer matches the row the backup set
    // recorded.
    return QStringLiteral("工事テーブルの番号 %1 の行はバックアップの後に書き換えられました。"
                          "その変更はバックアップにないため、工事名を消去しませんでした。")
        .arg(target.number());
}

} // namespace

WipeScope wipeScope(const SiteNames& names, const WipeRequest& request)
{
    // Three databases are always in scope. The wooden databases join them only when they will be
    // deleted. Under mode 2 the takeoff database stays only among the databases, because it is
    // emptied through its held connection.
    WipeScope scope;
    const std::vector<KindFile> floorPlan = kindFiles(BackupKind::FloorPlan, names);
    const QString floorPlanDb = floorPlanDatabase(floorPlan).projectPath;
    const QString takeoff = projectDatabase(BackupKind::Takeoff, names);
    const QString site = projectDatabase(BackupKind::Processing, names);
    scope.databases << floorPlanDb << takeoff << site;
    // The second pass deletes on either side.
    if (request.floorPlanFlag == 1) {
        for (const KindFile& file : floorPlan) {
            if (file.member->perFloor)
                scope.deleted << file.projectPath + QStringLiteral(".*");
        }
        scope.deleted << floorPlanDb;
    }
    if (request.mode == 1)
        scope.deleted << takeoff;
    if (request.deleteWooden) {
        for (const KindFile& file : kindFiles(BackupKind::Wooden, names)) {
            scope.databases << file.projectPath;
            scope.deleted << file.projectPath;
        }
    }
    // Replaced by the template, or emptied.
    scope.deleted << site;
    // The scope takes every file of the hand-drawn folder, although imagesStep deletes only *.jpg
    // and *.bmp.
    scope.deleted << inHandDrawnFolder(names, "\\*.*");
    return scope;
}

QString wipeStepName(WipeStep step)
{
    switch (step) {
    case WipeStep::FloorPlan:
        return QStringLiteral("伏図データ");
    case WipeStep::Takeoff:
        return QStringLiteral("ひろいデータ");
    case WipeStep::Wooden:
        return QStringLiteral("木造データ");
    case WipeStep::Registrations:
        return QStringLiteral("登録名");
    case WipeStep::SiteData:
        return QStringLiteral("加工帳データ");
    case WipeStep::Images:
        return QStringLiteral("手書き加工帳データ");
    case WipeStep::RowUpdate:
        return QStringLiteral("工事名");
    case WipeStep::SecondPass:
        return QStringLiteral("伏図・ひろいデータ");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

WipeOutcome ProjectWipe::Reset_Project(const ResetTarget& target, const WipeRequest& request, WipeGuard& guard)
{
    WipeOutcome outcome;
    // This starts from the request and is cleared by takeoffStep once it deletes the takeoff
    // database. For example, with mode 1 and the takeoff side, the file is removed, takeoffPresent
    // becomes false, and the Registrations step below is skipped.
    outcome.takeoffPresent = request.takeoffPresent;
    // Returns a copy of the outcome marked Failed; whatever earlier steps deleted or wrote stays
    // as it is.
    const auto fail = [&](WipeStep step, const Status& status) {
        outcome.end = WipeOutcome::End::Failed;
        outcome.failedStep = step;
        outcome.failure = status.message();
        return outcome;
    };

    // The family state names the target before any step runs, whether or not the STEEL.INI write
    // below succeeds.
    m_family.siteDbName = target.dataPath();
    // The wipe works from the checked target, not from the file: one that cannot be written names the project it
    // named before.
    (void)writeSelectedSiteDbName(target.dataPath());

    if (request.takeoffSide) {
        if (const Status done = floorPlanStep(target, request.floorPlanFlag, guard); !done)
            return fail(WipeStep::FloorPlan, done);
        if (const Status done = takeoffStep(target, request.mode, outcome.takeoffPresent, guard); !done)
            return fail(WipeStep::Takeoff, done);
    }
    if (request.deleteWooden) {
        if (const Status done = woodenStep(target, guard); !done)
            return fail(WipeStep::Wooden, done);
    }
    // Registrations are released only in a takeoff database that is still there, that is, one that
    // was emptied rather than deleted.
    if (outcome.takeoffPresent) {
        const QString takeoff = projectDatabase(BackupKind::Takeoff, target.names());
        if (const Status done = heldStep(guard, takeoff, [](db::Database& held) { Clear_Registrations(held); }); !done)
            return fail(WipeStep::Registrations, done);
    }
    if (const Status done = siteDataStep(target, guard); !done)
        return fail(WipeStep::SiteData, done);
    if (const Status done = imagesStep(target, guard); !done)
        return fail(WipeStep::Images, done);
    m_view.showStatus(Cleared);

    // Without confirmation, neither the row step nor the second pass runs, and the end is RowKept.
    if (!confirmsRowBlanking(target, request)) {
        m_view.showStatus(Cleared);
        outcome.end = WipeOutcome::End::RowKept;
        return outcome;
    }
    // rowStep never ends the wipe; it reports through outcome.rowBlanked, rowChangedSinceBackup
    // and passedOver.
    rowStep(target, request, outcome);
    // The second pass runs on either side, with every existence test made anew.
    if (const Status done = floorPlanStep(target, request.floorPlanFlag, guard); !done)
        outcome.passedOver.emplace_back(WipeStep::SecondPass, done.message());
    if (const Status done = takeoffStep(target, request.mode, outcome.takeoffPresent, guard); !done)
        outcome.passedOver.emplace_back(WipeStep::SecondPass, done.message());
    m_view.showStatus(Cleared);
    // Completed is set even when passedOver holds entries.
    outcome.end = WipeOutcome::End::Completed;
    return outcome;
}

Status ProjectWipe::floorPlanStep(const ResetTarget& target, int floorPlanFlag, WipeGuard& guard)
{
    const std::vector<KindFile> files = kindFiles(BackupKind::FloorPlan, target.names());
    const QString database = floorPlanDatabase(files).projectPath;
    // For any flag other than 1, nothing is deleted: an existing floor-plan database has its marks
    // cancelled by HeimenMkc, and a missing one is no failure.
    if (floorPlanFlag != 1) {
        if (!fileListed(database))
            return Status::success();
        return heldStep(guard, database, [&](db::Database& held) { HeimenMkc(held, m_view); });
    }
    for (const KindFile& file : files) {
        // A floor counts only with its bare file; then its companions go with it.
        if (!file.member->perFloor || !fileListed(file.projectPath))
            continue;
        if (const Result<int> removed = guard.removeMatching(file.projectPath + QStringLiteral(".*")); !removed)
            return removed.status();
    }
    // The floor-plan database is deleted after the per-floor files, and only if it exists.
    return fileListed(database) ? guard.removeFile(database) : Status::success();
}

Status ProjectWipe::takeoffStep(const ResetTarget& target, int mode, bool& takeoffPresent, WipeGuard& guard)
{
    const QString takeoff = projectDatabase(BackupKind::Takeoff, target.names());
    // A missing takeoff database is success and leaves takeoffPresent unchanged.
    if (!fileListed(takeoff))
        return Status::success();
    if (mode == 1) {
        const Status removed = guard.removeFile(takeoff);
        // Only a successful deletion clears the flag, so a failed one still counts the database as
        // present.
        if (removed)
            takeoffPresent = false;
        return removed;
    }
    m_view.setProgressVisible(true);
    const Status emptied = heldStep(guard, takeoff, [&](db::Database& held) { DoClearShori(held, m_view); });
    // The progress bar is hidden again whatever the emptying returned.
    m_view.setProgressVisible(false);
    return emptied;
}

Status ProjectWipe::woodenStep(const ResetTarget& target, WipeGuard& guard)
{
    for (const KindFile& file : kindFiles(BackupKind::Wooden, target.names())) {
        // Missing wooden files are skipped; the first removal that fails ends the step.
        if (!fileListed(file.projectPath))
            continue;
        if (const Status removed = guard.removeFile(file.projectPath); !removed)
            return removed;
    }
    return Status::success();
}

Status ProjectWipe::siteDataStep(const ResetTarget& target, WipeGuard& guard)
{
    const QString site = projectDatabase(BackupKind::Processing, target.names());
    const QString siteTemplate = siteTemplatePath();
    // Without the template, the site database is emptied through its held connection instead of
    // being replaced.
    if (!fileListed(siteTemplate)) {
        const Result<db::Database*> held = guard.held(site);
        return held ? emptySiteDatabase(**held) : held.status();
    }
    // The template takes the site database's place whole (the saved weld tallies go with it); a missing site
    // database is not made from it.
    if (!fileListed(site))
        return Status::failure(QStringLiteral("%1: ファイルが見つかりません。").arg(site));
    // replaceFile receives the template first and the site database second.
    return guard.replaceFile(siteTemplate, site);
}

Status ProjectWipe::emptySiteDatabase(db::Database& site)
{
    // The whole body runs inside databaseStep, so a DbError from the registry query or from
    // emptying 加工テーブル fails the step. A DbError from 加工帳日付テーブル is swallowed by the inner catch.
    return databaseStep([&] {
        // With no row in 工事テーブル, the user is told there is no data and the step succeeds without
        // emptying anything.
        if (!registryHasRows()) {
            m_boxes.inform(QStringLiteral("データがありません。"));
            return;
        }
        m_view.setNoticeVisible(false);
        m_view.showStatus(QStringLiteral("☆☆　加工帳データ削除中！！　☆☆"));
        site.execute(QStringLiteral("DELETE FROM 加工テーブル"));
        try {
            site.execute(QStringLiteral("DELETE FROM 加工帳日付テーブル"));
        } catch (const db::DbError&) {
            // Older site databases have no schedule dates.
        }
        m_view.showStatus(Cleared);
        m_view.setNoticeVisible(true);
    });
}

Status ProjectWipe::imagesStep(const ResetTarget& target, WipeGuard& guard)
{
    m_view.showStatus(QStringLiteral("☆☆ 手書き加工帳データ削除中 ☆☆"));
    // The two patterns are removed in order, and the first failure returns its status. The count
    // of removed files is not used.
    for (const char* pattern : { "\\*.jpg", "\\*.bmp" }) {
        if (const Result<int> removed = guard.removeMatching(inHandDrawnFolder(target.names(), pattern)); !removed)
            return removed.status();
    }
    m_view.showStatus(Cleared);
    return Status::success();
}

bool ProjectWipe::confirmsRowBlanking(const ResetTarget& target, const WipeRequest& request)
{
    // The no-confirmation mark answers Yes; otherwise only mode 1 asks, and every other mode
    // answers No without a question.
    if (request.noConfirmation)
        return true;
    if (request.mode != 1)
        return false;
    // The last argument, 1, is passed as the box's default button; only an explicit Yes confirms.
    return m_boxes.ask(QStringLiteral("工事[ %1 ]の工事名を\r消去します、よろしいですか？").arg(target.name()),
               MsgButtons::YesNo, MsgIcon::Question, QString(), 1)
        == MsgAnswer::Yes;
}

bool ProjectWipe::registryHasRows()
{
    // Any row at all counts; 番号 ordering does not affect the test.
    return !m_family.registry().query(QStringLiteral("SELECT データパス FROM 工事テーブル ORDER BY 番号")).isEmpty();
}

void ProjectWipe::rowStep(const ResetTarget& target, const WipeRequest& request, WipeOutcome& outcome)
{
    // The notice is hidden for the whole step and shown again at its end on every branch.
    m_view.setNoticeVisible(false);
    db::QueryResult rows;
    SchemaInfo schema;
    // The schema probe and the row read share one databaseStep, so either one's DbError becomes a
    // single RowUpdate entry and nothing is blanked.
    const Status read = databaseStep([&] {
        schema = probeSchema(m_family.registry());
        rows = m_family.registry().query(QStringLiteral("SELECT データパス FROM 工事テーブル ORDER BY 番号"));
    });
    if (!read) {
        outcome.passedOver.emplace_back(WipeStep::RowUpdate, read.message());
    } else if (rows.isEmpty()) {
        m_boxes.inform(QStringLiteral("データがありません。"));
    } else {
        // The progress range spans every row of 工事テーブル, although only the target's row is blanked.
        m_view.setProgressRange(0, rows.rowCount());
        m_view.setProgressVisible(true);
        m_view.showStatus(QStringLiteral("☆☆　工事名データ消去中！！　☆☆"));
        try {
            // Without a recorded row, the target's row is blanked by its number and data path.
            // With one, blankRecordedRow blanks only if the row still matches; a false return
            // marks the row as changed since the backup.
            if (!request.recordedRow) {
                blankProjectRow(m_family.registry(), target.number(), target.dataPath(), schema.level);
                outcome.rowBlanked = true;
            } else if (blankRecordedRow(m_family.registry(), *request.recordedRow, schema)) {
                outcome.rowBlanked = true;
            } else {
                outcome.rowChangedSinceBackup = true;
                outcome.passedOver.emplace_back(WipeStep::RowUpdate, rowChangedText(target));
            }
        } catch (const db::DbError& error) {
            // The error number is shown in a box and the numbered text is also listed, so the
            // caller can report it.
            m_boxes.inform(QStringLiteral("工事名更新エラー Number = %1").arg(error.number()));
            outcome.passedOver.emplace_back(WipeStep::RowUpdate, error.numberedText());
        }
        m_view.setProgressVisible(false);
        m_view.showStatus(Cleared);
    }
    m_view.setNoticeVisible(true);
}

} // namespace krm::reset
