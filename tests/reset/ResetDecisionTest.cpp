// What may be deleted of a project, and which questions come in which order, over the run's situation and the
// user's answers.

#include "reset/ResetDecision.h"

#include <gtest/gtest.h>

#include <map>

namespace krm::reset {
namespace {

using Q = ResetQuestion;

// One scenario: the run's situation, the scripted answers, and the decision expected from
// decideReset.
struct Case {
    const char* name;
    ResetSituation situation;
    std::map<Q, bool> answers; // questions not listed are answered No
    ResetDecision expected;
};

TEST(ResetDecisionTest, QuestionsAndTheirAnswersDecideWipeModeFloorPlanFlagAndWoodenAnswer)
{
    // Baseline: the takeoff side with the floor-plan setting 1 and a takeoff database present.
    // Each case changes it only through with().
    const ResetSituation takeoff { .takeoffSide = true, .floorPlanSwitch = 1, .takeoffPresent = true };
    // Takes the situation by value, applies the change to the copy and returns it, so the baseline
    // stays untouched for the other cases.
    const auto with = [](ResetSituation s, auto change) {
        change(s);
        return s;
    };
    // Expected decisions read proceed, wipe mode, floor-plan flag, wooden deletion, then the
    // questions in the order asked. Example: Yes to confirm and No to both others gives mode 2 and
    // flag 0.
    const Case cases[] = {
        { "takeoff side, all asked, all Yes", takeoff,
            { { Q::Confirm, true }, { Q::FloorPlan, true }, { Q::Specification, true } },
            { true, 1, 1, false, { Q::Confirm, Q::FloorPlan, Q::Specification } } },
        { "takeoff side, specification No keeps the lists: mode 2", takeoff,
            { { Q::Confirm, true }, { Q::FloorPlan, false }, { Q::Specification, false } },
            { true, 2, 0, false, { Q::Confirm, Q::FloorPlan, Q::Specification } } },
        { "confirmation No skips before any other question", takeoff, {}, { false, 0, 0, false, { Q::Confirm } } },
        { "floor-plan setting 0: no floor-plan question, flag 0",
            with(takeoff, [](ResetSituation& s) { s.floorPlanSwitch = 0; }),
            { { Q::Confirm, true }, { Q::Specification, true } },
            { true, 1, 0, false, { Q::Confirm, Q::Specification } } },
        { "a wooden project database answers floor plan and specification Yes, asks the wooden question",
            with(takeoff, [](ResetSituation& s) { s.woodenPresent = true; }),
            { { Q::Confirm, true }, { Q::Wooden, false } }, { true, 1, 1, false, { Q::Confirm, Q::Wooden } } },
        { "range mode answers floor plan and specification Yes, still confirms",
            with(takeoff, [](ResetSituation& s) { s.rangeMode = true; }), { { Q::Confirm, true } },
            { true, 1, 1, false, { Q::Confirm } } },
        { "under the mark nothing is asked: mode 1, flag 1, wooden deleted",
            with(takeoff,
                [](ResetSituation& s) {
                    s.noConfirmation = true;
                    s.woodenPresent = true;
                }),
            {}, { true, 1, 1, true, {} } },
        { "takeoff side without the takeoff database: wooden, then 本当に; Yes is mode 1",
            with(takeoff,
                [](ResetSituation& s) {
                    s.takeoffPresent = false;
                    s.woodenPresent = true;
                }),
            { { Q::Confirm, true }, { Q::Wooden, true }, { Q::ReallySure, true } },
            { true, 1, 1, true, { Q::Confirm, Q::Wooden, Q::ReallySure } } },
        { "takeoff side without the takeoff database: 本当に No skips, the floor-plan flag with it",
            with(takeoff, [](ResetSituation& s) { s.takeoffPresent = false; }),
            { { Q::Confirm, true }, { Q::FloorPlan, true } },
            { false, 0, 0, false, { Q::Confirm, Q::FloorPlan, Q::ReallySure } } },
        { "processing side: no floor-plan or specification question even with the setting",
            with(takeoff, [](ResetSituation& s) { s.takeoffSide = false; }),
            { { Q::Confirm, true }, { Q::ReallySure, true } }, { true, 1, 0, false, { Q::Confirm, Q::ReallySure } } },
        { "processing side under the mark",
            with(takeoff,
                [](ResetSituation& s) {
                    s.takeoffSide = false;
                    s.noConfirmation = true;
                }),
            {}, { true, 1, 0, false, {} } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer callback looks up each question asked; a question missing from the map, or
        // mapped to false, counts as No.
        const ResetDecision decision = decideReset(c.situation, [&](Q question) {
            const auto found = c.answers.find(question);
            return found != c.answers.end() && found->second;
        });
        EXPECT_EQ(c.expected.proceed, decision.proceed);
        EXPECT_EQ(c.expected.wipeMode, decision.wipeMode);
        EXPECT_EQ(c.expected.floorPlanFlag, decision.floorPlanFlag);
        EXPECT_EQ(c.expected.deleteWooden, decision.deleteWooden);
        // The vector comparison checks order as well as membership, so a question asked out of
        // turn fails here.
        EXPECT_EQ(c.expected.asked, decision.asked);
    }
}

TEST(ResetDecisionTest, QuestionBoxesCarryTheProjectAndTheirButtons)
{
    // The number goes inside "( n )" and the project name follows it.
    const MessageBox confirm = resetQuestionBox(Q::Confirm, 5, QStringLiteral("北野台住宅新築工事"));
    EXPECT_EQ(QStringLiteral("( 5 ) 北野台住宅新築工事 をごわさんします　よろしいですか？"), confirm.text);
    EXPECT_EQ(MsgIcon::Information, confirm.icon);
    // An empty project name leaves two spaces between the number and the question.
    EXPECT_EQ(QStringLiteral("( 7 )  をごわさんします　よろしいですか？"), resetQuestionBox(Q::Confirm, 7, {}).text);
    const MessageBox floorPlan = resetQuestionBox(Q::FloorPlan, 5, {});
    EXPECT_EQ(
        QStringLiteral("伏図のデータを消しますか？\r消すなら　はい　をクリック　消さないときは　いいえ　をクリック"),
        floorPlan.text);
    EXPECT_EQ(MsgIcon::Warning, floorPlan.icon);
    // Every question, not only the two whose text is checked, shares the Yes/No buttons, the
    // default button and the title.
    for (Q question : { Q::Confirm, Q::FloorPlan, Q::Specification, Q::Wooden, Q::ReallySure }) {
        const MessageBox box = resetQuestionBox(question, 5, {});
        EXPECT_EQ(MsgButtons::YesNo, box.buttons);
        EXPECT_EQ(1, box.defaultButton); // いいえ
        // The title is present but empty, which is different from having no title at all.
        EXPECT_EQ(std::optional<QString>(QString()), box.title);
    }
}

} // namespace
} // namespace krm::reset
