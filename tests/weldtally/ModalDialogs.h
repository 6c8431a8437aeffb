#pragma once
// Driving a modal dialog from a test: the action runs once the dialog's own event loop is running.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace krm::testing {

// Runs act on the modal dialog as soon as it is open and sets *ran; fails the test when none opens.
inline void onDialog(std::function<void(QDialog&)> act, bool* ran)
{
    QTimer::singleShot(0, [act = std::move(act), ran] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog is open";
            return;
        }
        QApplication::setActiveWindow(dialog);
        *ran = true;
        act(*dialog);
    });
}

} // namespace krm::testing
