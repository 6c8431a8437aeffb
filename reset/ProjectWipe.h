#pragma once
// Reset_Project: wipes one project clean after its backup, so that its number can be used for a new project. In
// this order:
//   1. STEEL.INI [データ] 選択ＤＢ名 = the data path (the project becomes the selected one; not tested);
//   2. first pass, on the takeoff side only: the floor-plan files deleted (floor-plan flag 1: every floor file
//      -9 to 99 that exists, with its companions name.*, and the floor-plan database) or their marks cancelled
//      (HeimenMkc); the takeoff database deleted (mode 1) or emptied (DoClearShori);
//   3. the wooden databases deleted when the wooden answer was Yes;
//   4. the registrations of a takeoff database still present released (Clear_Registrations);
//   5. the site database replaced by the template \KRM\DATA\genbaORG.mdb (copied beside it, then renamed over
//      it), or, without the template, its 加工テーブル and 加工帳日付テーブル emptied;
//   6. the hand-drawn images *.jpg and *.bmp of the project's folder deleted;
//   7. the row blanked (RowBlanking.h) without a question under the no-confirmation mark, after the question
//      "工事[ name ]の工事名を消去します、よろしいですか？" in mode 1, not at all otherwise; after a Yes, a
//      second pass of the floor-plan and takeoff steps on either side. A row edited after the set recorded it
//      is not blanked (the edit is in no set); the outcome says so.
// The project comes checked from the run (ResetTarget.h), which backed up exactly its files: every file name
// comes from the kind table (KindFiles.h) through that one data path. Every deletion and every write goes
// through the project's guard (WipeGuard.h), taken before the backup over what wipeScope() names: the
// databases are written only through their held connections, and no file is deleted that changed after the
// backup or was not there at it.
//
// Failures: the first failing step of 1 to 6 ends the wipe (what is deleted stays deleted, the rest and the row
// stay as they are); the outcome names the step and says why, and the caller reports it. The emptying of
// 加工帳日付テーブル may fail without ending the wipe. Failures of step 7 are passed over and listed in the
// outcome; a failed row update is shown as "工事名更新エラー Number = " + its error number.
//
// The wipe shows its own questions and notices ("データがありません。" when 工事テーブル holds no row) through the
// boxes, its progress on the view. It does not hand control to the window system.

#include "office/ProjectRow.h"
#include "platform/Result.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace krm {
namespace db {
class Database;
}
struct FamilyState;
class MessageBoxes;
class SiteNames;
} // namespace krm

namespace krm::reset {

class ResetTarget;
class WipeGuard;
class WipeView;
struct WipeScope;

struct WipeRequest {
    int mode = 1; // 1: everything deleted; other: the takeoff database is emptied, not deleted
    int floorPlanFlag = 0; // 1: the floor-plan files deleted; other: their marks cancelled
    bool takeoffSide = true; // QVsw is "hiroi": the first pass has the floor-plan and takeoff steps
    bool takeoffPresent = false; // HiroiSw "ON": the run found the takeoff database
    bool deleteWooden = false; // MokuClSw 6
    bool noConfirmation = false; // Goasan_Check ticked
    // The row as the backup set recorded it: the row is blanked only while it still holds that. Without it the
    // row is blanked as it is.
    std::optional<ProjectRow> recordedRow {};
};

enum class WipeStep { FloorPlan, Takeoff, Wooden, Registrations, SiteData, Images, RowUpdate, SecondPass };

// What the reset of a project deletes and writes, its hand-drawn folder (DelTegakiFolder) included, for its
// guard: every database the wipe may write, delete or replace, and every file it may delete, on either pass.
WipeScope wipeScope(const SiteNames& names, const WipeRequest& request);

struct WipeOutcome {
    enum class End {
        Failed, // a step ended the wipe
        RowKept, // every step ran; the row keeps its values (no Yes)
        Completed, // every step ran, the row step and the second pass included
    };
    End end = End::Failed;
    std::optional<WipeStep> failedStep;
    QString failure;
    // Failures of the row step and the second pass, which did not stop the wipe.
    std::vector<std::pair<WipeStep, QString>> passedOver;
    bool rowBlanked = false;
    bool rowChangedSinceBackup = false; // the row was kept: it was edited after the set recorded it
    bool takeoffPresent = false; // HiroiSw afterwards: "OFF" once the takeoff database is deleted
};

class ProjectWipe {
public:
    ProjectWipe(FamilyState& family, MessageBoxes& boxes, WipeView& view)
        : m_family(family)
        , m_boxes(boxes)
        , m_view(view)
    {
    }

    WipeOutcome Reset_Project(const ResetTarget& target, const WipeRequest& request, WipeGuard& guard);

private:
    Status floorPlanStep(const ResetTarget& target, int floorPlanFlag, WipeGuard& guard);
    Status takeoffStep(const ResetTarget& target, int mode, bool& takeoffPresent, WipeGuard& guard);
    Status woodenStep(const ResetTarget& target, WipeGuard& guard);
    Status siteDataStep(const ResetTarget& target, WipeGuard& guard);
    Status emptySiteDatabase(db::Database& site);
    Status imagesStep(const ResetTarget& target, WipeGuard& guard);
    bool confirmsRowBlanking(const ResetTarget& target, const WipeRequest& request);
    void rowStep(const ResetTarget& target, const WipeRequest& request, WipeOutcome& outcome);
    bool registryHasRows();

    FamilyState& m_family;
    MessageBoxes& m_boxes;
    WipeView& m_view;
};

// The text of a step in a report ("伏図データ").
QString wipeStepName(WipeStep step);

} // namespace krm::reset
