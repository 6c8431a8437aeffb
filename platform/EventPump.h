#pragma once
// Long steps (copying volumes block by block) let the window system process pending events so that windows
// repaint. User input to the program's own windows is kept out while such a step runs: no second run, no exit
// in the middle of a write. A box or prompt that the step itself shows takes keys and clicks as usual.
//
// The logic calls pump(); the real pump processes events with an application-wide filter that swallows keys,
// mouse input and close requests aimed at the windows that existed when the pump was made, for as long as
// the pump object lives. Tests use NullEventPump or count the calls.

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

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

// Lives for one long step: from construction to destruction no user input reaches the program's own windows
// (every top-level window that exists at construction, shown or hidden), including input that arrives while
// pump() is not being called. Windows made later, the step's message boxes, take their input.
class QtEventPump final : public QObject, public EventPump {
    Q_OBJECT
public:
    QtEventPump();
    ~QtEventPump() override;
    void pump() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isGuarded(QObject* target) const;

    QList<QPointer<QWidget>> m_guarded;
};

} // namespace krm
