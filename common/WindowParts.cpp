#include "common/WindowParts.h"

#include "platform/UiMetrics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace krm {

QLabel* makeLabel(
    QWidget* parent, const QString& text, double points, const QColor& colour, bool bold, const QString& family)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(windowsFont(family, points, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    return label;
}

void centerForm(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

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
