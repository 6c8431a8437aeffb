/*
 * Decides which reset questions to ask and turns the answers into a decision. decideReset asks
 * through the answer callback and appends each question to decision.asked in the order asked; the
 * no-confirmation mark replaces every question with a Yes. resetQuestionBox builds the message box
 * shown for each question.
 */
#include "reset/ResetDecision.h"

namespace krm::reset {
namespace {

// Appended to the three deletion questions, but not to Confirm or ReallySure.
const QString DeleteLine = QStringLiteral("\r消すなら　はい　をクリック　消さないときは　いいえ　をクリック");

} // namespace

ResetDecision decideReset(const ResetSituation& situation, const std::function<bool(ResetQuestion)>& answer)
{
    ResetDecision decision;
    const auto ask = [&](ResetQuestion question) {
        decision.asked.push_back(question);
        return answer(question);
    };
    // Under the mark, or with a wooden project database, or else in range mode: Yes without a question.
    const auto yesUnlessAsked = [&](ResetQuestion question) {
        if (situation.noConfirmation || situation.woodenPresent || situation.rangeMode)
            return true;
        return ask(question);
    };
    const auto woodenAnswer = [&] {
        if (situation.woodenPresent)
            decision.deleteWooden = situation.noConfirmation || ask(ResetQuestion::Wooden);
    };
    const auto reallySure = [&] {
        woodenAnswer();
        if (!situation.noConfirmation && !ask(ResetQuestion::ReallySure))
            return false;
        // The ReallySure path always ends in mode 1, the mode that deletes everything.
        decision.wipeMode = 1;
        return true;
    };

    // A No to Confirm returns the decision as constructed, with only Confirm in asked.
    if (!situation.noConfirmation && !ask(ResetQuestion::Confirm))
        return decision;

    if (!situation.takeoffSide) {
        decision.proceed = reallySure();
        return decision;
    }
    // With a switch of 0 or less, the FloorPlan question is skipped; it is asked before the
    // takeoff questions.
    const bool floorPlan = situation.floorPlanSwitch > 0 && yesUnlessAsked(ResetQuestion::FloorPlan);
    if (situation.takeoffPresent) {
        // A No to Specification gives mode 2. With a wooden database present, yesUnlessAsked
        // answers Yes, so mode 1 follows without a question.
        decision.wipeMode = yesUnlessAsked(ResetQuestion::Specification) ? 1 : 2;
        woodenAnswer();
        decision.proceed = true;
    } else {
        decision.proceed = reallySure();
    }
    // Example: takeoff side, switch 1, FloorPlan answered Yes, no takeoff database, ReallySure
    // answered No: proceed is false, so the flag is 0.
    decision.floorPlanFlag = decision.proceed && floorPlan ? 1 : 0;
    return decision;
}

MessageBox resetQuestionBox(ResetQuestion question, qint64 number, const QString& name)
{
    MessageBox box;
    box.buttons = MsgButtons::YesNo;
    box.icon = MsgIcon::Warning;
    box.title = QString();
    // Every box gets this default button; only the icon changes for Confirm and ReallySure.
    box.defaultButton = 1;
    switch (question) {
    case ResetQuestion::Confirm:
        box.text = QStringLiteral("( %1 ) %2 をごわさんします　よろしいですか？").arg(QString::number(number), name);
        box.icon = MsgIcon::Information;
        break;
    case ResetQuestion::FloorPlan:
        box.text = QStringLiteral("伏図のデータを消しますか？") + DeleteLine;
        break;
    case ResetQuestion::Specification:
        box.text = QStringLiteral("仕様・リストのデータを消しますか？") + DeleteLine;
        break;
    case ResetQuestion::Wooden:
        box.text = QStringLiteral("木造データを消しますか？") + DeleteLine;
        break;
    case ResetQuestion::ReallySure:
        box.text = QStringLiteral("本当に　よろしいですか？");
        box.icon = MsgIcon::Information;
        break;
    }
    return box;
}

} // namespace krm::reset
