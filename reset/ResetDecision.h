#pragma once
// What may be deleted of one project, decided from the run's situation and the user's answers, before
// anything of the project is touched: whether the project is reset at all, the wipe mode, the floor-plan flag
// and the wooden answer. The questions come in this order, each only where the rules below ask it:
//
//   1. Confirm        "( n ) 工事名 をごわさんします　よろしいですか？": No skips the project. Not asked under
//                     the no-confirmation mark (Yes).
//   Takeoff side:
//   2. FloorPlan      only while FloorPlanSwitch is above 0 (otherwise the answer is No). Yes without a
//                     question under the mark or with a wooden project database, or else in range mode.
//   With the takeoff database present:
//   3. Specification  Yes without a question under the mark or with a wooden project database, or else in
//                     range mode. Yes: wipe mode 1 (everything deleted), No: wipe mode 2 (the takeoff database
//                     emptied, not deleted).
//   4. Wooden         only with a wooden project database; Yes without a question under the mark.
//   Without the takeoff database, and on the processing side (no floor-plan question, floor-plan answer No):
//   4. Wooden         as above;
//   5. ReallySure     "本当に　よろしいですか？"; Yes without a question under the mark. Yes: wipe mode 1, No
//                     skips the project.
// The floor-plan flag is 1 when the floor-plan answer is Yes, else 0. The wooden answer Yes has the wipe delete
// the wooden databases; they are backed up whatever the answer.

#include "platform/MessageBoxes.h"

#include <QString>

#include <functional>
#include <vector>

namespace krm::reset {

enum class ResetQuestion { Confirm, FloorPlan, Specification, Wooden, ReallySure };

struct ResetSituation {
    bool takeoffSide = true; // QVsw is exactly "hiroi"
    qint32 floorPlanSwitch = 0; // FloorPlanSwitch
    bool noConfirmation = false; // Goasan_Check ticked
    bool rangeMode = false; // RangeMode 1
    bool woodenPresent = false; // MokuSw "ON"
    bool takeoffPresent = false; // HiroiSw "ON"
};

struct ResetDecision {
    bool proceed = false; // false: the project is skipped by the user
    int wipeMode = 0; // 1 or 2 when proceeding
    int floorPlanFlag = 0; // 1: the floor-plan files are deleted
    bool deleteWooden = false; // MokuClSw 6
    std::vector<ResetQuestion> asked; // in the order they were asked

    bool operator==(const ResetDecision&) const = default;
};

// answer: true for Yes. Called once for each question that is asked, in order.
ResetDecision decideReset(const ResetSituation& situation, const std::function<bool(ResetQuestion)>& answer);

// The box of a question for project number with its short name 工事名 (empty when Null).
MessageBox resetQuestionBox(ResetQuestion question, qint64 number, const QString& name);

} // namespace krm::reset
