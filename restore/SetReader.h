#pragma once
// Reads one data kind of a backup set from the medium and hands it to the placing (RestorePlacing.h). For
// volume k = 0, 1, ... the check asks for the medium on the floppy drive, looks for the volume and reads the
// kind's information file again (each floppy carries its own, with the total count); the volume is then
// appended to the kind's joined file on this computer, until the count read last is reached.
//
// The set's folder (on SourceDrive, of the source number) is built by the run; the volumes and the information
// file are the kind's (BackupSetFormat.h).
//
// Prompts, only when SourceDrive is "a:" or "A:" (compared exactly), before each volume: "<k+1>番目を入れて
// ください" while no count is known, then "<N>枚中<k+1>番目のフロッピーを入れてください" on "a:" or "<N>個中<k+1>番目
// のメディアを入れてください（ハードディスクならばそのままＯＫ）" on "A:". A missing first volume shows the kind's
// no-data text (NoData); a later one asks "<k+1>番目でエラーです。入れ直すかキャンセルして下さい。"; a missing or
// unreadable information file asks the kind's question, unless an earlier one of the kind gave a text.
//
// Every volume must be of one set: the information file read with it carries the set's mark (BackupSetFormat.h),
// which must be the one the run's first information file carried and list the volume among those the set put on
// that medium; a set written before carries none, and then no file of the run may. A volume of another set
// asks "<kind>の<k+1>番目は別のバックアップのものです。" with OK (the medium changed, looked at again) and Cancel.
//
// Outcomes: Cancel at any prompt, or No to the question: Cancelled. Failed, with restoreFailureMessage
// shown: a volume still missing after OK at the missing-volume prompt, a volume that cannot be read or is no
// regular file (a link, a device, a pipe: the medium is not trusted), a volume longer than 100,000,000 bytes
// (the largest a writer cuts), a volume for which this computer's disk has no room, a joined file that cannot be
// written or whose length is not the sum of its volumes' lengths. An information file larger than a few kilobytes, or
// reached through a link, counts as unreadable. The joined file takes its name only when it is complete, so nothing
// short is ever placed. What the staging gives is the kind's outcome.
//
// Before each piece of a volume the reader lets the window system process pending events: a piece is one
// copy block of 10,000 bytes on the floppy drive, and elsewhere as many blocks as take about 20 ms
// (CopyPacer.h), as the volume writer paces its writing. Memory stays the same whatever the size of the set.

#include "backupset/BackupKinds.h"
#include "backupset/BackupSetFormat.h"
#include "platform/ArchiverCall.h"
#include "restore/RestoreOutcome.h"
#include "restore/RestorePlacing.h"

#include <QString>

#include <optional>

namespace krm {
class EventPump;
class MessageBoxes;
} // namespace krm

namespace krm::restore {

// Where the restore comes from.
struct RestoreSource {
    QString drive; // SourceDrive: the first two characters of the drive list's drive ("a:", "d:")
    qint64 number = 0; // the source project number (the leading number of the source box)
};

// The floppy drive, as the restore takes it: "a:" or "A:". There each volume, and in the run each kind's medium,
// is asked for.
bool isRemovableDrive(const QString& drive);

class SetReader {
public:
    // archiver: the programs pass lha::Run_Unlha.
    SetReader(MessageBoxes& boxes, EventPump& pump, RestoreSource source, ArchiverCall archiver);

    // One kind, in the run's order floor plan, wooden, takeoff, processing, hand-drawn, joined and staged
    // beside the target (RestorePlacing::stage); the run places the staged kinds through placing().
    // names: the target project's.
    RestoreOutcome restoreKind(BackupKind kind, const QString& backupFolder, const SiteNames& names);
    RestorePlacing& placing() { return m_placing; }

    // Joins the kind's volumes into RestorePlacing::joinedFile(kind). Nothing: the joined file is complete;
    // otherwise the outcome that ends the kind. Starts the kind afresh (no count, no text).
    std::optional<RestoreOutcome> joinVolumes(BackupKind kind, const QString& backupFolder);

    // VolumeCount of the current kind: -1 until an information file of the kind was read.
    int volumeCount() const { return m_volumeCount; }

private:
    // The check before volume k: true when it may be read. NoData and Cancelled as the class comment says.
    enum class Check { Read, NoData, Cancelled, OtherSet };
    Check checkVolume(BackupKind kind, int k, const QString& backupFolder);
    // One look at the medium in the drive; prompted: the medium was just asked for, no prompt of its own.
    Check checkMedium(BackupKind kind, int k, const QString& backupFolder, bool prompted);
    // The information file names the run's set and volume k among the volumes it put on this medium.
    bool belongsToTheSet(const backupset::InformationFile& information, int k);
    QString volumeName(BackupKind kind, int k, const QString& backupFolder) const;
    bool isFloppy() const;
    static Status checkVolumeLength(const QString& volume, qint64 length);
    static Status checkRoom(const QString& joined, qint64 length);
    std::optional<backupset::InformationFile> readInformationFile(BackupKind kind, const QString& backupFolder) const;
    void prepareFolders(BackupKind kind) const;
    RestoreOutcome fail(BackupKind kind, const QString& reason);

    MessageBoxes& m_boxes;
    EventPump& m_pump;
    RestoreSource m_source;
    RestorePlacing m_placing;
    int m_volumeCount = -1;
    QString m_infText;
    // The set of the run, as the first information file read named it: nothing until then; a set written
    // before names none.
    std::optional<std::optional<backupset::SetMark>> m_setMark;
};

} // namespace krm::restore
