#include "tests/support/OtherPdfPrint.h"

#include <gtest/gtest.h>

namespace krm::testing {

namespace {

QString pdfPrintProgram()
{
    return qEnvironmentVariable("KRM_BINARY_DIR") + QStringLiteral("/tests/krm_pdf_print");
}

// Long enough for any machine; a helper that is stuck fails the test instead of hanging it.
constexpr int WaitMs = 120000;

} // namespace

OtherPdfPrint::~OtherPdfPrint()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(WaitMs);
    }
}

bool OtherPdfPrint::start(const QString& programName, const QString& folder, const QString& text, bool hold)
{
    QStringList arguments { programName, folder, text };
    if (hold)
        arguments << QStringLiteral("hold");
    m_process.start(pdfPrintProgram(), arguments);
    if (!m_process.waitForStarted(WaitMs)) {
        ADD_FAILURE() << "krm_pdf_print does not start: " << m_process.errorString().toStdString();
        return false;
    }
    if (!hold)
        return true;
    QByteArray said;
    while (!said.contains("complete\n")) {
        if (!m_process.waitForReadyRead(WaitMs)) {
            ADD_FAILURE() << "krm_pdf_print did not complete its document: "
                          << m_process.readAllStandardError().toStdString();
            return false;
        }
        said += m_process.readAllStandardOutput();
    }
    return true;
}

void OtherPdfPrint::release()
{
    m_process.write("\n");
    m_process.waitForBytesWritten(WaitMs);
}

QString OtherPdfPrint::finish()
{
    if (!m_process.waitForFinished(WaitMs) || m_process.exitStatus() != QProcess::NormalExit
        || m_process.exitCode() != 0) {
        ADD_FAILURE() << "krm_pdf_print failed: " << m_process.readAllStandardError().toStdString();
        return {};
    }
    const QStringList lines = QString::fromUtf8(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

} // namespace krm::testing
