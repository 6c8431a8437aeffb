#pragma once
// Long steps (copying volumes block by block) let the window system process pending events so that windows
// repaint. User input is kept out while such a step runs: no second run, no exit in the middle of a write.
//
// The logic calls pump(); the real pump processes events with an application-wide filter that swallows keys
// and mouse input for as long as the pump object lives. Tests use NullEventPump or count the calls.

#include <QObject>

namespace krm {

class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void pump() = 0;
};

class NullEventPump final : public EventPump {
public:
    void pump() override { }
};

// Lives for one long step: from construction to destruction no user input reaches any window, including
// input that arrives while pump() is not being called.
class QtEventPump final : public QObject, public EventPump {
    Q_OBJECT
public:
    QtEventPump();
    ~QtEventPump() override;
    void pump() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace krm
