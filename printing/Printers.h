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
//
// The system's printers change while a program runs (a queue removed, another added): refresh() reads them
// again, and a report calls it before it selects its printer. A printer still there keeps its printer object
// and settings; a current printer that has gone gives way to the system's default printer, else the first.
//
// A print service that does not run or does not answer (PrinterDevices) is no printer's end: the system's
// printers stay as last read (none when they never were), the PDF printers print as ever, and
// serviceStatus() says why the last reading failed.

#include "platform/PrinterDevices.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace krm {

class Printers {
public:
    explicit Printers(PrinterDevices& devices);

    // Reads the system's printers again.
    void refresh();

    int count() const { return static_cast<int>(m_entries.size()); }
    QStringList deviceNames() const;

    // The current printer; nullptr when no printer is installed.
    PrinterSurface* current();
    int currentIndex() const { return m_current; }
    // True for a printer that writes PDF files (one of the environment's, before the system's printers).
    bool isPdfPrinter(int index) const { return index >= 0 && index < m_firstSystem; }
    // The failure of the last reading of the system's printers; success when they were read.
    const Status& serviceStatus() const { return m_serviceStatus; }
    // Makes the printer at that index current. Each printer object is opened once and kept, so a printer
    // made current again has the settings it was left with.
    void makeCurrent(int index);

private:
    struct Entry {
        QString deviceName;
        QString pdfFolder; // empty: a system printer
        std::unique_ptr<PrinterSurface> surface;
    };

    // The system's default printer, else the first of the collection; -1 when there is none.
    int defaultIndex() const;

    PrinterDevices& m_devices;
    bool m_systemPrinters = true; // not left out by KRM_SYSTEM_PRINTERS
    int m_firstSystem = 0;
    std::vector<Entry> m_entries;
    int m_current = -1;
    QString m_systemDefault;
    Status m_serviceStatus;
};

} // namespace krm
