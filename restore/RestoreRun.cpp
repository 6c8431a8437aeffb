#include "restore/RestoreRun.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/KindFiles.h"
#include "backupset/LeftOverWork.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "db/DbError.h"
#include "office/FamilyState.h"
#include "office/ProjectTable.h"
#include "office/TextNumbers.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/QuotedValue.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "restore/ProjectRowRefill.h"
#include "restore/ReceiveStamp.h"
#include "restore/SetReader.h"
#include "restore/SourceList.h"
#include "restore/UnfinishedRestores.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace krm::restore {
namespace {

// A presence test that cannot be carried out (no medium in the drive) counts as met, so that on the floppy
// drive the kind prompt then asks for the medium.
bool present(const QString& winPath)
{
    const winpath::SplitPath parts = winpath::split(Drives::instance().absolute(winPath));
    if (!Drives::instance().isReady(parts.drive))
        return true;
    return winfs::fileExists(winPath);
}

// The kinds in the order the run restores them.
struct RestoreStep {
    BackupKind kind;
    std::vector<BackupKind> presentWith; // on a hard disk: the information files any of which lets the step run
    bool runsOnFloppyWithoutInformation; // on the floppy drive a: the step runs without its information file
    bool endsTheRunWithout; // without this kind the run ends, without a stamp
    std::optional<LongNameDefault> refillAfter;
};

const std::vector<RestoreStep>& restoreSteps()
{
    static const std::vector<RestoreStep> steps {
        { BackupKind::FloorPlan, { BackupKind::FloorPlan }, false, false, LongNameDefault::Empty },
        { BackupKind::Wooden, { BackupKind::Wooden }, false, false, LongNameDefault::Empty },
        // On a hard disk the floor-plan set counts for the takeoff data too: the takeoff step then says itself
        // that it has none.
        { BackupKind::Takeoff, { BackupKind::FloorPlan, BackupKind::Takeoff }, false, false,
            LongNameDefault::ProjectName },
        { BackupKind::Processing, { BackupKind::Processing }, true, true, std::nullopt },
        { BackupKind::HandDrawn, { BackupKind::HandDrawn }, true, false, std::nullopt },
    };
    return steps;
}

} // namespace

QString restoreKindName(BackupKind kind)
{
    return backupKindInfo(kind).restoreName;
}

QStringList kindsNotRestored(const RestoreRun::Outcome& outcome, bool removable)
{
    // On a hard disk a kind that did not run is not in the set, and one whose first volume is missing neither.
    // On a removable drive every kind is asked for: one that did not run was said not to be there, or the run
    // ended before it, and a first volume missing was missing from the medium in the drive.
    QStringList names;
    for (const RestoreStep& step : restoreSteps()) {
        const auto ran = std::find_if(outcome.kinds.begin(), outcome.kinds.end(),
            [&step](const auto& entry) { return entry.first == step.kind; });
        const bool placed = ran != outcome.kinds.end() && ran->second.state == RestoreOutcome::State::Placed;
        bool restored = placed;
        if (step.kind != BackupKind::Processing && !removable)
            restored = placed || ran == outcome.kinds.end() || ran->second.state == RestoreOutcome::State::NoData;
        if (!restored)
            names << restoreKindName(step.kind);
    }
    return names;
}

QString restoreSuccessText(const QString& sourceName, const QString& siteNumber)
{
    return quotedValue(sourceName) + QStringLiteral(" を ") + QStringLiteral("\r\r")
        + QStringLiteral("  このコンピュータの[ ") + siteNumber + QStringLiteral("番 ]にリストアしました。")
        + QStringLiteral("\r\r") + QStringLiteral(" 　　　　　　　　　　ＯＫをクリックして下さい。");
}

QString restoreFailureText(const QStringList& kinds, const QStringList& problems)
{
    return QStringLiteral("リストアできなかったデータがあります。\r") + (kinds + problems).join(QLatin1Char('\r'));
}

std::optional<RestoreRun::Source> RestoreRun::checkBoxes(const RestoreRequest& request, const SourceList& sources)
{
    // The boxes: a source number of one to three digits that the list holds, a target number likewise.
    if (!isProjectNumberText(request.sourceText)) {
        m_boxes.inform(QStringLiteral("リストア元工事ＮＯを１～３桁の数字で入力して下さい。"));
        return std::nullopt;
    }
    if (!m_view.listSetsOf(request.drive))
        return std::nullopt;
    Source source;
    source.number = leadingNumber(request.sourceText);
    const int sourceRow = sources.sourceRow(source.number, request.sourceRow);
    if (sourceRow < 0) {
        m_boxes.inform(QStringLiteral("リストア元工事ＮＯ %1 はリストにありません。").arg(source.number));
        return std::nullopt;
    }
    source.name = sources.store().nameAt(sourceRow);
    if (!isProjectNumberText(request.targetText)) {
        m_boxes.inform(QStringLiteral("リストア先工事ＮＯを１～３桁の数字で入力して下さい。"));
        m_view.focusTarget();
        return std::nullopt;
    }
    source.target = leadingNumber(request.targetText);
    if (source.target == m_state.currentProjectNo) {
        m_boxes.inform(QStringLiteral("現在選択中の現場にデータを戻すことは出来ません\r　　\r他の現場番号を入力するか、"
                                      "メニューに戻って現場を変更してください"));
        m_view.focusTarget();
        return std::nullopt;
    }
    // A set the reset kept lies in its own folder; a current set is named by its number.
    const QString kept = sources.keptFolder(sourceRow);
    source.folder = setFolderOf(request.drive, kept.isEmpty() ? siteFolderNameOf(source.number) : kept);
    source.recordPath = backupset::projectRecordCopyPath(source.folder);
    return source;
}

RestoreRun::TargetCheck RestoreRun::readTarget(
    qint64 targetNumber, SchemaInfo& schema, std::optional<ProjectDataPath>& checkedPath)
{
    QString dataPath;
    try {
        schema = probeSchema(m_state.registry());
        const db::QueryResult rows = m_state.registry().query(
            QStringLiteral("SELECT データパス FROM 工事テーブル WHERE 番号 = ?"), { db::Value(targetNumber) });
        if (rows.isEmpty())
            return TargetCheck::None;
        dataPath = rows.at(0, 0).toText();
    } catch (const db::DbError&) {
        return TargetCheck::None;
    }
    if (dataPath.isEmpty())
        return TargetCheck::None;
    // The target's data path names every file the restore replaces: it must be the target's own.
    auto checked = ProjectDataPath::check(targetNumber, dataPath);
    if (!checked) {
        m_boxes.inform(checked.message());
        return TargetCheck::Refused;
    }
    checkedPath = *checked;
    return TargetCheck::Good;
}

Result<ProjectRecord> RestoreRun::readSourceRecord(const Progress& progress) const
{
    // A link on the medium is refused by the reader, a record of another project here.
    auto record = readProjectRecord(progress.source.recordPath);
    if (record && record->row.number() != progress.source.number)
        return Status::failure(QStringLiteral("%1: 工事番号 %2 の工事情報ではありません。")
                                   .arg(progress.source.recordPath)
                                   .arg(progress.source.number));
    return record;
}

bool RestoreRun::recordIsGood(Progress& progress)
{
    // The set's record must be there and be the source project's before the first kind touches anything; on
    // the floppy drive it is looked at once the medium of the first kind is in.
    if (progress.record)
        return true;
    auto record = readSourceRecord(progress);
    if (!record) {
        m_boxes.inform(QStringLiteral("リストア元のデータが正しくありません。"));
        return false;
    }
    progress.record = *record;
    return true;
}

bool RestoreRun::confirmed(const Progress& progress, BackupKind kind, const QString& note)
{
    const QString text = note + quotedValue(progress.source.name) + backupKindInfo(kind).restoreLeadIn
        + kindArgument(kind, progress.names) + QStringLiteral(" ]にリストアします。\r")
        + QStringLiteral("バックアップしたメディアを ") + progress.drive
        + QStringLiteral(" ドライブにセットして下さい。");
    return m_boxes.ask(text, MsgButtons::YesNo, MsgIcon::Information, QString()) == MsgAnswer::Yes;
}

bool RestoreRun::kindIsThere(const Progress& progress, BackupKind kind) const
{
    const RestoreStep& step = *std::find_if(
        restoreSteps().begin(), restoreSteps().end(), [kind](const RestoreStep& each) { return each.kind == kind; });
    if (step.runsOnFloppyWithoutInformation && backupset::isFloppyDrive(progress.drive))
        return true;
    // On a removable drive the medium in the drive is any of the set's: only the kind's own information file
    // says it is the kind's medium.
    if (isRemovableDrive(progress.drive))
        return present(backupset::informationFilePath(progress.source.folder, kind));
    return std::any_of(step.presentWith.begin(), step.presentWith.end(),
        [&](BackupKind with) { return present(backupset::informationFilePath(progress.source.folder, with)); });
}

bool RestoreRun::mediumOfKindIsIn(const Progress& progress, BackupKind kind)
{
    // The medium in the drive may be any of the set's: each kind is asked for before it is looked for, and
    // asked for again while the medium put in does not hold it. No: the user says it is not there.
    QString note;
    for (;;) {
        if (!confirmed(progress, kind, note))
            return false;
        if (kindIsThere(progress, kind))
            return true;
        note = QStringLiteral("%1 ドライブのメディアに%2がありません。\r").arg(progress.drive, restoreKindName(kind));
    }
}

void RestoreRun::refill(Progress& progress)
{
    if (!progress.anyPlaced || !progress.record)
        return;
    ++progress.outcome.refills;
    QStringList& problems = progress.outcome.problems;
    const auto problem = [&problems](const QString& text) {
        const QString line = QStringLiteral("工事情報: ") + text;
        if (!problems.contains(line))
            problems << line;
    };
    const RefillOutcome refilled = refillProjectRow(
        m_state.registry(), progress.source.target, *progress.record, progress.schema.level, progress.longName);
    if (!refilled.saved)
        problem(refilled.saved.message());
    for (const QString& dropped : refilled.droppedValues)
        problem(dropped);
}

RestoreRun::StepEnd RestoreRun::restoreKinds(Progress& progress, SetReader& reader)
{
    const bool removable = isRemovableDrive(progress.drive);
    for (const RestoreStep& step : restoreSteps()) {
        const bool runs = removable ? mediumOfKindIsIn(progress, step.kind) : kindIsThere(progress, step.kind);
        if (!runs) {
            if (step.endsTheRunWithout)
                return StepEnd::WithoutProcessingData;
            continue;
        }
        if (!recordIsGood(progress))
            return StepEnd::RecordRefused;
        const RestoreOutcome result = reader.restoreKind(step.kind, progress.source.folder, progress.names);
        progress.outcome.kinds.emplace_back(step.kind, result);
        if (step.refillAfter)
            progress.longName = *step.refillAfter;
    }
    return StepEnd::AllRan;
}

void RestoreRun::stampReceived(Progress& progress, RestorePlacing& placing)
{
    if (!progress.record)
        return;
    const SourceProject source { progress.record->row.number(), progress.record->row.name() };
    StagedDatabases staged;
    for (const auto& [kind, result] : progress.outcome.kinds) {
        if (result.state == RestoreOutcome::State::Staged && kind == BackupKind::Processing)
            staged.site = placing.stagedDatabase(kind);
        if (result.state == RestoreOutcome::State::Staged && kind == BackupKind::Takeoff)
            staged.takeoff = placing.stagedDatabase(kind);
    }
    if (staged.site.isEmpty() && staged.takeoff.isEmpty())
        return;
    const StampReport stamped = stampStagedCopies(progress.names, source, staged);
    for (const QString& text : stamped.problems)
        progress.outcome.problems << QStringLiteral("受信の記録: ") + text;
    progress.outcome.processingStamped = stamped.transferColumnsFound && !staged.site.isEmpty();
    progress.outcome.registrationsStamped = stamped.transferColumnsFound && !staged.takeoff.isEmpty();
}

void RestoreRun::placeStagedKinds(Progress& progress, RestorePlacing& placing, bool stamp)
{
    auto& kinds = progress.outcome.kinds;
    const auto isStaged = [](const auto& kind) { return kind.second.state == RestoreOutcome::State::Staged; };
    if (std::none_of(kinds.begin(), kinds.end(), isStaged))
        return;
    if (stamp)
        stampReceived(progress, placing);
    // Without its mark a run stopped among the placings would leave the project half restored unseen.
    const UnfinishedRestore mark { progress.source.target, progress.names.dataPath(), progress.source.folder };
    if (Status marked = markUnfinished(mark); !marked) {
        m_boxes.inform(QStringLiteral("リストアを中止します。\r") + marked.message());
        for (auto& kind : kinds) {
            if (isStaged(kind))
                kind.second = RestoreOutcome::failed(marked.message());
        }
        return;
    }
    for (auto& [kind, result] : kinds) {
        if (result.state != RestoreOutcome::State::Staged)
            continue;
        result = placing.placeStaged(kind);
        if (result.state == RestoreOutcome::State::Placed)
            progress.anyPlaced = true;
    }
    refill(progress);
    // A kind that failed or was cancelled leaves the project part old, part restored: the mark stays, and so
    // does the mark of an earlier run that stopped, until a restore of the project completes.
    const bool everyKindWent = std::none_of(kinds.begin(), kinds.end(), [](const auto& kind) {
        return kind.second.state == RestoreOutcome::State::Failed
            || kind.second.state == RestoreOutcome::State::Cancelled;
    });
    if (!everyKindWent)
        return;
    if (Status cleared = clearUnfinished(progress.source.target); !cleared)
        progress.outcome.problems << cleared.message();
}

RestoreRun::Outcome RestoreRun::run(const RestoreRequest& request, const SourceList& sources)
{
    m_view.focusExit();
    const std::optional<Source> source = checkBoxes(request, sources);
    if (!source)
        return Outcome {};

    SchemaInfo schema;
    std::optional<ProjectDataPath> dataPath;
    switch (readTarget(source->target, schema, dataPath)) {
    case TargetCheck::None: {
        Outcome none;
        none.end = End::NoTarget;
        return none;
    }
    case TargetCheck::Refused:
        return Outcome {};
    case TargetCheck::Good:
        break;
    }
    Progress progress { *source, request.drive, dataPath->names(), schema };
    removeLeftOverWork(progress.names);
    // A set folder that is a link would have the restore read what the link points at.
    if (Status links = winfs::refuseLinks(source->folder); !links) {
        m_boxes.inform(QStringLiteral("リストアを中止します。\r") + links.message());
        return progress.outcome;
    }

    m_view.showRestMessage(true);
    SetReader reader(m_boxes, m_pump, RestoreSource { request.drive, source->number }, m_archiver);
    const StepEnd kindsEnd = restoreKinds(progress, reader);
    const bool removable = isRemovableDrive(request.drive);
    if (kindsEnd != StepEnd::AllRan) {
        progress.outcome.end = kindsEnd == StepEnd::RecordRefused ? End::Refused : End::NoProcessingData;
        // What was staged goes in all the same, without a stamp; on a removable drive the user said the
        // processing data was not there, and what was left out is named.
        if (kindsEnd == StepEnd::WithoutProcessingData) {
            placeStagedKinds(progress, reader.placing(), false);
            m_view.refreshProjects();
            // On a hard disk the set holds no processing data: only a refill or mark that lost something is told.
            if (removable)
                m_boxes.inform(
                    restoreFailureText(kindsNotRestored(progress.outcome, removable), progress.outcome.problems));
            else if (!progress.outcome.problems.isEmpty())
                m_boxes.inform(restoreFailureText({}, progress.outcome.problems));
        }
        m_view.showRestMessage(false);
        m_view.focusExit();
        return progress.outcome;
    }

    progress.longName = LongNameDefault::ProjectName;
    placeStagedKinds(progress, reader.placing(), true);
    m_view.refreshProjects();

    progress.outcome.end = End::Completed;
    const QStringList notRestored = kindsNotRestored(progress.outcome, removable);
    if (notRestored.isEmpty() && progress.outcome.problems.isEmpty())
        (void)m_boxes.ask(restoreSuccessText(source->name, progress.names.siteNumber()), MsgButtons::OkCancel,
            MsgIcon::Information, QString()); // the box's two buttons both end the run
    else
        m_boxes.inform(restoreFailureText(notRestored, progress.outcome.problems));
    m_view.showRestMessage(false);
    m_view.focusExit();
    return progress.outcome;
}

} // namespace krm::restore
