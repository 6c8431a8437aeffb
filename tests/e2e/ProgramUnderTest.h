#pragma once
// One built program started for an end-to-end test: the executable of the build's bin/ folder, run in the
// test's X server with the test's drive map and settings folder (the environment of the test process), in
// the given working folder. The destructor kills a program that is still running.

#include <QProcess>
#include <QString>

namespace krm::e2e {

class ProgramUnderTest {
public:
    ProgramUnderTest(const QString& program, const QString& display, const QString& workingFolder);
    ~ProgramUnderTest();
    ProgramUnderTest(const ProgramUnderTest&) = delete;
    ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // Kills the program at once (SIGKILL, as a power cut or the task manager would end it) and waits for it.
    void kill();
    // Waits for the program to end by itself; false (and a test failure) on timeout.
    bool waitForExit(int timeoutMs = 60000);
    int exitCode() const { return m_process.exitCode(); }
    bool crashed() const { return m_process.exitStatus() == QProcess::CrashExit; }
    // What the program wrote (standard output and error together).
    QString output();

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace krm::e2e
