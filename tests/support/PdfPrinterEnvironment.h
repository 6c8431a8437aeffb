#pragma once
// For one test: one PDF printer in the environment (KRM_PDF_PRINTERS) writing into a fresh folder, and the
// system's printers left out (KRM_SYSTEM_PRINTERS=none), so that nothing a test prints reaches a real printer.
// The destructor puts the environment back.

#include "tests/support/ScopedEnvironment.h"

#include <QString>
#include <QTemporaryDir>

namespace krm::testing {

class PdfPrinterEnvironment {
public:
    explicit PdfPrinterEnvironment(const QString& deviceName = QStringLiteral("EPSON VP-4200"))
    {
        m_env.set("KRM_PDF_PRINTERS", deviceName + u'=' + folder());
        m_env.set("KRM_SYSTEM_PRINTERS", QStringLiteral("none"));
    }

    // The folder the PDF printer writes into.
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ScopedEnvironment m_env;
};

} // namespace krm::testing
