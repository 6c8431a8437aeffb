#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

// Leak checks of the sanitizer build read their suppressions (each with its reason) from the source tree.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KRM_SOURCE_DIR_DEFAULT "/tests/lsan.supp:print_suppressions=0";
}

namespace krm::testing {
namespace {

void setIfUnset(const char* name, const QByteArray& value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

} // namespace

void setTestEnvironmentDefaults()
{
    setIfUnset("LANG", "C.UTF-8");
    setIfUnset("KRM_SOURCE_DIR", KRM_SOURCE_DIR_DEFAULT);
    setIfUnset("KRM_BINARY_DIR", KRM_BINARY_DIR_DEFAULT);
}

} // namespace krm::testing
