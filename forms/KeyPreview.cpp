#include "forms/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace krm {

KeyPreview::KeyPreview(QWidget* window, std::function<bool(int, Qt::KeyboardModifiers)> handler)
    : QObject(window)
    , m_window(window)
    , m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_enabled || event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    // A key the handler takes is consumed at once; one it leaves propagates to the parents and reaches the
    // handler again, which leaves it again.
    auto* key = static_cast<QKeyEvent*>(event);
    return m_handler(key->key(), key->modifiers());
}

} // namespace krm
