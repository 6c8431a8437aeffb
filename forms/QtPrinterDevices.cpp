/*
 * Printer services over the print spooler and Qt printer surfaces. The printer list comes from the
 * spooler, and both kinds of printer open a QtPrinterSurface; only the PDF printer gets a host
 * folder and the document opener.
 */
#include "forms/QtPrinterDevices.h"

#include "forms/CupsSpooler.h"
#include "forms/QtPrinterSurface.h"

namespace krm {

QtPrinterDevices::QtPrinterDevices(DocumentFileOpener openFile)
    : m_openFile(std::move(openFile))
{
}

Result<SystemPrinters> QtPrinterDevices::systemPrinters() const
{
    return spoolerPrinters();
}

std::unique_ptr<PrinterSurface> QtPrinterDevices::openSystemPrinter(const QString& deviceName)
{
    return std::make_unique<QtPrinterSurface>(deviceName, QString());
}

std::unique_ptr<PrinterSurface> QtPrinterDevices::openPdfPrinter(const QString& deviceName, const QString& hostFolder)
{
    return std::make_unique<QtPrinterSurface>(deviceName, hostFolder, m_openFile);
}

} // namespace krm
