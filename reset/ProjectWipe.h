#pragma once
// Reset_Project: wipes one project clean after its backup, so that its number can be used for a new project. In
// this order:
//   1. the project's row read and its data path checked (ResetTarget.h): a data path that does not carry the
//      project's own number refuses the project with "データパスと工事番号が一致しません。" and the data path,
//      and nothing of it is touched;
//   2. STEEL.INI [データ] 選択ＤＢ名 = the data path (the project becomes the selected one; not tested);
//   3. first pass, on the takeoff side only: the floor-plan files deleted (floor-plan flag 1: every floor file
//      -9 to 99 that exists, with its companions name.*, and the floor-plan database) or their marks cancelled
//      (HeimenMkc); the takeoff database deleted (mode 1) or emptied (DoClearShori);
//   4. the wooden databases deleted when the wooden answer was Yes;
//   5. the registrations of a takeoff database still present released (Clear_Registrations);
//   6. the site database replaced by the template \KRM\DATA\genbaORG.mdb (copied beside it, then renamed over
//      it), or, without the template, its 加工テーブル and 加工帳日付テーブル emptied;
//   7. the hand-drawn images *.jpg and *.bmp of the project's folder deleted;
//   8. the row blanked (RowBlanking.h) without a question under the no-confirmation mark, after the question
//      "工事[ name ]の工事名を消去します、よろしいですか？" in mode 1, not at all otherwise; after a Yes, a
//      second pass of the floor-plan and takeoff steps on either side.
// Every file name comes from the kind table (KindFiles.h) through the one checked data path.
//
// Failures: the first failing step of 1 to 7 ends the wipe (what is deleted stays deleted, the rest and the row
// stay as they are); the outcome names the step and says why, and the caller reports it. A database file that
// another program holds (a write or read in progress) is neither deleted nor replaced: that step fails. The
// emptying of 加工帳日付テーブル may fail without ending the wipe. Failures of step 8 are passed over and
// listed in the outcome; a failed row update is shown as "工事名更新エラー Number = " + its error number.
//
// The wipe shows its own questions and notices ("データがありません。" when 工事テーブル holds no row) through the
// boxes, its progress on the view. It does not hand control to the window system.

#include "platform/Result.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace krm {

struct FamilyState;
class MessageBoxes;
class ResetTarget;
class WipeView;

inline constexpr char16_t SiteTemplatePath[] = u"\\KRM\\DATA\\genbaORG.mdb";

struct WipeRequest {
    int mode = 1; // 1: everything deleted; other: the takeoff database is emptied, not deleted
    int floorPlanFlag = 0; // 1: the floor-plan files deleted; other: their marks cancelled
    bool takeoffSide = true; // QVsw is "hiroi": the first pass has the floor-plan and takeoff steps
    bool takeoffPresent = false; // HiroiSw "ON": the run found the takeoff database
    bool deleteWooden = false; // MokuClSw 6
    bool noConfirmation = false; // Goasan_Check ticked
};

enum class WipeStep { ProjectRow, FloorPlan, Takeoff, Wooden, Registrations, SiteData, Images, RowUpdate, SecondPass };

struct WipeOutcome {
    enum class End {
        Refused, // the project's row is missing or its data path is not its own: nothing touched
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

    WipeOutcome Reset_Project(qint64 number, const WipeRequest& request);

private:
    Status floorPlanStep(const ResetTarget& target, int floorPlanFlag);
    Status takeoffStep(const ResetTarget& target, int mode, bool& takeoffPresent);
    Status woodenStep(const ResetTarget& target);
    Status siteDataStep(const ResetTarget& target);
    Status emptySiteDatabase(const QString& siteDatabase);
    Status imagesStep(const ResetTarget& target);
    bool confirmsRowBlanking(const ResetTarget& target, const WipeRequest& request);
    void rowStep(const ResetTarget& target, WipeOutcome& outcome);
    bool registryHasRows();

    FamilyState& m_family;
    MessageBoxes& m_boxes;
    WipeView& m_view;
};

// The text of a step in a report ("伏図データ").
QString wipeStepName(WipeStep step);

} // namespace krm
