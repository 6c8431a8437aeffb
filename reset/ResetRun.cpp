#include "reset/ResetRun.h"

#include "backupset/BackupProfile.h"
#include "backupset/KeptSets.h"
#include "backupset/KindCollectors.h"
#include "backupset/KindFiles.h"
#include "backupset/LeftOverWork.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/ResetMark.h"
#include "backupset/SetVerification.h"
#include "backupset/StagedSet.h"
#include "backupset/VolumeWriter.h"
#include "db/DbError.h"
#include "office/FamilyState.h"
#include "office/OfficePaths.h"
#include "office/ProjectTable.h"
#include "platform/Drives.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"
#include "reset/HandDrawnFolder.h"
#include "reset/ProjectState.h"
#include "reset/ProjectWipe.h"
#include "reset/ResetDecision.h"
#include "reset/ResetState.h"
#include "reset/ResetTarget.h"
#include "reset/SelectionFlags.h"
#include "reset/WipeGuard.h"

#include <utility>

namespace krm::reset {
namespace {

constexpr int RunProgressMaximum = 999;

QString backupStep(BackupKind kind)
{
    return backupKindInfo(kind).promptWord.trimmed() + QStringLiteral("のバックアップ");
}

} // namespace

ResetRun::Outcome ResetRun::run()
{
    Outcome outcome;
    const bool noConfirmation = m_view.isNoConfirmationMarked();
    try {
        m_schema = probeSchema(m_family.registry());
    } catch (const db::DbError&) {
        // A table that cannot be probed reads as the oldest layout; each row read then says what is wrong.
    }
    const std::vector<qint64> numbers = runList();

    if (!m_reset.isUnattended() && noConfirmation && !numbers.empty()
        && m_boxes.ask(QStringLiteral(" ごわさんします　よろしいですか？"), MsgButtons::YesNo, MsgIcon::Information,
               QString(), 1)
            != MsgAnswer::Yes) {
        outcome.end = End::NotConfirmed;
        return outcome;
    }
    if (numbers.empty()) {
        m_boxes.ask(QStringLiteral("工事番号が選択されていません。\r\n数字を入れたEnterキーを押してください"),
            MsgButtons::Ok, MsgIcon::None, QStringLiteral("工事選択"));
        m_view.focusNumberBox();
        outcome.end = End::NothingSelected;
        outcome.endsProgram = m_reset.isUnattended();
        return outcome;
    }

    m_view.setProgressRange(0, RunProgressMaximum);
    m_view.setProgressVisible(true);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (auto result = processProject(numbers[i], noConfirmation))
            outcome.projects.push_back(std::move(*result));
        m_view.setProgressValue(static_cast<int>(i));
    }
    outcome.end = End::Completed;
    endRun(outcome);
    return outcome;
}

std::vector<qint64> ResetRun::runList()
{
    if (m_reset.isUnattended())
        return { m_reset.handedOverNumber };
    try {
        return selection::marked(m_family.registry());
    } catch (const db::DbError& error) {
        m_boxes.inform(QStringLiteral("選択された工事を読めません。\r") + error.numberedText());
        return {};
    }
}

std::optional<ProjectResult> ResetRun::processProject(qint64 number, bool noConfirmation)
{
    std::optional<ProjectRow> row;
    try {
        row = readProjectRow(m_family.registry(), number, m_schema);
    } catch (const db::DbError& error) {
        return ProjectResult::refused(number, QString(), QStringLiteral("工事の確認"), error.numberedText());
    }
    // A number without a row has nothing to reset: it is left out without a word.
    if (!row)
        return std::nullopt;
    m_view.showProjectRow(number);
    const QString name = row->name();

    // Every file of the project is named from its checked data path: one that is not its own is refused
    // before anything is asked or touched.
    std::optional<ResetTarget> target;
    if (!row->dataPath().isEmpty()) {
        auto checked = ResetTarget::check(number, row->dataPath(), name);
        if (!checked)
            return ProjectResult::refused(number, name, QStringLiteral("データパスの確認"), checked.message());
        target = *checked;
    }

    ResetSituation situation;
    situation.takeoffSide = m_reset.isTakeoffSide();
    situation.floorPlanSwitch = m_reset.floorPlanSwitch;
    situation.noConfirmation = noConfirmation;
    situation.rangeMode = m_reset.rangeMode == 1;
    if (target) {
        situation.woodenPresent = winfs::fileExists(presenceOf(BackupKind::Wooden, target->names()));
        situation.takeoffPresent = winfs::fileExists(projectDatabase(BackupKind::Takeoff, target->names()));
    }
    const ResetDecision decision = decideReset(situation, [&](ResetQuestion question) {
        return m_boxes.show(resetQuestionBox(question, number, name)) == MsgAnswer::Yes;
    });
    if (!decision.proceed)
        return ProjectResult::skipped(number, name);
    return resetBlock(*row, target, decision, situation);
}

ProjectResult ResetRun::resetBlock(const ProjectRow& row, const std::optional<ResetTarget>& target,
    const ResetDecision& decision, const ResetSituation& situation)
{
    const qint64 number = row.number();
    const QString name = row.name();
    if (!m_controlsDisabled) {
        m_view.setRunControlsEnabled(false);
        m_controlsDisabled = true;
    }
    if (!target) {
        // The record is written as for any project; without a data path nothing more is done.
        if (const Status recorded = writeProjectRecord(row); !recorded)
            return ProjectResult::failed(
                number, name, QStringLiteral("工事情報ファイルの書き込み"), recorded.message());
        return ProjectResult::refused(
            number, name, QStringLiteral("データパスの確認"), QStringLiteral("データパスがありません。"));
    }

    WipeRequest request;
    request.mode = decision.wipeMode;
    request.floorPlanFlag = decision.floorPlanFlag;
    request.takeoffSide = situation.takeoffSide;
    request.takeoffPresent = situation.takeoffPresent;
    request.deleteWooden = decision.deleteWooden;
    request.noConfirmation = situation.noConfirmation;
    // From before the backup until the wipe is done, no other program can write what the wipe deletes or
    // empties, and no file that changes after the backup is deleted.
    // A set an earlier reset left of this project may hold more than the project does now (that reset stopped
    // part-way, or the project holds nothing new since it ended): it stays where number + Enter finds it. The
    // files are read before the guard, whose holds plain reads would give up; the row once it is held.
    const QString appDrive = Drives::instance().appPath().left(2);
    StagedSet staged(appDrive, target->names().siteFolderName());
    EarlierSet earlier = earlierSetOf(staged, target->names());
    WipeGuard guard;
    if (const Status held = guard.take(wipeScope(target->names(), request)); !held)
        return ProjectResult::refused(number, name, QStringLiteral("データベースの確保"), held.message());

    // The row may have been edited while the questions waited: the record holds it as it is now, and the wipe
    // blanks it only while it still holds that.
    const Result<ProjectRow> recorded = rowAsItIsNow(row);
    if (!recorded)
        return ProjectResult::refused(number, name, QStringLiteral("工事の確認"), recorded.status().message());
    // A set must never carry another project's record: without its own record nothing is backed up or wiped.
    if (const Status written = writeProjectRecord(*recorded); !written)
        return ProjectResult::failed(number, name, QStringLiteral("工事情報ファイルの書き込み"), written.message());
    request.recordedRow = *recorded;
    earlier.holdsMore = earlier.holdsMoreThan(*recorded);

    bool handDrawn = false;
    if (auto stop = backUpIntoSet(row, *target, situation, earlier.holdsMore, appDrive, staged, handDrawn))
        return *stop;
    const ResetMarkContent markBefore = staged.newSetKeptAside() ? earlier.mark : ResetMarkContent {};
    ProjectResult result
        = wipeUnderGuard(row, *target, request, appDrive, handDrawn, staged.setFolder(), markBefore, guard);
    if (staged.newSetKeptAside()) {
        result.setStayedCurrent = staged.setFolder();
        result.newSetKeptAs = winpath::append(winpath::parent(staged.setFolder()), staged.keptAs());
        result.earlierStoppedPartWay = earlier.mark.mark == ResetMark::Wiping;
    }
    return result;
}

ResetRun::EarlierSet ResetRun::earlierSetOf(const StagedSet& staged, const SiteNames& names)
{
    EarlierSet earlier;
    earlier.mark = readResetMark(staged.setFolder());
    if (earlier.mark.mark == ResetMark::Wiped) {
        if (Result<QStringList> files = projectFilesStateOf(names))
            earlier.filesNow = std::move(*files);
    }
    return earlier;
}

bool ResetRun::EarlierSet::holdsMoreThan(const ProjectRow& rowNow) const
{
    if (mark.mark != ResetMark::Wiped)
        return mark.mark == ResetMark::Wiping;
    // A project whose files cannot be read is not known to hold anything new: the marked set stays current and
    // the new one is kept beside it, which loses neither.
    return !filesNow || *filesNow + QStringList { projectRowStateOf(rowNow) } == mark.projectState;
}

Result<ProjectRow> ResetRun::rowAsItIsNow(const ProjectRow& asked)
{
    std::optional<ProjectRow> row;
    try {
        row = readProjectRow(m_family.registry(), asked.number(), m_schema);
    } catch (const db::DbError& error) {
        return Status::failure(error.numberedText());
    }
    if (!row)
        return Status::failure(QStringLiteral("工事テーブルに番号 %1 の行がなくなりました。").arg(asked.number()));
    if (row->dataPath() != asked.dataPath())
        return Status::failure(QStringLiteral("工事テーブルの番号 %1 のデータパスが %2 から %3 に変わりました。")
                                   .arg(QString::number(asked.number()), asked.dataPath(), row->dataPath()));
    return *row;
}

std::optional<ProjectResult> ResetRun::backUpIntoSet(const ProjectRow& row, const ResetTarget& target,
    const ResetSituation& situation, bool earlierStaysCurrent, const QString& appDrive, StagedSet& staged,
    bool& handDrawn)
{
    const qint64 number = row.number();
    const QString name = row.name();
    const SiteNames& names = target.names();
    removeLeftOverWork(names);
    const BackupProfile profile = BackupProfile::resetProgram(
        appDrive, situation.takeoffPresent ? QStringLiteral("ON") : QStringLiteral("OFF"));
    VolumeWriter writer(profile, m_boxes, m_pump);
    if (const Status begun = staged.begin(); !begun)
        return ProjectResult::failed(number, name, QStringLiteral("バックアップ先の準備"), begun.message());
    writer.writeInto(staged.folder(), staged.setFolder());
    KindCollectors collectors(writer, m_archiver, m_boxes, CollectorOptions::resetProgram());

    // Every kind the wipe deletes or changes, on either side, each checked as soon as it is written: the first
    // that fails ends the project, so the summary names what the user saw last.
    const auto stopsAt = [&](BackupKind kind, const KindOutcome& written) -> std::optional<ProjectResult> {
        if (written.state == KindOutcome::State::NoData)
            return std::nullopt;
        if (written.state == KindOutcome::State::Cancelled)
            return ProjectResult::failed(number, name, backupStep(kind), QStringLiteral("取り消されました。"));
        if (written.state == KindOutcome::State::Failed)
            return ProjectResult::failed(number, name, backupStep(kind), written.reason);
        if (const Status verified = verifyWrittenKind(staged.folder(), kind, written.volumes, written.source);
            !verified)
            return ProjectResult::refused(
                number, name, QStringLiteral("バックアップの確認"), staged.asTheSet(verified.message()));
        return std::nullopt;
    };
    if (auto stop = stopsAt(BackupKind::FloorPlan, collectors.Backup_HeimenData(names)))
        return stop;
    if (auto stop = stopsAt(BackupKind::Takeoff, writer.Write_HiroiVolumes(names)))
        return stop;
    if (auto stop = stopsAt(BackupKind::Processing, writer.Write_VovizVolumes(names)))
        return stop;
    const KindOutcome handDrawnWritten = collectors.backUpHandDrawn(names);
    handDrawn = handDrawnWritten.state != KindOutcome::State::NoData;
    if (auto stop = stopsAt(BackupKind::HandDrawn, handDrawnWritten))
        return stop;
    if (situation.woodenPresent) {
        if (auto stop = stopsAt(BackupKind::Wooden, collectors.Backup_MokuzoData(names)))
            return stop;
    }
    const SetReplacement replacement { earlierStaysCurrent ? SetReplacement::Earlier::StaysCurrent
                                                           : SetReplacement::Earlier::KeptAside,
        keptSetName(names.siteFolderName(), m_clock.now()) };
    if (const Status committed = staged.commit(replacement); !committed)
        return ProjectResult::failed(number, name, QStringLiteral("バックアップの保存"), committed.message());
    return std::nullopt;
}

ProjectResult ResetRun::wipeUnderGuard(const ProjectRow& row, const ResetTarget& target, const WipeRequest& request,
    const QString& appDrive, bool handDrawn, const QString& setFolder, const ResetMarkContent& markBefore,
    WipeGuard& guard)
{
    const qint64 number = row.number();
    const QString name = row.name();
    const bool noConfirmation = request.noConfirmation;
    // The set is complete and in place: from here on the project's data may go. A step that fails before
    // anything of the project is touched refuses it; one that fails later leaves the set to restore.
    const auto stoppedAt = [&](const QString& step, const Status& failure) {
        if (!guard.touchedProject()) {
            // Nothing went: the set holds the project as it is, and is marked as before.
            (void)writeResetMark(setFolder, markBefore.mark, markBefore.projectState);
            return ProjectResult::refused(number, name, step, failure.message());
        }
        return ProjectResult::failed(number, name, step, failure.message(), setFolder);
    };
    // No other program may still read a database the wipe writes: its commit at the end would fail.
    if (const Status closed = guard.closeToReaders(); !closed)
        return stoppedAt(QStringLiteral("削除の準備"), closed);
    // Until the wipe has ended, the set holds more than the project: a later run that finds it so (this one
    // stopped part-way) keeps it where number + Enter finds it.
    if (const Status marked = writeResetMark(setFolder, ResetMark::Wiping); !marked)
        return stoppedAt(QStringLiteral("削除の準備"), marked);
    if (handDrawn) {
        if (const Status emptied = DelTegakiFolder(target, appDrive, noConfirmation, m_boxes, m_view, guard); !emptied)
            return stoppedAt(QStringLiteral("手書きデータの削除"), emptied);
        // The settings file of drive C:, whichever drive the program runs from.
        const QString fixedSettingsFile = QStringLiteral("C:") + steelIniPath();
        const QString settingsCopy
            = appDrive + dataFile(target.names().siteFolderName() + QStringLiteral("\\STEEL.INI"));
        // Without the fixed settings file nothing is copied, and nothing is said; nor for a copy that fails, which
        // leaves the folder as a missing file would.
        if (winfs::fileExists(fixedSettingsFile))
            (void)winfs::copyFile(fixedSettingsFile, settingsCopy);
        if (!noConfirmation)
            m_boxes.ask(
                QStringLiteral("削除が完了しました。"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("削除完了"));
    }

    const WipeOutcome wiped = ProjectWipe(m_family, m_boxes, m_view).Reset_Project(target, request, guard);
    const Status finished = guard.finish();
    if (wiped.end == WipeOutcome::End::Failed)
        return stoppedAt(wipeStepName(wiped.failedStep.value_or(WipeStep::SiteData)) + QStringLiteral("の削除"),
            Status::failure(wiped.failure));
    if (!finished)
        return stoppedAt(QStringLiteral("データベースの書き込み"), finished);
    markWiped(target, setFolder);
    if (wiped.rowChangedSinceBackup) {
        // The data went into the set; the edited row stays, as no set holds it. The summary says so, in place
        // of the box of a reset that went all the way.
        for (const auto& [step, why] : wiped.passedOver) {
            if (step == WipeStep::RowUpdate)
                return ProjectResult::donePassingOver(number, name, QStringLiteral("工事名の消去"), why, setFolder);
        }
    }

    if (!noConfirmation)
        m_boxes.ask(name + QStringLiteral(" をごわさんしました！"), MsgButtons::CancelTryContinue, MsgIcon::Information,
            QString());
    try {
        selection::clear(m_family.registry(), number);
    } catch (const db::DbError&) {
        // Every flag is cleared again at the end of the run.
    }
    return ProjectResult::done(number, name);
}

void ResetRun::markWiped(const ResetTarget& target, const QString& setFolder)
{
    // Without what the emptied project holds, the mark stays Wiping: the set stays current, which loses nothing.
    std::optional<ProjectRow> row;
    try {
        row = readProjectRow(m_family.registry(), target.number(), m_schema);
    } catch (const db::DbError&) {
        return;
    }
    if (!row)
        return;
    if (const Result<QStringList> state = projectStateOf(target.names(), *row))
        (void)writeResetMark(setFolder, ResetMark::Wiped, *state);
}

void ResetRun::endRun(Outcome& outcome)
{
    m_view.setProgressVisible(false);
    try {
        selection::clearAll(m_family.registry());
    } catch (const db::DbError& error) {
        m_boxes.inform(QStringLiteral("選の印を消せません。\r") + error.numberedText());
    }
    if (m_controlsDisabled)
        m_view.setRunControlsEnabled(true);
    m_view.untickNoConfirmationMark();
    m_reset.rangeMode = 0;
    if (needsSummary(outcome.projects))
        m_boxes.inform(resetSummaryText(outcome.projects));
    if (m_reset.isUnattended())
        outcome.endsProgram = true;
    else
        m_view.endInteractiveRun();
}

} // namespace krm::reset
