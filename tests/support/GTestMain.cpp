// The one main of every test executable: the tests' environment, a QApplication (offscreen) and GoogleTest.

#include "tests/support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the tests before it runs them one by one; listing needs no window system.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const krm::testing::TestEnvironment environment;
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
