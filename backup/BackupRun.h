#pragma once
// The backup run: what F1 and 実行(F1) do in the backup window. It reads the project's row, asks before
// writing to C:, writes the project record, hands the project to the transmission program and waits for it,
// then writes each data kind the project has into one backup set and reports.
//
// The run stops before anything goes to the backup drive when the project has no row, the C: warning is not
// answered Yes, the data path is not a plain GENBA file name or does not carry the project's own number
// (ProjectDataPath), the project record cannot be written (a set must never carry another project's record),
// or the set's folder on the drive is a link. Work files that a killed run left are removed first.
//
// On a hard disk the set is written beside the earlier one (StagedSet) and takes its place only when every
// kind is written or has no data: a kind that failed or was cancelled leaves the earlier set as it was (a
// project without an earlier set keeps what was written). On the floppy drive, where both cannot fit, the
// earlier set's files are removed first (Make_BackupFolder) and the volumes go to the media in turn.
//
// Each kind ends as written, no data, cancelled or failed; "バックアップ完了" is shown only when every kind
// was written or had no data and the set is in place; otherwise the kinds that were not backed up are listed
// with what became of the earlier set.

#include "backupset/BackupKinds.h"
#include "backupset/KindOutcome.h"
#include "platform/ArchiverCall.h"
#include "platform/Services.h"

#include <QString>

#include <utility>
#include <vector>

namespace krm {
struct FamilyState;
class SiteNames;
class EventPump;
class VolumeWriter;
class MessageBoxes;
class ProcessLauncher;
} // namespace krm

namespace krm::backup {

// What the run asks of its window.
class BackupRunView {
public:
    virtual ~BackupRunView() = default;
    virtual void showWait(const QString& firstLine) = 0;
    virtual void closeWait() = 0;
    virtual void focusExit() = 0;
};

class BackupRun {
public:
    enum class End { NoRow, NotConfirmed, RefusedDataPath, RecordNotWritten, NoDataPath, SetRefused, Completed };
    // What became of the set on the drive.
    enum class SetEnd {
        NotWritten, // the run ended before the set
        Replaced, // the new set is in place
        EarlierKept, // hard disk: a kind was not backed up, the earlier set stays as it was
        WrittenWithout, // hard disk without an earlier set at the start: the set lacks the kinds listed
        EarlierGone, // floppy drive: the set lacks the kinds listed, and the earlier set's files were removed
        NotReplaced, // hard disk: the new set could not take the earlier one's place
    };
    struct Outcome {
        End end = End::NoRow;
        std::vector<std::pair<BackupKind, KindOutcome>> kinds; // the kinds that ran, in their order
        SetEnd set = SetEnd::NotWritten;
        QString setFailure {}; // NotReplaced: why
        // The set in place was a reset's (ResetMark.h), perhaps the only copy of a wiped project: the folder it
        // was kept under ("c:\krmback\GENBA001.20261217-201500") instead of being removed.
        QString keptResetSet {};
    };

    // pump: the pump of this run (the window makes it from services.makeEventPump).
    BackupRun(FamilyState& state, const Services& services, EventPump& pump, BackupRunView& view)
        : m_state(state)
        , m_boxes(services.boxes)
        , m_launcher(services.launcher)
        , m_pump(pump)
        , m_archiver(services.archiver)
        , m_clock(services.clock)
        , m_view(view)
    {
    }

    // numberText: the number box; driveEntry: the drive list's entry ("d:").
    Outcome run(const QString& numberText, const QString& driveEntry);

private:
    Outcome stop(End end);
    Outcome refuse(End end, const QString& message);
    // The kinds, in the run's order, each when its condition holds and it is confirmed.
    void backUpKinds(
        const SiteNames& names, const QString& targetDrive, bool floppy, VolumeWriter& writer, Outcome& outcome);
    // Whether the project has the kind, as the kind table tells (its marked file, or its folder's pictures).
    static bool isPresent(BackupKind kind, const SiteNames& names);
    // Under floppy behaviour the kind prompt; elsewhere every kind runs.
    bool kindConfirmed(BackupKind kind, const QString& name, const QString& targetDrive, bool floppy);

    FamilyState& m_state;
    MessageBoxes& m_boxes;
    ProcessLauncher& m_launcher;
    EventPump& m_pump;
    ArchiverCall m_archiver;
    const Clock& m_clock;
    BackupRunView& m_view;
};

// The C: warning of the backup run.
QString cDriveWarningText();

// Whether the kind is backed up: written, or without data.
bool isBackedUp(const KindOutcome& outcome);

// "バックアップ完了"; or "バックアップできなかったデータがあります。", the kinds not backed up one per line,
// and what became of the earlier set; or, when the new set could not take its place, why.
QString backupResultText(const BackupRun::Outcome& outcome);

} // namespace krm::backup
