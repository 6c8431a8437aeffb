/*
 * Starts a built program from KRM_BINARY_DIR/bin as a child process on the given X display, with
 * the xcb platform, and collects its output. kill and the destructor end a program still running,
 * and waitForExit reports a timeout as a test failure.
 */
#include "tests/e2e/ProgramUnderTest.h"

#include <gtest/gtest.h>

namespace krm::e2e {

ProgramUnderTest::ProgramUnderTest(const QString& program, const QString& display, const QString& workingFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // A program of the sanitizer build checks for leaks at its end, with the tests' suppressions.
    environment.insert(QStringLiteral("LSAN_OPTIONS"),
        QStringLiteral("suppressions=%1/tests/lsan.supp:print_suppressions=0")
            .arg(qEnvironmentVariable("KRM_SOURCE_DIR")));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setWorkingDirectory(workingFolder);
    const QString path = qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/bin/") + program;
    m_process.start(path, {});
    // A failed start only records a failure: the object stays, and isRunning then reports false.
    if (!m_process.waitForStarted(10000))
        ADD_FAILURE() << "cannot start " << path.toStdString() << ": " << m_process.errorString().toStdString();
}

ProgramUnderTest::~ProgramUnderTest()
{
    kill();
}

void ProgramUnderTest::kill()
{
    if (isRunning()) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool ProgramUnderTest::waitForExit(int timeoutMs)
{
    // A program that ended before this call makes waitForFinished return false, so the state is
    // checked too.
    if (m_process.waitForFinished(timeoutMs) || !isRunning())
        return true;
    ADD_FAILURE() << "the program is still running after " << timeoutMs << " ms";
    return false;
}

QString ProgramUnderTest::output()
{
    // readAll drains the channel, so m_output keeps what earlier calls already read.
    m_output += m_process.readAll();
    return QString::fromLocal8Bit(m_output);
}

} // namespace krm::e2e
