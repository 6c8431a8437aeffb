/*
 * Checks that CommandButton draws one and the same focus mark whatever the focus reason, by
 * comparing grabbed pictures of the second button, and that Return clicks the focused button.
 */
#include "forms/CommandButton.h"

#include "tests/support/WindowTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace krm {
namespace {

TEST(CommandButtonTest, TheFocusMarkShowsHoweverTheButtonGotTheFocus)
{
    QWidget window;
    window.resize(300, 100);
    auto* first = new CommandButton(QStringLiteral("実行(F1)"), &window);
    first->setGeometry(10, 10, 130, 34);
    auto* second = new CommandButton(QStringLiteral("終了（ESC）"), &window);
    second->setGeometry(150, 10, 130, 34);
    testing::showAndActivate(&window);
    first->setFocus(Qt::OtherFocusReason);
    // The second button's picture without focus is the reference for every unfocused state below.
    const QImage unfocused = second->grab().toImage();

    // Tab shows the mark in any case; the program's own focus moves must show the same.
    testing::pressKey(Qt::Key_Tab);
    ASSERT_EQ(second, QApplication::focusWidget());
    const QImage byTab = second->grab().toImage();
    EXPECT_NE(unfocused, byTab);
    for (const Qt::FocusReason reason : { Qt::OtherFocusReason, Qt::ActiveWindowFocusReason, Qt::MouseFocusReason }) {
        SCOPED_TRACE(reason);
        // Focus goes back to the first button before each reason, so the second must lose its mark
        // again before it regains it.
        first->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(unfocused, second->grab().toImage());
        second->setFocus(reason);
        EXPECT_EQ(byTab, second->grab().toImage());
    }

    // Enter clicks the focused button.
    QSignalSpy clicked(second, &CommandButton::clicked);
    testing::pressKey(Qt::Key_Return);
    EXPECT_EQ(1, clicked.count());
}

} // namespace
} // namespace krm
