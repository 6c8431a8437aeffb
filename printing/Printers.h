#pragma once
// The printers of a program and its current printer: the printer object and its collection of printers.
//
// The collection, in this order: the PDF printers of the environment variable KRM_PDF_PRINTERS, each a device
// name and the host folder its PDF files go to ("EPSON VP-4200=/srv/krm/pdf;PDF=/tmp/pdf"), then the system's
// printers. KRM_SYSTEM_PRINTERS=none leaves the system's printers out, so that a test run prints nowhere else.
// The PDF printers come first: a PDF printer named as a system printer stands in for it.
//
// At start the current printer is the system's default printer, else the first printer of the collection;
// with no printer at all there is none. Nothing here changes the system's default printer.

#include "platform/PrinterDevices.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace krm {

class Printers {
public:
    explicit Printers(PrinterDevices& devices);

    int count() const { return static_cast<int>(m_entries.size()); }
    QStringList deviceNames() const;

    // The current printer; nullptr when no printer is installed.
    PrinterSurface* current();
    int currentIndex() const { return m_current; }
    // Makes the printer at that index current. Each printer object is opened once and kept, so a printer
    // made current again has the settings it was left with.
    void makeCurrent(int index);

private:
    struct Entry {
        QString deviceName;
        QString pdfFolder; // empty: a system printer
        std::unique_ptr<PrinterSurface> surface;
    };

    PrinterDevices& m_devices;
    std::vector<Entry> m_entries;
    int m_current = -1;
};

} // namespace krm
