/*
 * Builds labels in a given font and colour, centres a window on its screen, and polls until a
 * shown window is exposed so that drawing on it is seen.
 */
#include "forms/WindowParts.h"

#include "forms/UiMetrics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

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
    // Falls back to the primary screen when the window has none yet; with no screen at all the
    // window stays where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // Uses the whole screen geometry, not its available area, so a taskbar is not left out of the
    // centring.
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

bool waitUntilExposed(QWidget* window, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const QWindow* handle = window->windowHandle();
        if (handle && handle->isExposed())
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        // User input stays queued while waiting; the 5 ms sleep keeps the loop from spinning
        // between checks of the time limit.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

} // namespace krm
