#include "tests/support/DatabaseWriter.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace krm::testing {

namespace {

QString databaseWriterProgram()
{
    return qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/krm_db_write");
}

// Long enough for any test; the holder is ended before.
constexpr int HoldMs = 600000;

} // namespace

OtherWrite writeFromAnotherProgram(const QString& databaseHostPath, const QString& statement, int waitMs)
{
    QProcess writer;
    writer.start(databaseWriterProgram(), { databaseHostPath, statement, QString::number(waitMs) });
    if (!writer.waitForFinished(waitMs + 60000) || writer.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "krm_db_write did not end: " << writer.errorString().toStdString();
        return OtherWrite::Failed;
    }
    switch (writer.exitCode()) {
    case 0:
        return OtherWrite::Committed;
    case 2:
        return OtherWrite::Locked;
    default:
        return OtherWrite::Failed;
    }
}

WriteInProgress::~WriteInProgress()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool WriteInProgress::start(const QString& databaseHostPath, const QString& statement)
{
    m_process.start(
        databaseWriterProgram(), { databaseHostPath, statement, QStringLiteral("5000"), QString::number(HoldMs) });
    QByteArray said;
    while (!said.contains("held") && m_process.waitForReadyRead(30000))
        said += m_process.readAllStandardOutput();
    if (!said.contains("held")) {
        ADD_FAILURE() << "krm_db_write holds no lock: " << m_process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

} // namespace krm::testing
