#pragma once
// The printers of this computer as Qt sees them, and the PDF printers, on Qt's printing.

#include "platform/PrinterDevices.h"

namespace krm {

class QtPrinterDevices final : public PrinterDevices {
public:
    QStringList systemPrinters() const override;
    QString defaultSystemPrinter() const override;
    std::unique_ptr<PrinterSurface> openSystemPrinter(const QString& deviceName) override;
    std::unique_ptr<PrinterSurface> openPdfPrinter(const QString& deviceName, const QString& hostFolder) override;
};

} // namespace krm
