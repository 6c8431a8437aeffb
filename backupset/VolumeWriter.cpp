#include "backupset/VolumeWriter.h"

#include "backupset/BackupSetFormat.h"
#include "backupset/FileVolumeSink.h"
#include "backupset/KindFiles.h"
#include "backupset/ProjectRecordFile.h"
#include "office/HeldDatabase.h"
#include "platform/Drives.h"
#include "platform/EventPump.h"
#include "platform/MessageBoxes.h"
#include "platform/WinFs.h"
#include "platform/WinPath.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace krm {

VolumeWriter::VolumeWriter(BackupProfile profile, MessageBoxes& boxes, EventPump& pump, VolumeSink* sink)
    : m_profile(std::move(profile))
    , m_boxes(boxes)
    , m_pump(pump)
    , m_pacer(m_profile.floppy)
    , m_setIdentity(backupset::newSetIdentity())
{
    if (!sink) {
        m_ownSink = std::make_unique<FileVolumeSink>();
        sink = m_ownSink.get();
    }
    m_sink = sink;
}

VolumeWriter::~VolumeWriter() = default;

namespace {

// The block a database's volumes are read in: large enough that system calls do not hold the cut up.
constexpr qsizetype DatabaseBlock = 128 * 1024;

// The file a kind is cut from: the archive for an archived kind (where the collectors made it, or the kind's
// own), else the project's database.
QString sourceOf(BackupKind kind, const SiteNames& names, const QString& archivePath)
{
    if (backupKindInfo(kind).archived)
        return archivePath.isEmpty() ? carrierFile(kind) : archivePath;
    return projectDatabase(kind, names);
}

} // namespace

QString VolumeWriter::backupFolder(const SiteNames& names) const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return backupset::backupFolder(m_profile.drive, names);
}

Status VolumeWriter::Make_BackupFolder(const SiteNames& names)
{
    if (!m_profile.cleansBackupFolder)
        return Status::success();
    const QString folder = backupFolder(names);
    if (Status links = winfs::refuseLinks(folder); !links)
        return links;
    (void)winfs::ensureFolder(folder); // a folder that cannot be made fails its cleaning and writing next
    for (const QString& pattern : { QStringLiteral("*.inf"), QStringLiteral("*.0??") }) {
        const auto removed = winfs::removeMatching(winpath::append(folder, pattern));
        if (!removed)
            return removed.status();
    }
    return Status::success();
}

void VolumeWriter::prepareFolder(const QString& folder)
{
    // Nothing goes through a link: the information file's writer then refuses the folder, named. Both are
    // tried again before each volume, where a failure counts (writeInformationFile).
    if (!winfs::refuseLinks(folder))
        return;
    (void)winfs::ensureFolder(folder);
    (void)copyProjectRecord(folder);
}

Status VolumeWriter::copyProjectRecord(const QString& folder)
{
    const auto record = winfs::readFile(setnames::projectRecordPath());
    if (!record)
        return record.status();
    return writeSetFile(backupset::projectRecordCopyPath(folder), *record);
}

Status VolumeWriter::writeSetFile(const QString& winPath, const QByteArray& bytes)
{
    // Written before every volume: a file whose bytes are there already is left as it is (the record copy on a
    // medium still in the drive), as replacing a file while a volume is written back waits for the whole volume
    // on a journalling disk. The information file lists the volumes on the medium, so it is replaced each time.
    // A link in its place is never read: it is replaced like any other file.
    const auto old = winfs::readRegularFile(winPath, bytes.size());
    if (old && *old == bytes)
        return Status::success();
    Status status = m_sink->begin(winPath);
    if (status)
        status = m_sink->appendBytes(bytes);
    if (status)
        status = m_sink->commit(m_profile.floppy);
    if (!status)
        m_sink->abandon();
    return status;
}

KindOutcome VolumeWriter::writeInformationFile(BackupKind kind, int k, int volumeCount, const SiteNames& names)
{
    const QString folder = backupFolder(names);
    const bool prompted = m_profile.asksForMedia(kind, volumeCount);
    const QString prompt = QString::number(volumeCount) + QStringLiteral("個中") + QString::number(k + 1)
        + backupKindInfo(kind).mediumPromptTail;
    for (;;) {
        if (prompted && m_boxes.ask(prompt, MsgButtons::OkCancel) != MsgAnswer::Ok)
            return KindOutcome::cancelled(k);
        // A medium whose set folder is a link would have the set written where the link points.
        if (Status links = winfs::refuseLinks(folder); !links)
            return KindOutcome::failed(links.message());
        (void)winfs::ensureFolder(folder); // a folder that cannot be made fails the record copy below
        Status status = copyProjectRecord(folder);
        const QString information = backupset::informationFilePath(folder, kind);
        if (status)
            status = writeSetFile(
                information, backupset::informationFileBytes(kind, volumeCount, markBeside(information, k)));
        if (status)
            return KindOutcome::written(volumeCount, {}); // no volume cut: no source
        // With a prompt the user can set another medium or cancel.
        if (!prompted)
            return KindOutcome::failed(status.message());
    }
}

backupset::SetMark VolumeWriter::markBeside(const QString& informationFile, int k) const
{
    // The medium in the drive already holds volumes of this set when its information file is this set's: the
    // volume about to be written joins them. Anything else there belongs to another set and goes.
    backupset::SetMark mark { m_setIdentity, { k + 1 } };
    const auto old = winfs::readRegularFile(informationFile, backupset::MaxInformationFileBytes);
    const auto read = old ? backupset::parseInformationFile(*old) : std::nullopt;
    if (read && read->mark && read->mark->identity == m_setIdentity) {
        mark.volumes = read->mark->volumes;
        if (!mark.holds(k + 1)) {
            mark.volumes.push_back(k + 1);
            std::sort(mark.volumes.begin(), mark.volumes.end());
        }
    }
    return mark;
}

KindOutcome VolumeWriter::writeKind(BackupKind kind, const SiteNames& names, const QString& archivePath)
{
    const BackupKindInfo& info = backupKindInfo(kind);
    if (!m_profile.writes(kind))
        return KindOutcome::noData();
    const QString sourcePath = sourceOf(kind, names, archivePath);
    const QString folder = backupFolder(names);
    prepareFolder(folder);

    // A source that is not there is no data, unless the project's row names it; one that is there and cannot
    // be read is a failure.
    const auto host = winfs::hostPath(sourcePath);
    if (!host)
        return fail(kind, folder, 0, host.message());
    const QFileInfo sourceInfo(*host);
    if (!sourceInfo.exists() && info.sourceRequired)
        return fail(kind, folder, 0, QStringLiteral("%1: ファイルが見つかりません。").arg(sourcePath));
    if (sourceInfo.isFile() && sourceInfo.size() == 0 && info.sourceRequired)
        return fail(kind, folder, 0, QStringLiteral("%1: ファイルが空です。").arg(sourcePath));
    if (!sourceInfo.exists() || (sourceInfo.isFile() && sourceInfo.size() == 0)) {
        showClosingMessage(kind, false);
        return KindOutcome::noData();
    }
    if (!sourceInfo.isFile())
        return fail(kind, folder, 0, QStringLiteral("%1: 読み込めません。").arg(sourcePath));
    const qint64 volumeSize = m_profile.volumeSize();
    const auto tooLarge = [&](qint64 length) {
        const int count = backupset::volumeCount(length, volumeSize);
        return count > backupset::MaxVolumeCount
            ? QStringLiteral("%1: %2個のメディアに分けるには大きすぎます。").arg(sourcePath).arg(count)
            : QString();
    };
    if (const QString refused = tooLarge(sourceInfo.size()); !refused.isEmpty())
        return fail(kind, folder, 0, refused);
    // A database is cut straight from the file, held so that no writer can commit while it is cut, and only
    // when it is one a restore can place: anything else would replace the earlier set's good one. The engine's
    // check of the whole file runs beside the cut, and a file that fails it leaves no volume behind.
    HeldDatabase held;
    QFile archive(*host);
    qint64 length = 0;
    if (info.archived) {
        if (!archive.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return fail(kind, folder, 0, QStringLiteral("%1: 読み込めません。").arg(sourcePath));
        length = archive.size();
    } else {
        if (Status taken = held.hold(*host, sourcePath); !taken)
            return fail(kind, folder, 0, taken.message());
        length = held.size();
        // Floppies are not asked for in vain: there the whole check comes first.
        const auto timing = m_profile.floppy ? HeldDatabase::CheckTiming::First : HeldDatabase::CheckTiming::Beside;
        if (Status checked = held.check(info.requiredTables, timing); !checked)
            return fail(kind, folder, 0, checked.message());
    }
    const int count = backupset::volumeCount(length, volumeSize);
    if (count == 0) {
        showClosingMessage(kind, false);
        return KindOutcome::noData();
    }
    if (const QString refused = tooLarge(length); !refused.isEmpty())
        return fail(kind, folder, 0, refused);

    for (int k = 0; k < count; ++k) {
        // A check that has failed meanwhile asks for no further medium.
        if (Status checked = held.checkSoFar(); !checked)
            return fail(kind, folder, k, checked.message());
        const KindOutcome inf = writeInformationFile(kind, k, count, names);
        if (inf.state == KindOutcome::State::Cancelled)
            return inf;
        if (inf.state == KindOutcome::State::Failed)
            return fail(kind, folder, k, inf.reason);
        const qint64 volumeLength = std::min(volumeSize, length - k * volumeSize);
        const QString name = backupset::volumePath(folder, kind, k);
        if (winfs::fileExists(name)) {
            const Status removed = winfs::removeFile(name);
            if (!removed)
                return fail(kind, folder, k, removed.message());
        }
        const Status written = info.archived ? writeVolume(archive, name, volumeLength)
                                             : writeVolume(held, k * volumeSize, name, volumeLength);
        if (!written)
            return fail(kind, folder, k, written.message());
    }
    if (Status checked = held.release(); !checked)
        return fail(kind, folder, count, checked.message());
    showClosingMessage(kind, true);
    return KindOutcome::written(count, sourcePath);
}

Status VolumeWriter::writePacedVolume(
    const QString& name, qint64 length, const std::function<Status(qint64 done, qint64 piece)>& appendPiece)
{
    Status status = m_sink->begin(name);
    for (qint64 done = 0; status && done < length;) {
        m_pump.pump();
        const qint64 piece = std::min(m_pacer.nextPiece(), length - done);
        QElapsedTimer timer;
        timer.start();
        status = appendPiece(done, piece);
        m_pacer.finished(piece, timer.nsecsElapsed());
        done += piece;
    }
    if (status)
        status = m_sink->commit(m_profile.floppy);
    if (!status)
        m_sink->abandon();
    return status;
}

Status VolumeWriter::writeVolume(QFile& source, const QString& name, qint64 length)
{
    return writePacedVolume(name, length, [&](qint64, qint64 piece) { return m_sink->append(source, piece); });
}

Status VolumeWriter::writeVolume(HeldDatabase& source, qint64 offset, const QString& name, qint64 length)
{
    // Through the engine's handle, one bounded block at a time: memory stays flat whatever the source's size.
    if (m_block.isEmpty())
        m_block.resize(DatabaseBlock);
    return writePacedVolume(name, length, [&](qint64 done, qint64 piece) {
        Status status = Status::success();
        for (qint64 put = 0; status && put < piece;) {
            const qint64 block = std::min<qint64>(m_block.size(), piece - put);
            status = source.read(offset + done + put, m_block.data(), block);
            if (status)
                status = m_sink->appendBytes(block == m_block.size() ? m_block : m_block.first(block));
            put += block;
        }
        return status;
    });
}

KindOutcome VolumeWriter::fail(BackupKind kind, const QString& folder, int volumesWritten, const QString& why)
{
    const QString reason
        = m_shownFolder.isEmpty() ? why : QString(why).replace(m_folder, m_shownFolder, Qt::CaseInsensitive);
    // On a medium that was changed in between, the earlier volumes are out of reach; what is here goes (never
    // through a link; a file that is not there, or not on this medium, is no further failure).
    if (winfs::refuseLinks(folder)) {
        (void)winfs::removeFile(backupset::informationFilePath(folder, kind));
        for (int k = 0; k < volumesWritten; ++k)
            (void)winfs::removeFile(backupset::volumePath(folder, kind, k));
    }
    m_boxes.inform(kindFailureMessage(kind, reason));
    return KindOutcome::failed(reason);
}

void VolumeWriter::showClosingMessage(BackupKind kind, bool written)
{
    if (!m_profile.floppy || !m_profile.closingMessages)
        return;
    const BackupKindInfo& info = backupKindInfo(kind);
    const QString& text = written ? info.successText : info.noDataText;
    if (!text.isEmpty())
        m_boxes.inform(text);
}

} // namespace krm
