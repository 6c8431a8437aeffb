#pragma once
// The real event pump: it processes pending events with an application-wide filter that swallows keys, mouse
// input and close requests aimed at the windows that existed when the pump was made, for as long as the pump
// object lives, including input that arrives while pump() is not being called. Windows made later, the step's
// message boxes, take their input.

#include "platform/EventPump.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace krm {

class QtEventPump final : public QObject, public EventPump {
    Q_OBJECT
public:
    QtEventPump();
    ~QtEventPump() override;
    void pump() override;

    static EventPumpFactory factory();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isGuarded(QObject* target) const;

    QList<QPointer<QWidget>> m_guarded;
};

} // namespace krm
