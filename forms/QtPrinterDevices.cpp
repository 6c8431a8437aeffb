#include "forms/QtPrinterDevices.h"

#include "forms/QtPrinterSurface.h"

#include <QPrinterInfo>

namespace krm {

QtPrinterDevices::QtPrinterDevices(DocumentFileOpener openFile)
    : m_openFile(std::move(openFile))
{
}

QStringList QtPrinterDevices::systemPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterDevices::defaultSystemPrinter() const
{
    return QPrinterInfo::defaultPrinterName();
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
