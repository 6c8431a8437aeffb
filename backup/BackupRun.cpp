#include "backup/BackupRun.h"

#include "backupset/BackupProfile.h"
#include "backupset/KeptSets.h"
#include "backupset/KindCollectors.h"
#include "backupset/KindFiles.h"
#include "backupset/LeftOverWork.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/ResetMark.h"
#include "backupset/SiteNames.h"
#include "backupset/StagedSet.h"
#include "backupset/VolumeWriter.h"
#include "db/DbError.h"
#include "office/FamilyState.h"
#include "office/OfficePaths.h"
#include "office/ProjectTable.h"
#include "office/TextNumbers.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "platform/PrivateProfile.h"
#include "platform/ProcessLauncher.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace krm::backup {

QString cDriveWarningText()
{
    return QStringLiteral("バックアップ先 「C:」　は特別な場所です。") + QStringLiteral("\r\r")
        + QStringLiteral("システムが「ごあさん」「データ送信」などの保管場所として使用します。 ")
        + QStringLiteral("\r\r")
        + QStringLiteral(" 現場データを他の現場番号へコピーをする時など、お客様でも一時的な利用のみにとどめて下さい。")
        + QStringLiteral("\r\r") + QStringLiteral("一時的なご利用の場合には　Ｙ　を押して先にお進み下さい。");
}

bool isBackedUp(const KindOutcome& outcome)
{
    return outcome.state == KindOutcome::State::Written || outcome.state == KindOutcome::State::NoData;
}

QString backupResultText(const BackupRun::Outcome& outcome)
{
    using SetEnd = BackupRun::SetEnd;
    // On the floppy drive a kind cancelled at a medium prompt is not listed: the user chose to end it there.
    const bool floppy = outcome.set == SetEnd::EarlierGone;
    QStringList missing;
    for (const auto& [kind, result] : outcome.kinds) {
        if (!isBackedUp(result) && !(floppy && result.state == KindOutcome::State::Cancelled))
            missing << backupKindInfo(kind).promptWord.trimmed();
    }
    switch (outcome.set) {
    case SetEnd::NotReplaced:
        return QStringLiteral("バックアップできませんでした。前回のバックアップはそのまま残っています。\r")
            + outcome.setFailure;
    case SetEnd::EarlierKept:
        return QStringLiteral("バックアップできなかったデータがあります。\r") + missing.join(QLatin1Char('\r'))
            + QStringLiteral("\r\r新しいバックアップは作らず、前回のバックアップをそのまま残しました。");
    case SetEnd::WrittenWithout:
        // A set kept aside here is one a reset of the project wrote while this run wrote its own.
        return QStringLiteral("バックアップできなかったデータがあります。\r") + missing.join(QLatin1Char('\r'))
            + (outcome.keptResetSet.isEmpty()
                    ? QString()
                    : QStringLiteral("\r\rごわさんのバックアップは %1 に残しました。").arg(outcome.keptResetSet));
    case SetEnd::EarlierGone:
        return QStringLiteral("バックアップできなかったデータがあります。\r") + missing.join(QLatin1Char('\r'))
            + QStringLiteral("\r\r前回のバックアップは消去されています。");
    case SetEnd::NotWritten:
    case SetEnd::Replaced:
        break;
    }
    if (!outcome.keptResetSet.isEmpty())
        return QStringLiteral("バックアップ完了\r\rごわさんのバックアップは %1 に残しました。")
            .arg(outcome.keptResetSet);
    return QStringLiteral("バックアップ完了");
}

bool BackupRun::isPresent(BackupKind kind, const SiteNames& names)
{
    // A file, or for the hand-drawn kind a pattern: present when the listing holds anything.
    const auto found = winfs::list(presenceOf(kind, names));
    return found && !found->isEmpty();
}

BackupRun::Outcome BackupRun::stop(End end)
{
    m_view.closeWait();
    m_view.focusExit();
    return Outcome { end, {} };
}

BackupRun::Outcome BackupRun::refuse(End end, const QString& message)
{
    m_view.closeWait();
    m_boxes.inform(message);
    m_view.focusExit();
    return Outcome { end, {} };
}

bool BackupRun::kindConfirmed(BackupKind kind, const QString& name, const QString& targetDrive, bool floppy)
{
    if (!floppy)
        return true;
    const QString text = backupKindInfo(kind).promptWord + QStringLiteral("[ ") + name
        + QStringLiteral(" ]をバックアップします。\r") + QStringLiteral("保存するメディアを ") + targetDrive
        + QStringLiteral(" ドライブにセットして下さい。");
    return m_boxes.ask(text, MsgButtons::YesNo, MsgIcon::Information, QString()) == MsgAnswer::Yes;
}

void BackupRun::backUpKinds(
    const SiteNames& names, const QString& targetDrive, bool floppy, VolumeWriter& writer, Outcome& outcome)
{
    KindCollectors collectors(writer, m_archiver, m_boxes);
    const auto confirmed
        = [&](BackupKind kind) { return kindConfirmed(kind, kindArgument(kind, names), targetDrive, floppy); };

    if (isPresent(BackupKind::FloorPlan, names) && confirmed(BackupKind::FloorPlan))
        outcome.kinds.emplace_back(BackupKind::FloorPlan, collectors.Backup_HeimenData(names));

    if (isPresent(BackupKind::Wooden, names) && confirmed(BackupKind::Wooden))
        outcome.kinds.emplace_back(BackupKind::Wooden, collectors.Backup_MokuzoData(names));

    if (confirmed(BackupKind::Takeoff))
        outcome.kinds.emplace_back(BackupKind::Takeoff, writer.Write_HiroiVolumes(names));

    if (confirmed(BackupKind::Processing))
        outcome.kinds.emplace_back(BackupKind::Processing, writer.Write_VovizVolumes(names));

    if (isPresent(BackupKind::HandDrawn, names) && confirmed(BackupKind::HandDrawn))
        outcome.kinds.emplace_back(BackupKind::HandDrawn, collectors.backUpHandDrawn(names));
}

BackupRun::Outcome BackupRun::run(const QString& numberText, const QString& driveEntry)
{
    m_view.showWait(QStringLiteral("データバックアップ中"));

    std::optional<ProjectRow> row;
    try {
        const SchemaInfo schema = probeSchema(m_state.registry());
        const qint64 number = std::clamp<qint64>(
            leadingNumber(numberText), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        row = readProjectRow(m_state.registry(), number, schema);
    } catch (const db::DbError&) {
        row.reset();
    }
    if (!row)
        return stop(End::NoRow);

    const QString targetDrive = driveEntry.left(2);
    if (targetDrive.compare(QLatin1String("c:"), Qt::CaseInsensitive) == 0
        && m_boxes.ask(cDriveWarningText(), MsgButtons::YesNo, MsgIcon::Information, QString()) != MsgAnswer::Yes) {
        m_view.closeWait();
        return Outcome { End::NotConfirmed, {} };
    }

    // A data path comes from the registry: one that is no plain GENBA file name, or names another project's
    // files, would steer the set to other files.
    std::optional<ProjectDataPath> dataPath;
    if (!row->dataPath().isEmpty()) {
        auto checked = ProjectDataPath::check(row->number(), row->dataPath());
        if (!checked)
            return refuse(End::RefusedDataPath, checked.message());
        dataPath = *checked;
    }

    const Status recorded = writeProjectRecord(*row);
    if (!recorded)
        return refuse(End::RecordNotWritten,
            QStringLiteral("工事情報ファイル %1 を書き込めません。バックアップを中止します。\r")
                    .arg(winpath::fileName(setnames::projectRecordPath()))
                + recorded.message());
    if (!dataPath)
        return stop(End::NoDataPath);
    const SiteNames& names = dataPath->names();

    // The transmission program reads the project from these two keys; a failure leaves it without them.
    const QString nextProgram = nextProgramIniPath();
    (void)profile::writeString(QStringLiteral("データ送信"), QStringLiteral("PathNa"), names.dataPath(), nextProgram);
    (void)profile::writeString(
        QStringLiteral("データ送信"), QStringLiteral("HPathNa"), names.takeoffName(), nextProgram);
    // The backup goes on whether or not the transmission program could be started.
    (void)m_launcher.runAndWait(transmissionProgramPath());
    m_pump.pump();

    removeLeftOverWork(names);
    const BackupProfile profile = BackupProfile::backupProgram(targetDrive);
    VolumeWriter writer(profile, m_boxes, m_pump);
    StagedSet staged(targetDrive, names.siteFolderName());
    if (profile.floppy) {
        // Both sets cannot fit on a floppy: the earlier one's files go first, as they always did.
        if (Status links = winfs::refuseLinks(writer.backupFolder(names)); !links)
            return refuse(End::SetRefused, QStringLiteral("バックアップを中止します。\r") + links.message());
        // The floppy may not be in the drive yet: each kind asks for it, and again for one it cannot write.
        (void)writer.Make_BackupFolder(names);
    } else {
        if (Status begun = staged.begin(); !begun)
            return refuse(End::SetRefused, QStringLiteral("バックアップを中止します。\r") + begun.message());
        writer.writeInto(staged.folder());
    }

    Outcome outcome;
    outcome.end = End::Completed;
    backUpKinds(names, targetDrive, profile.floppy, writer, outcome);

    const bool complete = std::all_of(
        outcome.kinds.begin(), outcome.kinds.end(), [](const auto& kind) { return isBackedUp(kind.second); });
    if (profile.floppy) {
        // A kind the user cancelled at a medium prompt is the user's choice; one that failed is reported.
        const bool failed = std::any_of(outcome.kinds.begin(), outcome.kinds.end(),
            [](const auto& kind) { return kind.second.state == KindOutcome::State::Failed; });
        outcome.set = failed ? SetEnd::EarlierGone : SetEnd::Replaced;
    } else if (!complete && staged.hasEarlierSet()) {
        staged.abandon();
        outcome.set = SetEnd::EarlierKept;
    } else {
        // A set that a reset wrote may be the only copy of a wiped project: kept aside as the reset keeps one.
        const bool resetSet = readResetMark(staged.setFolder()).mark != ResetMark::None;
        const SetReplacement replacement = resetSet
            ? SetReplacement { SetReplacement::Earlier::KeptAside, keptSetName(names.siteFolderName(), m_clock.now()) }
            : SetReplacement {};
        if (Status committed = staged.commit(replacement); !committed) {
            outcome.set = SetEnd::NotReplaced;
            outcome.setFailure = committed.message();
        } else {
            outcome.set = complete ? SetEnd::Replaced : SetEnd::WrittenWithout;
            if (!staged.keptAs().isEmpty())
                outcome.keptResetSet = winpath::append(winpath::parent(staged.setFolder()), staged.keptAs());
        }
    }

    m_view.closeWait();
    m_boxes.inform(backupResultText(outcome));
    m_view.focusExit();
    return outcome;
}

} // namespace krm::backup
