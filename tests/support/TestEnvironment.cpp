#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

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

TestEnvironment::TestEnvironment()
{
    setIfUnset("LANG", "C.UTF-8");
    setIfUnset("KRM_SOURCE_DIR", KRM_SOURCE_DIR_DEFAULT);
    setIfUnset("KRM_BINARY_DIR", KRM_BINARY_DIR_DEFAULT);

    if (!m_home.isValid()) {
        std::fprintf(stderr, "cannot make the tests' own folder: %s\n", qPrintable(m_home.errorString()));
        std::exit(1);
    }
    for (const char* folder : { "config", "data", "run" })
        QDir().mkpath(m_home.filePath(QString::fromLatin1(folder)));
    // A runtime folder is the user's alone.
    QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.filePath(QStringLiteral("run"))));
    qunsetenv("KRM_DRIVES");
    qunsetenv("KRM_APP_PATH");

    qunsetenv("KRM_PDF_PRINTERS");
    qputenv("KRM_SYSTEM_PRINTERS", "none");
    qunsetenv("CUPS_SERVER");

    qunsetenv("KRM_FIRST_PAINT_NOTICE");
}

} // namespace krm::testing
