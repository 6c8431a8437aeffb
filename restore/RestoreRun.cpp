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
    std::vector<BackupKind> presentWith; // the information files any of which lets the step run
    bool runsOnFloppyWithoutInformation; // on the floppy drive a: the step runs without its information file
    bool endsTheRunWithout; // without this kind the run ends: no stamp and no final message
    std::optional<LongNameDefault> refillAfter;
};

const std::vector<RestoreStep>& restoreSteps()
{
    static const std::vector<RestoreStep> steps {
        { BackupKind::FloorPlan, { BackupKind::FloorPlan }, false, false, LongNameDefault::Empty },
        { BackupKind::Wooden, { BackupKind::Wooden }, false, false, LongNameDefault::Empty },
        // The floor-plan set counts for the takeoff data too: the takeoff step then says itself that it has none.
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

bool restoreSucceeded(const std::vector<std::pair<BackupKind, RestoreOutcome>>& kinds)
{
    bool processingPlaced = false;
    for (const auto& [kind, outcome] : kinds) {
        if (outcome.state == RestoreOutcome::State::Failed)
            return false;
        if (kind == BackupKind::Processing && outcome.state == RestoreOutcome::State::Placed)
            processingPlaced = true;
    }
    return processingPlaced;
}

QString restoreSuccessText(const QString& sourceName, const QString& siteNumber)
{
    return sourceName + QStringLiteral(" を ") + QStringLiteral("\r\r") + QStringLiteral("  このコンピュータの[ ")
        + siteNumber + QStringLiteral("番 ]にリストアしました。") + QStringLiteral("\r\r")
        + QStringLiteral(" 　　　　　　　　　　ＯＫをクリックして下さい。");
}

QString restoreFailureText(const std::vector<std::pair<BackupKind, RestoreOutcome>>& kinds, const QStringList& problems)
{
    QStringList names;
    bool processingPlaced = false;
    for (const auto& [kind, outcome] : kinds) {
        if (outcome.state == RestoreOutcome::State::Failed)
            names << restoreKindName(kind);
        if (kind == BackupKind::Processing && outcome.state == RestoreOutcome::State::Placed)
            processingPlaced = true;
    }
    if (!processingPlaced && !names.contains(restoreKindName(BackupKind::Processing)))
        names << restoreKindName(BackupKind::Processing);
    return QStringLiteral("リストアできなかったデータがあります。\r") + (names + problems).join(QLatin1Char('\r'));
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

bool RestoreRun::confirmed(const Progress& progress, BackupKind kind)
{
    if (!backupset::isFloppyDrive(progress.drive, Qt::CaseInsensitive))
        return true;
    const QString text = progress.source.name + backupKindInfo(kind).restoreLeadIn + kindArgument(kind, progress.names)
        + QStringLiteral(" ]にリストアします。\r") + QStringLiteral("バックアップしたメディアを ") + progress.drive
        + QStringLiteral(" ドライブにセットして下さい。");
    return m_boxes.ask(text, MsgButtons::YesNo, MsgIcon::Information, QString()) == MsgAnswer::Yes;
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
    for (const RestoreStep& step : restoreSteps()) {
        bool there = step.runsOnFloppyWithoutInformation && backupset::isFloppyDrive(progress.drive);
        for (BackupKind kind : step.presentWith)
            there = there || present(backupset::informationFilePath(progress.source.folder, kind));
        if (!there || !confirmed(progress, step.kind)) {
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
    // The run got to its end: what did not go in is named in its final message.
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
    if (kindsEnd != StepEnd::AllRan) {
        progress.outcome.end = kindsEnd == StepEnd::RecordRefused ? End::Refused : End::NoProcessingData;
        // What was staged goes in all the same, without a stamp.
        if (kindsEnd == StepEnd::WithoutProcessingData)
            placeStagedKinds(progress, reader.placing(), false);
        m_view.showRestMessage(false);
        m_view.focusExit();
        return progress.outcome;
    }

    progress.longName = LongNameDefault::ProjectName;
    placeStagedKinds(progress, reader.placing(), true);
    m_view.refreshProjects();

    progress.outcome.end = End::Completed;
    if (restoreSucceeded(progress.outcome.kinds) && progress.outcome.problems.isEmpty())
        (void)m_boxes.ask(restoreSuccessText(source->name, progress.names.siteNumber()), MsgButtons::OkCancel,
            MsgIcon::Information, QString()); // the box's two buttons both end the run
    else
        m_boxes.inform(restoreFailureText(progress.outcome.kinds, progress.outcome.problems));
    m_view.showRestMessage(false);
    m_view.focusExit();
    return progress.outcome;
}

} // namespace krm::restore
