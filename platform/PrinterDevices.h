#pragma once
// The printers a program can reach: the system's printers, and printers that write each document as a PDF file
// into a folder. The printer list of the programs (printing/Printers.h) is built on this; the real devices are
// the Qt ones (forms/), the tests' ones record what is drawn.

#include "platform/PrinterSurface.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace krm {

class PrinterDevices {
public:
    virtual ~PrinterDevices() = default;

    // Device names of the system's printers in the system's order, and its default printer (empty: none).
    virtual QStringList systemPrinters() const = 0;
    virtual QString defaultSystemPrinter() const = 0;

    // The printer object of one device, with the device's own page settings. Opening never fails: a device
    // that cannot print reports it when its first document ends.
    virtual std::unique_ptr<PrinterSurface> openSystemPrinter(const QString& deviceName) = 0;
    // A printer that writes every document as a new PDF file into the host folder (made when missing).
    virtual std::unique_ptr<PrinterSurface> openPdfPrinter(const QString& deviceName, const QString& hostFolder) = 0;
};

} // namespace krm
