#include "tests/support/ScriptedMessageBoxes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace krm::testing {
namespace {

bool offers(MsgButtons buttons, MsgAnswer answer)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return answer == MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return answer == MsgAnswer::Ok || answer == MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
    case MsgButtons::YesNoCancel:
        return answer == MsgAnswer::Yes || answer == MsgAnswer::No || answer == MsgAnswer::Cancel;
    case MsgButtons::CancelTryContinue:
        return answer == MsgAnswer::Cancel || answer == MsgAnswer::TryAgain || answer == MsgAnswer::Continue;
    }
    return false;
}

MsgAnswer firstAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::YesNoCancel:
    case MsgButtons::CancelTryContinue:
        return MsgAnswer::Cancel;
    }
    return MsgAnswer::Ok;
}

} // namespace

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    for (const Expected& expected : m_queue)
        ADD_FAILURE() << "expected message box was never shown: " << expected.text.toStdString();
}

ScriptedMessageBoxes& ScriptedMessageBoxes::expect(const QString& text, MsgAnswer answer)
{
    m_queue.push_back(Expected { text, false, answer });
    return *this;
}

ScriptedMessageBoxes& ScriptedMessageBoxes::expectContaining(const QString& fragment, MsgAnswer answer)
{
    m_queue.push_back(Expected { fragment, true, answer });
    return *this;
}

ScriptedMessageBoxes& ScriptedMessageBoxes::expectContaining(
    const QString& fragment, MsgAnswer answer, std::function<void()> whileShown)
{
    m_queue.push_back(Expected { fragment, true, answer, std::move(whileShown) });
    return *this;
}

MsgAnswer ScriptedMessageBoxes::show(const MessageBox& box)
{
    m_shown.push_back(box);
    if (m_queue.empty()) {
        ADD_FAILURE() << "unexpected message box: " << box.text.toStdString();
        return firstAnswer(box.buttons);
    }
    const Expected expected = m_queue.front();
    m_queue.pop_front();
    const bool matches = expected.fragment ? box.text.contains(expected.text) : box.text == expected.text;
    if (!matches) {
        ADD_FAILURE() << "message box text differs\n  expected: " << expected.text.toStdString()
                      << "\n  shown:    " << box.text.toStdString();
    }
    if (expected.whileShown)
        expected.whileShown();
    if (!offers(box.buttons, expected.answer)) {
        ADD_FAILURE() << "answer " << toString(expected.answer) << " is not a button of the box ("
                      << toString(box.buttons) << "): " << box.text.toStdString();
        return firstAnswer(box.buttons);
    }
    return expected.answer;
}

QStringList ScriptedMessageBoxes::shownTexts() const
{
    QStringList texts;
    for (const MessageBox& box : m_shown)
        texts << box.text;
    return texts;
}

} // namespace krm::testing
