#pragma once
// The restore run: what F1 and 実行(F1) do in the restore window. It takes one backup set from the medium
// (the source project, chosen from the source list: the row the box's number came from, so that a set the
// reset kept is taken when the user moved to it, else the project's first listed set) and puts its data kinds
// back into one project of this computer (the target): floor plan, wooden, takeoff, processing and hand-drawn
// data, in that order, each through the set reader. It refills the target's registry row from the set's project record
// and stamps the restored data as received.
//
// Refusals before anything is touched: a source box that is not a number of one to three digits, a source
// number that is not listed, a target box that is not such a number, the project selected on this computer
// as the target, a target data path that is no plain GENBA file name or does not carry the target's own
// number (ProjectDataPath), a set folder that is a link, and a set whose project record is missing, shorter
// than 17 values or of another project. Work files that a killed run left are removed first. Each kind then
// ends as placed, no data, cancelled or failed; the row is refilled only once some kind was placed, the
// processing rows are stamped only when the processing data was staged and the registrations only when the
// takeoff data was (the staged copies are stamped, before they are placed).
//
// Placing is the last step: every kind is first joined and staged beside the target (SetReader), the staged
// databases are stamped, and only then are the staged kinds put in place, one after the other, and the row
// refilled once, with the long-name default of the last step that ran. Before the first file goes the project
// is marked unfinished (UnfinishedRestores.h); the mark goes when the run has placed what it staged and refilled
// the row, and no kind failed or was cancelled, so a run stopped in between, or one that left part of the project
// old, is told at the next start. A mark that cannot be written places nothing.
//
// The set's record is read, and checked to be the source project's, before the first kind; the refill and the
// stamp take that record. A refill or stamp that lost something (a registry that is locked or read only, a
// value its column refuses) is a problem: the final message lists it instead of the success text.
//
// On the floppy drive ("a:" or "A:") any of the set's media may be in the drive: each kind's prompt asks for its
// medium first, and the kind's own information file is looked for on the medium after Yes (another kind's never
// counts for it there); a medium without it asks again, naming
// it. A kind the user says is not there (No), one that was cancelled, failed, or whose first volume the medium
// did not hold, is named in the final message, which is then never the success text; a run whose processing
// data the user said was not there ends with that message too.

#include "backupset/BackupKinds.h"
#include "backupset/ProjectRecordFile.h"
#include "backupset/SiteNames.h"
#include "office/ProjectTable.h"
#include "platform/ArchiverCall.h"
#include "platform/Services.h"
#include "restore/ProjectRowRefill.h"
#include "restore/RestoreOutcome.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace krm {
struct FamilyState;
class EventPump;
class MessageBoxes;
} // namespace krm

namespace krm::restore {

class RestorePlacing;
class SetReader;
class SourceList;

// What the run asks of its window.
class RestoreRunView {
public:
    virtual ~RestoreRunView() = default;
    virtual void showRestMessage(bool visible) = 0;
    // The source list must hold the sets of the drive the run reads: after a change of drive the medium is
    // asked for and scanned again. False when the list does not hold that drive's sets, and when the new scan
    // changed the list: the user has not seen it yet, and runs it with the next F1.
    virtual bool listSetsOf(const QString& drive) = 0;
    virtual void focusExit() = 0;
    virtual void focusTarget() = 0;
    // datKoj refresh: the project grid shows the refilled row.
    virtual void refreshProjects() = 0;
};

struct RestoreRequest {
    QString sourceText; // txtKojNof
    QString targetText; // txtKojNot
    QString drive; // SourceDrive: the first two characters of the drive list's drive
    int sourceRow = -1; // the row of the source list the box's number came from: a kept set of the number
};

class RestoreRun {
public:
    enum class End {
        Refused, // a box, the target or the set was refused with a message
        NoTarget, // no row for the target number, or one without a data path: silent
        // The processing step did not run: no stamp. On a removable drive the final message names what was not
        // restored; on a hard disk a message comes only for a refill or mark that lost something.
        NoProcessingData,
        Completed,
    };
    struct Outcome {
        End end = End::Refused;
        std::vector<std::pair<BackupKind, RestoreOutcome>> kinds; // the kinds that ran, in their order
        int refills = 0; // 0 or 1: the row is refilled once, after the placing
        QStringList problems; // refills and stamps that lost something, as the final message lists them
        // The stamp found the transfer columns and stamped the rows.
        bool processingStamped = false;
        bool registrationsStamped = false;
    };

    // pump: the pump of this run (the window makes it from services.makeEventPump).
    RestoreRun(FamilyState& state, const Services& services, EventPump& pump, RestoreRunView& view)
        : m_state(state)
        , m_boxes(services.boxes)
        , m_pump(pump)
        , m_archiver(services.archiver)
        , m_view(view)
    {
    }

    Outcome run(const RestoreRequest& request, const SourceList& sources);

private:
    // The source and target of a run, as the boxes and the source list give them.
    struct Source {
        qint64 number = 0;
        QString name; // as listed
        qint64 target = 0;
        QString folder; // the set on the medium
        QString recordPath; // the set's record
    };
    enum class TargetCheck { Good, None, Refused };
    // What the run knows as its kinds go by.
    struct Progress {
        Source source {};
        QString drive {};
        SiteNames names; // of the target's checked data path
        SchemaInfo schema {};
        std::optional<ProjectRecord> record {}; // checked before the first kind: the refill's and the stamp's
        bool anyPlaced = false;
        LongNameDefault longName = LongNameDefault::Empty; // of the last step that ran
        Outcome outcome {};
    };
    enum class StepEnd { AllRan, WithoutProcessingData, RecordRefused };

    // The boxes and the list: the source and target, or nothing (refused with its message).
    std::optional<Source> checkBoxes(const RestoreRequest& request, const SourceList& sources);
    // The target's row: its checked data path and the registry's schema level.
    TargetCheck readTarget(qint64 targetNumber, SchemaInfo& schema, std::optional<ProjectDataPath>& dataPath);
    // The set's record, refused when it is not the source project's.
    Result<ProjectRecord> readSourceRecord(const Progress& progress) const;
    bool recordIsGood(Progress& progress);
    // The kind prompt of the floppy drive, after the note (empty, or why it is asked again).
    bool confirmed(const Progress& progress, BackupKind kind, const QString& note);
    // The presence test on the medium in the drive.
    bool kindIsThere(const Progress& progress, BackupKind kind) const;
    // On the floppy drive: the kind's prompt, then the presence test, asked again until the kind is there or
    // the user answers No.
    bool mediumOfKindIsIn(const Progress& progress, BackupKind kind);
    // Refill_ProjectRow, once some kind was placed.
    void refill(Progress& progress);
    // Each kind in its turn, joined and staged through the set reader.
    StepEnd restoreKinds(Progress& progress, SetReader& reader);
    // Stamp_Received of the staged processing rows and registrations.
    void stampReceived(Progress& progress, RestorePlacing& placing);
    // The staged kinds put in place, under the unfinished mark, and the row refilled; stamped first when the
    // run got to its end.
    void placeStagedKinds(Progress& progress, RestorePlacing& placing, bool stamp);

    FamilyState& m_state;
    MessageBoxes& m_boxes;
    EventPump& m_pump;
    ArchiverCall m_archiver;
    RestoreRunView& m_view;
};

// The name of a kind in the restore's messages (伏図データ, 木造データ, ひろいデータ, 加工帳データ,
// 手書き加工帳形状データ).
QString restoreKindName(BackupKind kind);

// The kinds a run did not restore, in its order: each that failed or was cancelled, the processing data
// whenever it was not placed, and on a removable drive each that was not placed (the user said it was not
// there, the run ended before it, or its first volume was not on the medium). Empty: the run restored
// everything the set holds.
QStringList kindsNotRestored(const RestoreRun::Outcome& outcome, bool removable);
// "<source name> を" ... "このコンピュータの[ <site number>番 ]にリストアしました。" ...
QString restoreSuccessText(const QString& sourceName, const QString& siteNumber);
// "リストアできなかったデータがあります。" and, one per line, each kind not restored, then each problem.
QString restoreFailureText(const QStringList& kinds, const QStringList& problems = {});

} // namespace krm::restore
