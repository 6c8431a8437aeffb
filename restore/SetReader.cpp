#include "restore/SetReader.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/CopyPacer.h"
#include "backupset/FileVolumeSink.h"
#include "backupset/KindFiles.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WriteFailure.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

namespace krm::restore {
namespace {

QString missingInformationQuestion(BackupKind kind)
{
    return setnames::informationFileName(backupKindInfo(kind).stem)
        + QStringLiteral("が見つかりません。強行しますか？(その場合最後ではキャンセルしてください。)");
}

QString otherSetPrompt(BackupKind kind, int k)
{
    return QStringLiteral("%1の%2番目は別のバックアップのものです。\r入れ直すかキャンセルして下さい。")
        .arg(backupKindInfo(kind).restoreName)
        .arg(k + 1);
}

} // namespace

Status SetReader::checkVolumeLength(const QString& volume, qint64 length)
{
    // No writer cuts a volume longer than the hard disk's volume size: anything beyond it is not the set's.
    if (length > backupset::HardDiskVolumeSize)
        return Status::failure(QStringLiteral("%1: 長さ %2 バイトはボリュームとして長すぎます（%3 バイトまで）。")
                                   .arg(volume)
                                   .arg(length)
                                   .arg(backupset::HardDiskVolumeSize));
    return Status::success();
}

Status SetReader::checkRoom(const QString& joined, qint64 length)
{
    // The joined file must fit on this computer's disk: a volume that cannot is refused before it is copied.
    const auto free = winfs::freeSpace(joined);
    if (free && *free < length)
        return Status::failure(QStringLiteral("%1: %2").arg(joined, DiskFullText));
    return Status::success();
}

SetReader::SetReader(MessageBoxes& boxes, EventPump& pump, RestoreSource source, ArchiverCall archiver)
    : m_boxes(boxes)
    , m_pump(pump)
    , m_source(std::move(source))
    , m_placing(boxes, std::move(archiver), m_source.number)
{
}

bool isRemovableDrive(const QString& drive)
{
    return backupset::isFloppyDrive(drive, Qt::CaseInsensitive);
}

bool SetReader::isFloppy() const
{
    return isRemovableDrive(m_source.drive);
}

QString SetReader::volumeName(BackupKind kind, int k, const QString& backupFolder) const
{
    return backupset::volumePath(backupFolder, kind, k);
}

RestoreOutcome SetReader::restoreKind(BackupKind kind, const QString& backupFolder, const SiteNames& names)
{
    prepareFolders(kind);
    if (std::optional<RestoreOutcome> ended = joinVolumes(kind, backupFolder))
        return *ended;
    return m_placing.stage(kind, names);
}

void SetReader::prepareFolders(BackupKind kind) const
{
    // The folders the kind's joined file goes to and its files come from; failures here show later, where the
    // folders are used.
    (void)winfs::ensureFolder(carrierFolder(kind));
}

RestoreOutcome SetReader::fail(BackupKind kind, const QString& reason)
{
    m_boxes.inform(restoreFailureMessage(kind, reason));
    return RestoreOutcome::failed(reason);
}

std::optional<RestoreOutcome> SetReader::joinVolumes(BackupKind kind, const QString& backupFolder)
{
    m_volumeCount = -1;
    m_infText.clear();
    const QString joined = RestorePlacing::joinedFile(kind);
    FileVolumeSink sink;
    if (Status begun = sink.begin(joined); !begun)
        return fail(kind, begun.message());

    CopyPacer pacer(isFloppy());
    qint64 total = 0;
    for (int k = 0;; ++k) {
        const Check check = checkVolume(kind, k, backupFolder);
        if (check == Check::NoData)
            return RestoreOutcome::noData();
        if (check == Check::Cancelled)
            return RestoreOutcome::cancelled();

        // After OK at the missing-volume prompt the volume may still be absent: the kind fails, nothing short
        // is placed. A link, a device or a pipe in the volume's place is refused.
        const QString volume = volumeName(kind, k, backupFolder);
        QFile file;
        if (Status opened = winfs::openRegularFile(volume, file, QIODevice::Unbuffered); !opened)
            return fail(kind, opened.message());
        const qint64 length = file.size();
        if (Status sized = checkVolumeLength(volume, length); !sized)
            return fail(kind, sized.message());
        if (Status room = checkRoom(joined, length); !room)
            return fail(kind, room.message());
        for (qint64 done = 0; done < length;) {
            m_pump.pump();
            const qint64 piece = std::min(pacer.nextPiece(), length - done);
            QElapsedTimer timer;
            timer.start();
            if (Status appended = sink.append(file, piece); !appended)
                return fail(kind, QStringLiteral("%1: %2").arg(volume, appended.message()));
            pacer.finished(piece, timer.nsecsElapsed());
            done += piece;
        }
        total += length;
        if (k + 1 == m_volumeCount)
            break;
    }
    if (Status committed = sink.commit(false); !committed)
        return fail(kind, committed.message());
    const auto length = winfs::fileLength(joined);
    if (!length || *length != total) {
        (void)winfs::removeFile(joined); // a short file is never placed, removed or not
        return fail(kind,
            QStringLiteral("%1: 長さ %2 バイトがボリュームの合計 %3 バイトと違います。")
                .arg(joined)
                .arg(length.valueOr(-1))
                .arg(total));
    }
    return std::nullopt;
}

SetReader::Check SetReader::checkVolume(BackupKind kind, int k, const QString& backupFolder)
{
    bool prompted = false;
    for (;;) {
        const Check check = checkMedium(kind, k, backupFolder, prompted);
        if (check != Check::OtherSet)
            return check;
        // The medium in the drive holds another set's volume: asked for again, or the kind ends.
        if (m_boxes.ask(otherSetPrompt(kind, k), MsgButtons::OkCancel) != MsgAnswer::Ok)
            return Check::Cancelled;
        prompted = true;
    }
}

SetReader::Check SetReader::checkMedium(BackupKind kind, int k, const QString& backupFolder, bool prompted)
{
    const QString number = QString::number(k + 1);
    if (isFloppy() && !prompted) {
        QString prompt;
        if (m_volumeCount < 1)
            prompt = number + QStringLiteral("番目を入れてください");
        else if (backupset::isFloppyDrive(m_source.drive))
            prompt = QString::number(m_volumeCount) + QStringLiteral("枚中") + number
                + QStringLiteral("番目のフロッピーを入れてください");
        else
            prompt = QString::number(m_volumeCount) + QStringLiteral("個中") + number
                + QStringLiteral("番目のメディアを入れてください（ハードディスクならばそのままＯＫ）");
        if (m_boxes.ask(prompt, MsgButtons::OkCancel) != MsgAnswer::Ok)
            return Check::Cancelled;
    }

    // Whatever stands under the volume's name is taken for it: a link, a pipe or a device is then refused by
    // name when it is opened.
    if (!winfs::entryExists(volumeName(kind, k, backupFolder))) {
        if (k == 0) {
            m_boxes.inform(backupKindInfo(kind).restoreNoDataText);
            return Check::NoData;
        }
        if (m_boxes.ask(
                number + QStringLiteral("番目でエラーです。入れ直すかキャンセルして下さい。"), MsgButtons::OkCancel)
            != MsgAnswer::Ok)
            return Check::Cancelled;
    }

    const std::optional<backupset::InformationFile> information = readInformationFile(kind, backupFolder);
    if (!information) {
        // A text from an earlier information file of the kind stands in for this one.
        if (!m_infText.isEmpty())
            return Check::Read;
        return m_boxes.ask(missingInformationQuestion(kind), MsgButtons::YesNo) == MsgAnswer::Yes ? Check::Read
                                                                                                  : Check::Cancelled;
    }
    // A volume still missing after OK fails when it is opened: the medium's set does not matter then.
    if (winfs::entryExists(volumeName(kind, k, backupFolder)) && !belongsToTheSet(*information, k))
        return Check::OtherSet;
    m_volumeCount = information->volumeCount;
    m_infText = information->text;
    return Check::Read;
}

bool SetReader::belongsToTheSet(const backupset::InformationFile& information, int k)
{
    // The first information file of the run names the set; a set written before carries no mark, and then
    // none of its files may.
    if (!m_setMark) {
        m_setMark.emplace();
        if (information.mark)
            m_setMark->emplace(backupset::SetMark { information.mark->identity, {} });
    }
    if (!information.mark || !*m_setMark)
        return !information.mark && !*m_setMark;
    return information.mark->identity == (*m_setMark)->identity && information.mark->holds(k + 1);
}

std::optional<backupset::InformationFile> SetReader::readInformationFile(
    BackupKind kind, const QString& backupFolder) const
{
    // Title, count and text, as the volume writer put them; the title is not compared. Three short lines and
    // the set's mark: a larger file, a link, a device or a pipe counts as unreadable.
    const auto bytes = winfs::readRegularFile(
        backupset::informationFilePath(backupFolder, kind), backupset::MaxInformationFileBytes);
    if (!bytes)
        return std::nullopt;
    return backupset::parseInformationFile(*bytes);
}

} // namespace krm::restore
