/*
 * An event pump whose constructor records the top-level widgets that exist at that moment and
 * installs an application-wide filter. Until the pump is destroyed, the filter swallows input and
 * close events aimed at those windows or their children, and pump() processes pending events.
 */
#include "forms/QtEventPump.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace krm {

QtEventPump::QtEventPump()
{
    // A QPointer becomes null when its window is destroyed, so a destroyed window is never
    // matched.
    for (QWidget* window : QApplication::topLevelWidgets())
        m_guarded.append(window);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

QtEventPump::~QtEventPump()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

EventPumpFactory QtEventPump::factory()
{
    return [] { return std::make_unique<QtEventPump>(); };
}

void QtEventPump::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtEventPump::isGuarded(QObject* target) const
{
    QWidget* top = nullptr;
    if (auto* widget = qobject_cast<QWidget*>(target)) {
        top = widget->window();
    } else if (auto* window = qobject_cast<QWindow*>(target)) {
        // A QWindow target is matched through each guarded widget's native window handle.
        for (const QPointer<QWidget>& guarded : m_guarded) {
            if (guarded && guarded->windowHandle() == window)
                return true;
        }
        return false;
    }
    if (!top)
        return false;
    for (const QPointer<QWidget>& guarded : m_guarded) {
        if (guarded == top)
            return true;
    }
    return false;
}

bool QtEventPump::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
    case QEvent::InputMethod:
    case QEvent::Drop:
        if (isGuarded(watched))
            return true;
        break;
    default:
        break;
    }
    // All other events, and these events for unguarded windows, pass on unchanged.
    return QObject::eventFilter(watched, event);
}

} // namespace krm
