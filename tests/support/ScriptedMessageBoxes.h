#pragma once
// Scripted message boxes for tests: a test queues the boxes it expects, in order, with their answers; every
// box shown is recorded (text, title, buttons, icon, default). What happens while a box waits for its answer
// (another program writing, a file changing) can be queued with it. A box nobody expected, a box whose text differs
// from the next expected one, or an answer the box does not offer fails the test; the destructor fails the test
// when queued boxes were never shown.

#include "platform/MessageBoxes.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

namespace krm::testing {

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    ~ScriptedMessageBoxes() override;

    // The next box must show exactly this text.
    ScriptedMessageBoxes& expect(const QString& text, MsgAnswer answer = MsgAnswer::Ok);
    // The next box's text must contain this fragment.
    ScriptedMessageBoxes& expectContaining(const QString& fragment, MsgAnswer answer = MsgAnswer::Ok);
    // The next box's text must contain this fragment; while it is shown, whileShown runs.
    ScriptedMessageBoxes& expectContaining(const QString& fragment, MsgAnswer answer, std::function<void()> whileShown);

    MsgAnswer show(const MessageBox& box) override;

    const std::vector<MessageBox>& shown() const { return m_shown; }
    QStringList shownTexts() const;
    bool allUsed() const { return m_queue.empty(); }

private:
    struct Expected {
        QString text;
        bool fragment = false;
        MsgAnswer answer = MsgAnswer::Ok;
        std::function<void()> whileShown {};
    };
    std::deque<Expected> m_queue;
    std::vector<MessageBox> m_shown;
};

} // namespace krm::testing
