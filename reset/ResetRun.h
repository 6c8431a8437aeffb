#pragma once
// The reset run: what F1 and 実行(F1) do in the reset window, and what an unattended start does. For each
// project of the run list (the projects marked 1 in column 選, or the one number handed over) it asks what may
// be deleted (ResetDecision.h), writes the project record, writes the project's backup set to the drive of
// the program's own folder, checks that set, and only then empties the hand-drawn folder and wipes the
// project (ProjectWipe.h). At the end every selection flag is cleared; an unattended run then ends the
// program.
//
// Never a wipe without a complete backup, and nothing wiped that the backup does not hold. The reset block of
// one project, in this order:
//   1. the project's guard (WipeGuard.h): every database the wipe writes, deletes or replaces is held against
//      other programs' writes until the wipe is done, and every file it deletes is recorded as it lies; a
//      database that cannot be held (another program keeps it locked) refuses the project, nothing backed up;
//   2. the project's row read again (it may have been edited while the questions waited) and the project
//      record file (KOJFILE.DAT) written from it: one that cannot be written ends the project, nothing else
//      done; the wipe blanks the row only while it still holds what the record holds;
//   3. the backup of every kind the wipe deletes or changes, on either side (the wipe's second pass deletes
//      the floor-plan and takeoff data on the processing side too): floor plan (the reset's collector: floors
//      -9 to 99 with every companion), takeoff (while its database is there), processing, hand-drawn (while
//      its folder holds a file), wooden (while its project database is there); the set is written beside the
//      earlier one (StagedSet.h);
//   4. each kind checked as soon as it is written (SetVerification.h); the first kind that fails, is cancelled
//      or fails the check ends the project: the new set is dropped, the earlier one stays, nothing of the
//      project is touched;
//   5. the new set takes the set's name, the earlier one kept beside it as "GENBA005.yyyymmdd-hhnnss" (the
//      program's clock; "-2", "-3" ... after it while that is taken); but an earlier set that holds more than
//      the project (an earlier reset stopped part-way, or the project holds nothing new since one ended:
//      ResetMark.h) stays the set, the new one taking the kept name, and the summary says so;
//   6. before the first deletion, the held databases closed to readers as well (a reader would stop the
//      wipe's commit after files went), the set marked as being wiped, and every file checked once more;
//      after the wipe the set is marked with what the emptied project holds;
//   7. the deletions: the hand-drawn folder emptied (DelTegakiFolder), STEEL.INI copied into it, the wipe; a
//      file changed after the backup, or one it does not hold, is not deleted (before the first deletion this
//      holds for every file the wipe deletes, so such a project is refused untouched).
// A project whose data path is not its own (ResetTarget.h) is refused before any question.
//
// Each project ends as done, skipped by the user, refused by a check or failed at a named step (ResetOutcome.h);
// "削除が完了しました。" and " をごわさんしました！" come only after success. Whenever a project was refused or
// failed, or was wiped with its row kept (edited after the backup), the end of the run shows the summary, also
// under the no-confirmation mark and in an unattended run; for a wipe that stopped part way, or one that kept
// the row, it names the set that holds the whole project.

#include "reset/ResetDecision.h"
#include "reset/ResetOutcome.h"
#include "reset/ResetTarget.h"
#include "reset/WipeView.h"

#include "backupset/ResetMark.h"
#include "office/ProjectTable.h"
#include "platform/Result.h"
#include "platform/Services.h"

#include <QString>

#include <optional>
#include <vector>

namespace krm {
struct FamilyState;
class EventPump;
class SiteNames;
class StagedSet;
} // namespace krm

namespace krm::reset {

struct ResetState;
class WipeGuard;
struct WipeRequest;

// What the run asks of the reset window beyond the wipe's view (whose progress bar the run uses too).
class ResetRunView : public WipeView {
public:
    // Goasan_Check, the no-confirmation mark "連続自動", and unticking it at the end of the run.
    virtual bool isNoConfirmationMarked() const = 0;
    virtual void untickNoConfirmationMark() = 0;
    // cmdBackUp, cmdExit and txtKojNo; disabled from the first reset block to the end of the run.
    virtual void setRunControlsEnabled(bool enabled) = 0;
    // The grid shows the project's row as the current one.
    virtual void showProjectRow(qint64 number) = 0;
    virtual void focusNumberBox() = 0;
    // The end of an interactive run: the grid read again and laid out, the focus on 終了（ESC）, the marking
    // back in its normal state.
    virtual void endInteractiveRun() = 0;
};

class ResetRun {
public:
    enum class End {
        NotConfirmed, // the overall question under the mark answered No: nothing written, flags kept
        NothingSelected, // an empty run list: "工事番号が選択されていません。"
        Completed, // every project of the list went through; the flags are cleared
    };
    struct Outcome {
        End end = End::NothingSelected;
        std::vector<ProjectResult> projects;
        bool endsProgram = false; // an unattended run: the window ends the program
    };

    ResetRun(FamilyState& family, ResetState& reset, const Services& services, EventPump& pump, ResetRunView& view)
        : m_family(family)
        , m_reset(reset)
        , m_boxes(services.boxes)
        , m_archiver(services.archiver)
        , m_clock(services.clock)
        , m_pump(pump)
        , m_view(view)
    {
    }

    Outcome run();

private:
    std::vector<qint64> runList();
    // Nothing for a number without a row.
    std::optional<ProjectResult> processProject(qint64 number, bool noConfirmation);
    // target: the checked data path; none when the row has no data path. The guard taken and the record
    // written, the project is backed up into its set, then wiped under the guard.
    ProjectResult resetBlock(const ProjectRow& row, const std::optional<ResetTarget>& target,
        const ResetDecision& decision, const ResetSituation& situation);
    // The row read again once the project is held; fails when it is gone or names another data path.
    Result<ProjectRow> rowAsItIsNow(const ProjectRow& asked);
    // Every kind the wipe deletes or changes written and checked into the staged set, which then takes the
    // set's name. Gives the project's end when it stops; handDrawn: the hand-drawn folder held a file.
    // earlierStaysCurrent: the new set takes a kept name and the earlier one stays the set.
    std::optional<ProjectResult> backUpIntoSet(const ProjectRow& row, const ResetTarget& target,
        const ResetSituation& situation, bool earlierStaysCurrent, const QString& appDrive, StagedSet& staged,
        bool& handDrawn);
    // The hand-drawn folder emptied and the project wiped, every deletion and write through the guard; the
    // set marked while the wipe runs and once it has ended (markBefore put back when nothing went).
    ProjectResult wipeUnderGuard(const ProjectRow& row, const ResetTarget& target, const WipeRequest& request,
        const QString& appDrive, bool handDrawn, const QString& setFolder, const ResetMarkContent& markBefore,
        WipeGuard& guard);

    // The set in place before the run, as an earlier reset marked it, and for a Wiped mark the project's files
    // as they lay before the guard (none: they could not be read).
    struct EarlierSet {
        ResetMarkContent mark;
        std::optional<QStringList> filesNow {};
        bool holdsMore = false; // it stays current: the project holds less, or nothing new
        // Judged with the row as it is once the project is held.
        bool holdsMoreThan(const ProjectRow& rowNow) const;
    };
    EarlierSet earlierSetOf(const StagedSet& staged, const SiteNames& names);
    // The set marked Wiped with what the emptied project holds now.
    void markWiped(const ResetTarget& target, const QString& setFolder);
    void endRun(Outcome& outcome);

    FamilyState& m_family;
    ResetState& m_reset;
    MessageBoxes& m_boxes;
    ArchiverCall m_archiver;
    const Clock& m_clock;
    EventPump& m_pump;
    ResetRunView& m_view;
    SchemaInfo m_schema;
    bool m_controlsDisabled = false;
};

} // namespace krm::reset
