#include "backup/BackupRun.h"

#include "backupset/BackupProfile.h"
#include "backupset/KindCollectors.h"
#include "backupset/KindFiles.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "backupset/VolumeWriter.h"
#include "db/DbError.h"
#include "office/FamilyState.h"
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

namespace krm {

QString cDriveWarningText()
{
    return QStringLiteral("バックアップ先 「C:」　は特別な場所です。") + QStringLiteral("\r\r")
        + QStringLiteral("システムが「ごあさん」「データ送信」などの保管場所として使用します。 ")
        + QStringLiteral("\r\r")
        + QStringLiteral(" 現場データを他の現場番号へコピーをする時など、お客様でも一時的な利用のみにとどめて下さい。")
        + QStringLiteral("\r\r") + QStringLiteral("一時的なご利用の場合には　Ｙ　を押して先にお進み下さい。");
}

QString backupResultText(const std::vector<std::pair<BackupKind, KindOutcome>>& kinds)
{
    QStringList failed;
    for (const auto& [kind, outcome] : kinds) {
        if (outcome.state == KindOutcome::State::Failed)
            failed << backupKindInfo(kind).promptWord.trimmed();
    }
    if (failed.isEmpty())
        return QStringLiteral("バックアップ完了");
    return QStringLiteral("バックアップできなかったデータがあります。\r") + failed.join(QLatin1Char('\r'));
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

bool BackupRun::kindConfirmed(BackupKind kind, const QString& name, const QString& targetDrive, bool floppy)
{
    if (!floppy)
        return true;
    const QString text = backupKindInfo(kind).promptWord + QStringLiteral("[ ") + name
        + QStringLiteral(" ]をバックアップします。\r") + QStringLiteral("保存するメディアを ") + targetDrive
        + QStringLiteral(" ドライブにセットして下さい。");
    return m_boxes.ask(text, MsgButtons::YesNo, MsgIcon::Information, QString()) == MsgAnswer::Yes;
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

    const SiteNames names = SiteNames::of(row->dataPath());
    // A data path comes from the registry: one that is no plain GENBA file name would steer the set to
    // other files.
    if (!names.dataPath.isEmpty() && !isAcceptableDataPath(names.dataPath)) {
        m_view.closeWait();
        m_boxes.inform(refusedDataPathMessage(names.dataPath));
        m_view.focusExit();
        return Outcome { End::RefusedDataPath, {} };
    }

    const Status recorded = writeProjectRecord(*row);
    if (!recorded) {
        m_view.closeWait();
        m_boxes.inform(QStringLiteral("工事情報ファイル %1 を書き込めません。バックアップを中止します。\r")
                           .arg(winpath::fileName(setnames::projectRecordPath()))
            + recorded.message());
        m_view.focusExit();
        return Outcome { End::RecordNotWritten, {} };
    }
    if (names.dataPath.isEmpty())
        return stop(End::NoDataPath);

    // The transmission program reads the project from these two keys; a failure leaves it without them.
    const QString nextProgram = QString::fromUtf16(NextProgramIniPath);
    (void)profile::writeString(QStringLiteral("データ送信"), QStringLiteral("PathNa"), names.dataPath, nextProgram);
    (void)profile::writeString(QStringLiteral("データ送信"), QStringLiteral("HPathNa"), names.takeoffName, nextProgram);
    // The backup goes on whether or not the transmission program could be started.
    (void)m_launcher.runAndWait(QString::fromUtf16(TransmissionProgramPath));
    m_pump.pump();

    const BackupProfile profile = BackupProfile::backupProgram(targetDrive);
    VolumeWriter writer(profile, m_boxes, m_pump);
    KindCollectors collectors(writer, m_archiver, m_boxes);
    (void)writer.Make_BackupFolder(names.dataPath);

    Outcome outcome;
    outcome.end = End::Completed;
    const bool floppy = profile.floppy;

    if (isPresent(BackupKind::FloorPlan, names)
        && kindConfirmed(BackupKind::FloorPlan, names.siteSuffix, targetDrive, floppy))
        outcome.kinds.emplace_back(
            BackupKind::FloorPlan, collectors.Backup_HeimenData(names.dataPath, names.siteSuffix));

    if (isPresent(BackupKind::Wooden, names)
        && kindConfirmed(BackupKind::Wooden, names.siteSuffix, targetDrive, floppy))
        outcome.kinds.emplace_back(BackupKind::Wooden, collectors.Backup_MokuzoData(names.dataPath, names.siteSuffix));

    if (kindConfirmed(BackupKind::Takeoff, names.takeoffName, targetDrive, floppy))
        outcome.kinds.emplace_back(BackupKind::Takeoff, writer.Write_HiroiVolumes(names.dataPath, names.takeoffName));

    if (kindConfirmed(BackupKind::Processing, names.dataPath, targetDrive, floppy))
        outcome.kinds.emplace_back(BackupKind::Processing, writer.Write_VovizVolumes(names.dataPath));

    if (isPresent(BackupKind::HandDrawn, names)
        && kindConfirmed(BackupKind::HandDrawn, names.dataPath, targetDrive, floppy)) {
        const auto files
            = winfs::list(winpath::append(projectFolder(BackupKind::HandDrawn, names), QStringLiteral("*.*")));
        if (files && !files->isEmpty()) {
            const Status packed = collectors.Pack_TegakiData(names.dataPath);
            outcome.kinds.emplace_back(BackupKind::HandDrawn,
                packed ? writer.Write_TegakiVolumes(names.dataPath) : KindOutcome::failed(packed.message()));
        }
    }

    m_view.closeWait();
    m_boxes.inform(backupResultText(outcome.kinds));
    m_view.focusExit();
    return outcome;
}

} // namespace krm
