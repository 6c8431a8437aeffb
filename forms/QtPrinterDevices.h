#pragma once
// The printers of this computer as its print spooler has them (CupsSpooler), and the PDF printers, on Qt's
// printing.

#include "platform/DocumentFile.h"
#include "platform/PrinterDevices.h"

namespace krm {

class QtPrinterDevices final : public PrinterDevices {
public:
    // openFile opens the files of the PDF printers.
    explicit QtPrinterDevices(DocumentFileOpener openFile = openDocumentFile);

    Result<SystemPrinters> systemPrinters() const override;
    std::unique_ptr<PrinterSurface> openSystemPrinter(const QString& deviceName) override;
    std::unique_ptr<PrinterSurface> openPdfPrinter(const QString& deviceName, const QString& hostFolder) override;

private:
    DocumentFileOpener m_openFile;
};

} // namespace krm
