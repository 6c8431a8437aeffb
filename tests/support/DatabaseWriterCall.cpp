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

void endHolder(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

bool startHolder(QProcess& process, QStringList arguments)
{
    process.start(databaseWriterProgram(), arguments);
    QByteArray said;
    while (!said.contains("held") && process.waitForReadyRead(30000))
        said += process.readAllStandardOutput();
    if (!said.contains("held")) {
        ADD_FAILURE() << "krm_db_write holds no lock: " << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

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
    endHolder(m_process);
}

bool WriteInProgress::start(const QString& databaseHostPath, const QString& statement)
{
    return startHolder(m_process, { databaseHostPath, statement, QStringLiteral("5000"), QString::number(HoldMs) });
}

ReadInProgress::~ReadInProgress()
{
    endHolder(m_process);
}

bool ReadInProgress::start(const QString& databaseHostPath, const QString& query)
{
    return startHolder(m_process,
        { databaseHostPath, query, QStringLiteral("5000"), QString::number(HoldMs), QStringLiteral("read") });
}

} // namespace krm::testing
