#pragma once
// The printers a program can reach: the system's printers, and printers that write each document as a PDF file
// into a folder. The printer list of the programs (printing/Printers.h) is built on this; the real devices are
// the Qt ones (forms/), the tests' ones record what is drawn.

#include "platform/PrinterSurface.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace krm {

// Device names of the system's printers in the system's order, and its default printer (empty: none).
struct SystemPrinters {
    QStringList names;
    QString defaultPrinter;
};

class PrinterDevices {
public:
    virtual ~PrinterDevices() = default;

    // The system's printers as the print service has them now; the failure, with a message a window can show,
    // when the service does not run or does not answer in time (it never holds the caller up for long).
    virtual Result<SystemPrinters> systemPrinters() const = 0;

    // The printer object of one device, with the device's own page settings. Opening never fails: a device
    // that cannot print reports it when its first document ends.
    virtual std::unique_ptr<PrinterSurface> openSystemPrinter(const QString& deviceName) = 0;
    // A printer that writes every document as a new PDF file into the host folder (made when missing).
    virtual std::unique_ptr<PrinterSurface> openPdfPrinter(const QString& deviceName, const QString& hostFolder) = 0;
};

} // namespace krm
