// The main of the window tests that run in the test's own process on a real X server instead of the offscreen
// platform: it starts a private X server, with the window manager that KRM_E2E_WINDOW_MANAGER names, before the
// QApplication, which then shows every window there.

#include "tests/e2e/XServer.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the tests before it runs them one by one; listing needs no window system.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    const krm::testing::TestEnvironment environment;
    const krm::e2e::XServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "no X server (%s)\n", krm::e2e::toString(server.windowManager()));
        return 1;
    }
    qputenv("DISPLAY", server.display().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
