#pragma once
// The backup run: what F1 and 実行(F1) do in the backup window. It reads the project's row, asks before
// writing to C:, writes the project record, hands the project to the transmission program and waits for it,
// then writes each data kind the project has into one backup set and reports.
//
// The run stops before anything goes to the backup drive when the project has no row, the C: warning is not
// answered Yes, the data path is not a plain GENBA file name, or the project record cannot be written (a set
// must never carry another project's record). Each kind then ends as written, no data, cancelled or failed;
// "バックアップ完了" is shown only when no kind failed, otherwise the failed kinds are listed.

#include "backupset/BackupKinds.h"
#include "backupset/KindOutcome.h"
#include "platform/ArchiverCall.h"
#include "platform/Services.h"

#include <QString>

#include <utility>
#include <vector>

namespace krm {

struct FamilyState;
struct SiteNames;
class EventPump;
class MessageBoxes;
class ProcessLauncher;

// What the run asks of its window.
class BackupRunView {
public:
    virtual ~BackupRunView() = default;
    virtual void showWait(const QString& firstLine) = 0;
    virtual void closeWait() = 0;
    virtual void focusExit() = 0;
};

inline constexpr char16_t TransmissionProgramPath[] = u"\\krm\\QVSENDBF.exe";

class BackupRun {
public:
    enum class End { NoRow, NotConfirmed, RefusedDataPath, RecordNotWritten, NoDataPath, Completed };
    struct Outcome {
        End end = End::NoRow;
        std::vector<std::pair<BackupKind, KindOutcome>> kinds; // the kinds that ran, in their order
    };

    // pump: the pump of this run (the window makes it from services.makeEventPump).
    BackupRun(FamilyState& state, const Services& services, EventPump& pump, BackupRunView& view)
        : m_state(state)
        , m_boxes(services.boxes)
        , m_launcher(services.launcher)
        , m_pump(pump)
        , m_archiver(services.archiver)
        , m_view(view)
    {
    }

    // numberText: the number box; driveEntry: the drive list's entry ("d:").
    Outcome run(const QString& numberText, const QString& driveEntry);

private:
    Outcome stop(End end);
    // Whether the project has the kind, as the kind table tells (its marked file, or its folder's pictures).
    static bool isPresent(BackupKind kind, const SiteNames& names);
    // Under floppy behaviour the kind prompt; elsewhere every kind runs.
    bool kindConfirmed(BackupKind kind, const QString& name, const QString& targetDrive, bool floppy);

    FamilyState& m_state;
    MessageBoxes& m_boxes;
    ProcessLauncher& m_launcher;
    EventPump& m_pump;
    ArchiverCall m_archiver;
    BackupRunView& m_view;
};

// The C: warning of the backup run.
QString cDriveWarningText();

// "バックアップ完了", or "バックアップできなかったデータがあります。" and the failed kinds, one per line.
QString backupResultText(const std::vector<std::pair<BackupKind, KindOutcome>>& kinds);

} // namespace krm
