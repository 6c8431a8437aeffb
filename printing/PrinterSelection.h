#pragma once
// The pair of operations every report calls around its printing. Set_TallyPrinter remembers the settings of the
// current printer, makes the tally printer (the first printer of the collection whose device name equals
// TallyPrinterName exactly, letter case included) the program's current printer and gives it the report's
// orientation and paper; Reset_Printer puts the remembered printer and its page settings back afterwards.
// Only the program's own current printer changes, never the system's default printer.
//
// Set_TallyPrinter reads the system's printers again first (Printers::refresh), so a printer added while the
// program runs is found and one removed is not used; a tally printer among the PDF printers needs no reading.
//
// Neither shows a message or fails: a tally printer that is not installed leaves the current printer as it
// is, a remembered printer that has gone leaves the current one in place (its paper and orientation are still
// put back), and with no printer installed at all both do nothing. The pair does not nest: a second
// Set_TallyPrinter overwrites what the first remembered.

#include "printing/Printers.h"

#include <QString>

namespace krm {

class SettingsStore;

// TallyPrinterName: the per-user setting of application "Voviz", section "プリンタ", key "集計用ドライバ名";
// "EPSON VP-4200" when it is not set.
QString readTallyPrinterName(const SettingsStore& settings);

// The current printer's settings when a report began.
struct SavedPrinterSettings {
    QString deviceName;
    qint16 paperSize = 0;
    qint16 orientation = 0;
    qint32 pageHeight = 0; // needed only for a user-defined paper size
    qint32 pageWidth = 0;
};

class PrinterSelection {
public:
    PrinterSelection(Printers& printers, QString tallyPrinterName);

    const QString& tallyPrinterName() const { return m_tallyPrinterName; }

    // orientationArgument: 1 portrait, 2 landscape, anything else leaves the orientation; paperArgument: 1 A3,
    // 2 A4, anything else B5 (JIS).
    void Set_TallyPrinter(qint32 orientationArgument, qint32 paperArgument);
    void Reset_Printer();

    // What an A4 report does first: Set_TallyPrinter(orientation, A4), then A4 and that orientation on the
    // printer in use, also when the tally printer was not found and the previous printer stayed current, so
    // that no report is cut off on another printer's paper. The printer to draw on; nullptr when none is
    // installed, and while the print service cannot be asked unless the tally printer is a PDF printer.
    PrinterSurface* selectForA4Report(qint16 orientationCode);
    // The message of a report that got no printer from selectForA4Report: "印刷できるプリンターがありません。",
    // or that the tally printer cannot print and why the print service cannot be asked.
    QString whyNoPrinter() const;

    const SavedPrinterSettings& savedSettings() const { return m_saved; }

private:
    int indexOf(const QString& deviceName) const;

    Printers& m_printers;
    QString m_tallyPrinterName;
    SavedPrinterSettings m_saved;
};

} // namespace krm
