#pragma once
// Helpers for tests that drive a real window offscreen: showing and activating it, finding its controls by
// object name, and sending keys to whatever has the focus.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace krm::testing {

inline void showAndActivate(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    // A window that does not become active is tested as it is: the test's own checks show what that changes.
    (void)QTest::qWaitForWindowActive(window, 2000);
}

template <typename T> T* child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        ADD_FAILURE() << "no control named " << name.toStdString();
    return widget;
}

// A key to the widget with the focus (the window's own key preview sees it first).
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "no widget has the focus";
        return;
    }
    QTest::keyClick(target, key, modifiers);
}

// Types each character as a key press carrying that text; characters beyond ASCII are sent too (QTest's own
// key clicks take ASCII only).
inline void typeText(const QString& text)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "no widget has the focus";
        return;
    }
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(target, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace krm::testing
