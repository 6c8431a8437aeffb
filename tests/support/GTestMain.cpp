// The one main of every test executable: the tests' environment, a QApplication (offscreen) and GoogleTest.

#include <QApplication>

#include <gtest/gtest.h>

// Leak checks of the sanitizer build read their suppressions (each with its reason) from the source tree.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KRM_SOURCE_DIR_DEFAULT "/tests/lsan.supp:print_suppressions=0";
}

namespace {

void setIfUnset(const char* name, const QByteArray& value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the tests before it runs them one by one; listing needs no window system.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    setIfUnset("QT_QPA_PLATFORM", "offscreen");
    setIfUnset("LANG", "C.UTF-8");
    setIfUnset("KRM_SOURCE_DIR", KRM_SOURCE_DIR_DEFAULT);
    setIfUnset("KRM_BINARY_DIR", KRM_BINARY_DIR_DEFAULT);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
