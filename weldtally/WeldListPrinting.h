#pragma once
// What the print button of the print dialog runs: the chosen weld list on the tally printer, A4 landscape (also
// on the printer in use when the tally printer is not installed), and the printer in force before put back
// afterwards. Instead of printing nothing it says why: a tally without a row ("印字データはありません"), no
// printer at all ("印刷できるプリンターがありません。"), a print service that cannot be asked (why), or a
// document the printer could not print (its message).
// The report state and the saved printer settings live as long as the program.

#include "weldtally/WeldReportFrame.h"

#include "printing/PrinterSelection.h"

namespace krm {
class MessageBoxes;
} // namespace krm

namespace krm::weldtally {

class WeldListPrinting {
public:
    WeldListPrinting(Printers& printers, const QString& tallyPrinterName, MessageBoxes& boxes);

    void print(const WeldReportSource& source, const PrintChoices& choices);

    const WeldReportState& state() const { return m_state; }

private:
    PrinterSelection m_selection;
    MessageBoxes& m_boxes;
    WeldReportState m_state;
};

} // namespace krm::weldtally
